#pragma once
// Coordinates as the catalog stores them: whole microdegrees, longitude -180..180 and latitude
// -90..90, no point repeated right after itself.
#include <string>
#include <vector>

#include "catalog/container_writer.h"

constexpr int64_t MICRODEGREES = 1000000;
constexpr int64_t MAX_LONGITUDE = 180 * MICRODEGREES;
constexpr int64_t MAX_LATITUDE = 90 * MICRODEGREES;

// Rounds degrees to the nearest microdegree, halves away from zero. Throws std::out_of_range,
// saying which coordinate, for a value outside the ranges above or not a number at all.
MicroPoint toMicroPoint(double longitude, double latitude);

// The same range test for a point already in microdegrees.
void checkMicroPoint(const MicroPoint& point);

// Removes each point equal to the one before it.
void dropRepeatedPoints(std::vector<MicroPoint>& points);

// "(-104.673412, 39.8412)" for messages.
std::string pointText(double longitude, double latitude);

#pragma once
// The length of a section's course on the earth's sphere.
#include <vector>

#include "catalog/road_catalog.h"

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double EARTH_DIAMETER_MILES = 7917.5226;

// Haversine length of a course, in miles; 0 for fewer than two points.
double routeLengthMiles(const std::vector<GeoPoint>& points);

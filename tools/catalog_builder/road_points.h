#pragma once
// Coordinates as the catalog stores them: whole microdegrees, longitude -180..180 and latitude
// -90..90, no point repeated right after itself.
#include <string>
#include <vector>

#include "catalog/container_writer.h"

constexpr int64_t MICRODEGREES = 1000000;
constexpr int64_t MAX_LONGITUDE = 180 * MICRODEGREES;
constexpr int64_t MAX_LATITUDE = 90 * MICRODEGREES;

// Throws std::out_of_range for the point, saying which coordinate is outside its range.
[[noreturn]] void refuseCoordinates(double longitude, double latitude);

// std::llround for the values of the coordinate ranges, without the library call: the fraction
// x - trunc(x) of a double below 2^52 is exact, so comparing it with one half rounds halves
// away from zero exactly as llround does.
inline int64_t roundHalfAway(double x) {
    const int64_t whole = static_cast<int64_t>(x);  // truncated toward zero
    const double fraction = x - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

// Rounds degrees to the nearest microdegree, halves away from zero. Throws std::out_of_range,
// saying which coordinate, for a value outside the ranges above or not a number at all.
// Inline, with the throw out of line: it runs for every point of every TIGER/Line file.
inline MicroPoint toMicroPoint(double longitude, double latitude) {
    // Written so that NaN fails too.
    if (!(longitude >= -180.0 && longitude <= 180.0 && latitude >= -90.0 && latitude <= 90.0))
        refuseCoordinates(longitude, latitude);
    return {roundHalfAway(longitude * MICRODEGREES), roundHalfAway(latitude * MICRODEGREES)};
}

// Throws std::out_of_range for the point, which is outside the ranges above.
[[noreturn]] void refuseMicroPoint(const MicroPoint& point);

// The same range test for a point already in microdegrees (inline, the throw out of line).
inline void checkMicroPoint(const MicroPoint& point) {
    if (point.longitude < -MAX_LONGITUDE || point.longitude > MAX_LONGITUDE ||
        point.latitude < -MAX_LATITUDE || point.latitude > MAX_LATITUDE)
        refuseMicroPoint(point);
}

// Removes each point equal to the one before it.
void dropRepeatedPoints(std::vector<MicroPoint>& points);

// "(-104.673412, 39.8412)" for messages.
std::string pointText(double longitude, double latitude);

#pragma once
// The length of a section's course on the earth's sphere.
#include <cstddef>
#include <optional>
#include <vector>

#include "catalog/road_catalog.h"
#include "sheet/recorded_course.h"

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double EARTH_DIAMETER_MILES = 7917.5226;

// Haversine length of a course, in miles; 0 for fewer than two points.
double routeLengthMiles(const std::vector<GeoPoint>& points);
// The same of `count` points in whole microdegrees, each decoded as the catalog's are: the
// bits the decoded points give.
double routeLengthMiles(const CoursePoint* points, size_t count);

// The haversine length of each step of a course in order (one fewer than the points): the
// very terms routeLengthMiles adds, so that summing any run of them in order from 0.0 gives
// the bits routeLengthMiles gives for that run's points.
std::vector<double> stepLengthsMiles(const std::vector<GeoPoint>& points);

// The lengths of points first..last (first <= last < size) and around them, each the bits
// routeLengthMiles gives for its points, taken in one pass over the steps with none kept.
struct RunLengths {
    double toFirst = 0.0;  // points 0..first
    double run = 0.0;      // points first..last alone
    double toLast = 0.0;   // points 0..last
    double whole = 0.0;    // every point
};
RunLengths runLengthsMiles(const std::vector<GeoPoint>& points, size_t first, size_t last);
// The same four of a section's stored points, taken as its packed bytes are walked, with no
// decoded copy made: the same bits. Nothing when a stored point lies out of range, where
// decodePoints gives no points.
std::optional<RunLengths> runLengthsMiles(const RoadSection& section, size_t first, size_t last);

#pragma once
// From the points a logger wrote to the path whose miles are counted: the noise of the fixes
// taken out so that it adds no miles, the logger's gaps bridged by straight lines and told.
#include <cstdint>
#include <span>
#include <vector>

#include "drive/recorded_point.h"
#include "drive/recorded_points.h"

// A gap: no fix for longer than this where the fixes have times, or two fixes this far apart.
constexpr int64_t GAP_MILLIS = 2 * 60 * 1000;
constexpr double GAP_METRES = 2000.0;

// The fixes within this distance along the drive, at most SMOOTHING_REACH on each side, are
// fitted by a parabola through each one: the zig-zag of a few metres of noise is gone, a bend
// of a road keeps its shape.
constexpr double SMOOTHING_METRES = 200.0;
constexpr int SMOOTHING_REACH = 8;
// Around a bend that turns more than this within the window, the window narrows.
constexpr double TURN_LIMIT_RADIANS = 0.5;
constexpr double TURN_CHORD_METRES = 30.0;
// A fix this close to the middle of the fixes before it is the vehicle standing there: parked,
// or crawling, it adds nothing until it leaves.
constexpr double STANDING_METRES = 15.0;

struct BridgedGaps {
    uint32_t count = 0;
    double minutes = 0.0;  // the time without fixes, where both ends have a time
    double miles = 0.0;    // the straight lines across them, as the path measures them
};

struct CleanedDrive {
    std::vector<RecordedPoint> path;  // in driving order; its steps are the miles
    BridgedGaps gaps;
};

CleanedDrive cleanDrive(const RecordedPoints& points);
// The same for points in one array (a made drive).
CleanedDrive cleanDrive(std::span<const RecordedPoint> points);

// The miles of a path, as routeLengthMiles measures a section's course.
double pathMiles(std::span<const RecordedPoint> path);

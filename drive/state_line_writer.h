#pragma once
// Writes the state-line resource (drive/state_line_resource.h) from the states' rings, building
// its grid index: which cells lie wholly in one state or outside, and for every other cell the
// edges that touch it and a reference point of known state. Used by the build-time tool and
// by the tests, which make small outlines of their own.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "drive/state_line_resource.h"

// A point of an outline ring in whole microdegrees (longitude -180..180, latitude -90..90).
struct RingPoint {
    int32_t longitude = 0;
    int32_t latitude = 0;
};

// Closed rings (last == first, four points or more) of one state; the state's area is what an
// odd number of its rings enclose.
struct StateRings {
    std::vector<std::vector<RingPoint>> rings;
};

// Names the rule a ring broke; nothing is written then.
struct StateLinesWriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `states` has one entry per row of the state table, in its order.
std::vector<uint8_t> writeStateLines(const std::vector<StateRings>& states,
                                     int32_t cellSize = STATE_LINES_CELL_SIZE);

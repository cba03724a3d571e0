#pragma once
// Which of the 51 states a point of a recorded drive is in, and a drive cut at the state lines
// into runs of one state each, over the state-line resource as read (drive/state_line_resource.h).
#include <cstdint>
#include <span>
#include <vector>

#include "drive/recorded_point.h"
#include "drive/state_line_resource.h"

// A point beyond NEAREST_STATE_METRES of every state, and a part of a drive made of them.
constexpr int OUTSIDE_THE_STATES = -1;
// A point outside every outline (a causeway, a ferry, a coast the outlines smooth) still belongs
// to the nearest state this close.
constexpr double NEAREST_STATE_METRES = 5000.0;

// The row of StateTable whose outline holds the point; outside every outline the nearest state
// within NEAREST_STATE_METRES; else OUTSIDE_THE_STATES.
int stateAt(const StateLines& lines, int32_t longitudeMicro, int32_t latitudeMicro);

// One run of a drive in one state. Its points are the path's, with the point where a step
// crosses into or out of the state (rounded to whole microdegrees) at its ends; the next part
// starts with the point this one ends with. Its miles are routeLengthMiles over exactly these
// points, so the part saved as a track and read back measures the same.
struct StatePart {
    int state = OUTSIDE_THE_STATES;  // row of StateTable, or OUTSIDE_THE_STATES
    std::vector<RecordedPoint> points;
    double miles = 0.0;
};

// A cleaned path in driving order into its parts in driving order; none for an empty path. A
// cut point has the time between its step's ends where both have one.
std::vector<StatePart> splitByState(const StateLines& lines, std::span<const RecordedPoint> path);

#pragma once
// Which of the 51 states a point of a recorded drive is in, and a drive cut at the state lines
// into runs of one state each, over the state-line resource as read (drive/state_line_resource.h).
#include <cstdint>
#include <span>
#include <utility>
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

// The same split fed a point at a time, for points kept in blocks: startStateSplit, then
// addToStateSplit for each point in driving order, then finishStateSplit, which gives the parts
// splitByState gives for the same points and leaves the split empty.
struct StateSplit {
    const StateLines* lines = nullptr;
    std::vector<StatePart> parts;  // so far; the last one open, its miles not yet measured
    RecordedPoint last;            // the point added last
    uint64_t holding = 0;          // the states whose outlines hold it, a bit per row
    int current = OUTSIDE_THE_STATES;
    std::vector<uint32_t> candidates;  // the edges a step may cross, kept for their room
    std::vector<std::pair<double, uint32_t>> crossings;
};
StateSplit startStateSplit(const StateLines& lines);
void addToStateSplit(StateSplit& split, const RecordedPoint& point);
std::vector<StatePart> finishStateSplit(StateSplit& split);

#pragma once
// The hidden Markov model of the match and its best path by Viterbi: one layer of candidates
// for each point the model takes, and a state off every road; emission by the distance to the
// section, transition by how far the distance along the roads differs from the step between
// the points; a gap in the recording lets the path start afresh.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "drive/recorded_point.h"
#include "matching/match_candidates.h"
#include "matching/road_routes.h"

// Whether the step from `a` to `b`, `metres` long, is a gap in the recording (too far or too
// long in time for the model to follow).
bool isGap(const RecordedPoint& a, const RecordedPoint& b, double metres);

// What the model chose for one point it took.
struct Choice {
    int candidate = -1;  // -1: off every road
    bool restart = false;
};

struct MatchPath {
    // The recording's points the model took: the first, the last, and each that has moved on
    // from the last one taken, or lies across a gap from it.
    std::vector<size_t> taken;
    // Every layer's candidates, those of point taken[t] from layerStart[t] to layerStart[t + 1].
    std::deque<Candidate> candidates;  // in blocks: never copied as it grows
    std::vector<uint32_t> layerStart;
    std::vector<Choice> chosen;  // one per point taken
    bool stopped = false;        // `keepGoing` said no: nothing was chosen
};

// The best path for `points` (not empty); `keepGoing(done)` is asked now and then with the
// points done so far.
MatchPath bestPath(const RoadNetworks& networks, RoadRouter& router,
                   std::span<const RecordedPoint> points,
                   const std::function<bool(size_t)>& keepGoing);

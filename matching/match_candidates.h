#pragma once
// The places on the catalog's sections a recorded point may stand for: the candidates of the
// match, from every state whose roads come near the point.
#include <vector>

#include "drive/recorded_point.h"
#include "matching/road_networks.h"

// Candidates come from this far: the catalog's lines lie tens of metres off the real road.
constexpr double CANDIDATE_METRES = 80.0;

inline GeoPoint geoOf(const RecordedPoint& p) {
    return {p.longitudeMicro / 1e6, p.latitudeMicro / 1e6};
}

struct Candidate {
    int stateIndex;
    SectionPosition position;
};

// The candidates of one point: every state's sections near it, with sections that run over
// the same line as a better one left out (the interstate stands for the routes beside it).
// `near` is scratch.
void candidatesOf(const RoadNetworks& networks, GeoPoint point, std::vector<SectionPosition>& near,
                  std::vector<Candidate>& out);

// The state whose roads lie nearest a point, within a few kilometres; none beyond.
int nearestRoadState(const RoadNetworks& networks, GeoPoint point);

#pragma once
// Which county a point of a state's plane lies in, and which counties a section runs through.
// Built once per state from its outlines; a point outside every county outline (a bridge to an
// island, a point past the simplified coast) is given the nearest county.
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/outline_resource.h"
#include "catalog/state_plane.h"

constexpr uint32_t NO_COUNTY = UINT32_MAX;

// Per county: its edges in the plane, bucketed by horizontal bands so that a point-in-county
// test reads only the edges of the point's band; its box to skip it from afar.
struct CountyBands {
    PlaneBox box;
    int32_t bandHeight = 1;           // microdegrees
    std::vector<uint32_t> bandStart;  // per band, into edges; one more than the bands
    std::vector<uint32_t> edges;      // an edge from points[e] to points[e + 1], by its e
};

struct CountyIndex {
    std::vector<PlanePoint> points;     // the counties' closed rings in the plane, one by one
    std::vector<CountyBands> counties;  // as StateOutlines::counties
};

CountyIndex buildCountyIndex(const StateOutlines& outlines, StatePlane plane);

struct CountyHit {
    uint32_t county = NO_COUNTY;  // into StateOutlines::counties; NO_COUNTY only without counties
    bool inside = false;          // false: the nearest county to a point outside them all
};

// The county holding `p`, else the nearest (on the map: longitude squeezed by the cosine of the
// point's latitude; of equal distances the lower FIPS code). Counties tile their state: a point
// on an edge shared by two counties belongs to exactly one of them (the half-open crossing rule
// in exact integer arithmetic); a point on the state's own border may fall outside by that rule
// and is given the county whose edge it lies on, at distance 0. `hint` (a county tried first)
// only saves time.
CountyHit countyAt(const CountyIndex& index, PlanePoint p, uint32_t hint = NO_COUNTY);

// The counties `points` pass through, each once, in the order the course first enters them;
// a point outside every outline counts for its nearest county.
std::vector<uint32_t> countiesAlong(const CountyIndex& index, std::span<const PlanePoint> points);

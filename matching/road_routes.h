#pragma once
// The way along the roads between two candidates of the match: its length, for the model's
// transitions, and its legs section by section, for the chosen path. Within a state it runs
// through the junctions where sections meet; between states, across the ends of two sections
// that meet at the state line.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "catalog/state_table.h"
#include "matching/match_candidates.h"
#include "matching/road_networks.h"

// One section's piece of a route between two candidates.
struct RouteLeg {
    int stateIndex;
    uint32_t section;
    double fromAlong, toAlong;
};

// Which way a route leaves its first candidate's section and comes onto its last one's: +1
// towards the section's end, -1 towards its start, 0 where it moves too little along it to
// tell.
struct RouteEnds {
    int8_t leave = 0;
    int8_t arrive = 0;
};

// A move along a section shorter than this says nothing of the way the drive goes: noise and
// a candidate placed a few metres past a junction move that far.
constexpr double DIRECTION_METRES = 20.0;

// The way of a move of `metres` along a section, as RouteEnds gives it.
int8_t directionOf(double metres);

struct JunctionSearch;

// Keeps the scratch of its searches, one per state, from one call to the next: one router per
// thread.
class RoadRouter {
  public:
    explicit RoadRouter(const RoadNetworks& networks);
    ~RoadRouter();

    // The metres along the roads from `a` to each of `targets` (infinity where there is no way
    // within `limit`), and the ends of each way.
    void routeDistances(const Candidate& a, std::span<const Candidate> targets, double limit,
                        std::vector<double>& out, std::vector<RouteEnds>& ends);

    // The legs of the shortest way from `a` to `b`, for a pair the match chose.
    std::vector<RouteLeg> routeLegs(const Candidate& a, const Candidate& b, double limit);

  private:
    double acrossStateLine(const Candidate& a, const Candidate& b, RouteEnds* ends) const;
    JunctionSearch& scratchOf(int stateIndex, const RoadNetwork& network);
    void searchJunctions(const Candidate& a, std::span<const Candidate> targets, double limit,
                         std::vector<double>& out, std::vector<RouteEnds>* ends,
                         std::vector<uint32_t>* path);

    const RoadNetworks& networks_;
    std::array<std::unique_ptr<JunctionSearch>, STATE_COUNT> scratch_;
};

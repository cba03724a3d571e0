/*
 * Gathers the places one recorded point may stand for, by asking sectionsNear of each state whose
 * box, with a margin, holds the point. A place is dropped when a better section runs along the
 * same segment and was itself found near the point. The same two steps, box test and then search,
 * also find the state of the nearest road.
 */
#include "matching/match_candidates.h"

#include <algorithm>

#include "catalog/state_table.h"
#include "drive/state_lines.h"

namespace {

// A state's box is looked at for a point this near it (a kilometre or so).
constexpr double DEGREES_MARGIN = 0.01;

}  // namespace

void candidatesOf(const RoadNetworks& networks, GeoPoint point, std::vector<SectionPosition>& near,
                  std::vector<Candidate>& out) {
    out.clear();
    for (int state = 0; state < STATE_COUNT; ++state) {
        if (!networks.mayHold(state, point, DEGREES_MARGIN))
            continue;
        const RoadNetwork& network = networks.network(state);
        sectionsNear(network, point, CANDIDATE_METRES, near);
        for (const SectionPosition& p : near) {
            const uint32_t segment = network.segmentStart[p.section] + p.segment;
            const NetworkSection& own = network.sections[p.section];
            bool covered = false;
            // The better section must be in `near` too, or the line would lose its last candidate
            // here. Class decides first, then the lower index: this is a strict order, so two
            // sections never drop each other. Sections 3 and 7 of one class leave 3.
            for (uint32_t i = network.sharedStart[segment];
                 i < network.sharedStart[segment + 1] && !covered; ++i) {
                const uint32_t other = network.sharedSections[i];
                const RouteClass otherClass = network.sections[other].routeClass;
                const bool better = otherClass < own.routeClass ||
                                    (otherClass == own.routeClass && other < p.section);
                covered = better && std::any_of(near.begin(), near.end(),
                                                [&](const auto& q) { return q.section == other; });
            }
            if (!covered)
                out.push_back({state, p});
        }
    }
}

int nearestRoadState(const RoadNetworks& networks, GeoPoint point) {
    std::vector<SectionPosition> near;
    // The wide search runs only when no road lies within 500 m.
    for (const double radius : {500.0, 5000.0}) {
        int best = OUTSIDE_THE_STATES;
        // Starting at the radius lets a road exactly that far count, and on a tie the later state
        // wins.
        double bestMetres = radius;
        for (int state = 0; state < STATE_COUNT; ++state) {
            if (!networks.mayHold(state, point, radius / 100000.0))
                continue;
            sectionsNear(networks.network(state), point, radius, near);
            for (const SectionPosition& p : near)
                if (p.offsetMetres <= bestMetres) {
                    bestMetres = p.offsetMetres;
                    best = state;
                }
        }
        if (best != OUTSIDE_THE_STATES)
            return best;
    }
    return OUTSIDE_THE_STATES;
}

#include "matching/road_routes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

// The scratch of the searches along one state's junctions.
struct JunctionSearch {
    std::vector<float> distance;
    std::vector<uint32_t> previous;
    std::vector<int8_t> leave;  // the way the route to the junction left the first section
    std::vector<uint32_t> touched;
};

namespace {

// Two sections of neighbouring states meet where their ends lie this close.
constexpr double STATE_LINE_METRES = 100.0;
// A piece of a section this short, passed on the way from one section to another, is the
// junction itself.
constexpr double JUNCTION_HOP_METRES = 30.0;

constexpr uint32_t NO_JUNCTION = std::numeric_limits<uint32_t>::max();

double alongOfJunction(const RoadNetwork& network, uint32_t junction) {
    const uint32_t s = network.nodeSection[junction];
    const uint32_t point = network.sections[s].junctionPoints[junction - network.nodeStart[s]];
    return network.sections[s].measure.mileAt[point] * METRES_PER_MILE;
}

}  // namespace

RoadRouter::RoadRouter(const RoadNetworks& networks) : networks_(networks) {}

RoadRouter::~RoadRouter() = default;

int8_t directionOf(double metres) {
    return metres >= DIRECTION_METRES ? 1 : metres <= -DIRECTION_METRES ? -1 : 0;
}

// The metres along the roads from `a` to each of `targets` (infinity where there is no way
// within `limit`).
void RoadRouter::routeDistances(const Candidate& a, std::span<const Candidate> targets,
                                double limit, std::vector<double>& out,
                                std::vector<RouteEnds>& ends) {
    out.assign(targets.size(), std::numeric_limits<double>::infinity());
    ends.assign(targets.size(), RouteEnds{});
    bool needSearch = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Candidate& b = targets[i];
        if (b.stateIndex == a.stateIndex && b.position.section == a.position.section) {
            const double moved = b.position.alongMetres - a.position.alongMetres;
            out[i] = std::abs(moved);
            ends[i].leave = ends[i].arrive = directionOf(moved);
        } else if (b.stateIndex != a.stateIndex) {
            out[i] = acrossStateLine(a, b, &ends[i]);
        } else {
            needSearch = true;
        }
    }
    if (needSearch)
        searchJunctions(a, targets, limit, out, &ends, nullptr);
    for (double& d : out)
        if (d > limit)
            d = std::numeric_limits<double>::infinity();
}

// The legs of the shortest way from `a` to `b`, for a pair the match chose.
std::vector<RouteLeg> RoadRouter::routeLegs(const Candidate& a, const Candidate& b, double limit) {
    std::vector<RouteLeg> legs;
    if (a.stateIndex != b.stateIndex || a.position.section == b.position.section)
        return legs;
    std::vector<double> out(1, std::numeric_limits<double>::infinity());
    std::vector<uint32_t> path;
    const Candidate targets[] = {b};
    searchJunctions(a, targets, limit, out, nullptr, &path);
    if (path.empty())
        return legs;
    const RoadNetwork& network = networks_.network(a.stateIndex);
    // path runs from the junction reached on b's section back to the first one left from
    // a's section; legs along one section join consecutive junctions on it.
    std::reverse(path.begin(), path.end());
    double along = a.position.alongMetres;
    uint32_t section = a.position.section;
    for (const uint32_t junction : path) {
        const uint32_t s = network.nodeSection[junction];
        const double at = alongOfJunction(network, junction);
        if (s == section) {
            legs.push_back({a.stateIndex, section, along, at});
        } else {
            section = s;
        }
        along = at;
    }
    legs.push_back({a.stateIndex, section, along, b.position.alongMetres});
    // A few metres along a third section where two meet near each other is the junction
    // itself, not a part of the drive's route.
    for (size_t i = legs.size(); i-- > 0;) {
        const bool between = i > 0 && i + 1 < legs.size();
        const double metres = std::abs(legs[i].toAlong - legs[i].fromAlong);
        if (metres == 0 || (between && metres < JUNCTION_HOP_METRES))
            legs.erase(legs.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return legs;
}

double RoadRouter::acrossStateLine(const Candidate& a, const Candidate& b, RouteEnds* ends) const {
    const NetworkSection& sa = networks_.network(a.stateIndex).sections[a.position.section];
    const NetworkSection& sb = networks_.network(b.stateIndex).sections[b.position.section];
    double best = std::numeric_limits<double>::infinity();
    for (const bool aEnd : {false, true}) {
        for (const bool bEnd : {false, true}) {
            const GeoPoint pa = aEnd ? sa.points.back() : sa.points.front();
            const GeoPoint pb = bEnd ? sb.points.back() : sb.points.front();
            const double across = greatCircleMetres(pa, pb);
            if (across > STATE_LINE_METRES)
                continue;
            const double alongA = aEnd ? sa.measure.mileAt.back() * METRES_PER_MILE : 0.0;
            const double alongB = bEnd ? sb.measure.mileAt.back() * METRES_PER_MILE : 0.0;
            const double metres = std::abs(a.position.alongMetres - alongA) + across +
                                  std::abs(b.position.alongMetres - alongB);
            if (metres < best) {
                best = metres;
                if (ends)
                    *ends = {directionOf(alongA - a.position.alongMetres),
                             directionOf(b.position.alongMetres - alongB)};
            }
        }
    }
    return best;
}

JunctionSearch& RoadRouter::scratchOf(int stateIndex, const RoadNetwork& network) {
    std::unique_ptr<JunctionSearch>& scratch = scratch_[stateIndex];
    if (!scratch) {
        scratch = std::make_unique<JunctionSearch>();
        scratch->distance.assign(network.junctionCount(), std::numeric_limits<float>::infinity());
        scratch->previous.assign(network.junctionCount(), NO_JUNCTION);
        scratch->leave.assign(network.junctionCount(), 0);
    }
    return *scratch;
}

// Dijkstra over the junctions from a's position; `path`, when asked for, gets the
// junctions of the way to the first target, from the last to the first.
void RoadRouter::searchJunctions(const Candidate& a, std::span<const Candidate> targets,
                                 double limit, std::vector<double>& out,
                                 std::vector<RouteEnds>* ends, std::vector<uint32_t>* path) {
    const RoadNetwork& network = networks_.network(a.stateIndex);
    JunctionSearch& scratch = scratchOf(a.stateIndex, network);
    using Entry = std::pair<float, uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    auto reach = [&](uint32_t junction, double d, uint32_t from, int8_t leave) {
        if (d >= scratch.distance[junction] || d > limit)
            return;
        if (scratch.distance[junction] == std::numeric_limits<float>::infinity())
            scratch.touched.push_back(junction);
        scratch.distance[junction] = static_cast<float>(d);
        scratch.previous[junction] = from;
        scratch.leave[junction] = leave;
        queue.push({static_cast<float>(d), junction});
    };
    const uint32_t s = a.position.section;
    const NetworkSection& start = network.sections[s];
    // The junctions either side of a's position on its section.
    const auto firstAfter = std::upper_bound(start.junctionPoints.begin(),
                                             start.junctionPoints.end(), a.position.segment);
    const uint32_t slot = static_cast<uint32_t>(firstAfter - start.junctionPoints.begin());
    if (slot < start.junctionPoints.size()) {
        const double metres =
            alongOfJunction(network, network.nodeStart[s] + slot) - a.position.alongMetres;
        reach(network.nodeStart[s] + slot, metres, NO_JUNCTION, directionOf(metres));
    }
    if (slot > 0) {
        const double metres =
            a.position.alongMetres - alongOfJunction(network, network.nodeStart[s] + slot - 1);
        reach(network.nodeStart[s] + slot - 1, metres, NO_JUNCTION, directionOf(-metres));
    }
    std::vector<uint32_t> bestAt(targets.size(), NO_JUNCTION);
    while (!queue.empty()) {
        const auto [d, junction] = queue.top();
        queue.pop();
        if (d > scratch.distance[junction])
            continue;
        const double worst = *std::max_element(out.begin(), out.end());
        if (d >= worst)
            break;
        const uint32_t u = network.nodeSection[junction];
        const double along = alongOfJunction(network, junction);
        for (size_t i = 0; i < targets.size(); ++i) {
            // A target on a's own section is reached along it, not round through junctions.
            if (targets[i].stateIndex != a.stateIndex || targets[i].position.section != u || u == s)
                continue;
            const double total = d + std::abs(along - targets[i].position.alongMetres);
            if (total < out[i]) {
                out[i] = total;
                bestAt[i] = junction;
                if (ends)
                    (*ends)[i] = {scratch.leave[junction],
                                  directionOf(targets[i].position.alongMetres - along)};
            }
        }
        const uint32_t first = network.nodeStart[u], last = network.nodeStart[u + 1];
        const int8_t leave = scratch.leave[junction];
        // Along a's own section the way it leaves is how far it has gone from a.
        auto leaveTo = [&](double next) {
            return u == s ? directionOf(next - a.position.alongMetres) : leave;
        };
        if (junction > first) {
            const double next = alongOfJunction(network, junction - 1);
            reach(junction - 1, d + along - next, junction, leaveTo(next));
        }
        if (junction + 1 < last) {
            const double next = alongOfJunction(network, junction + 1);
            reach(junction + 1, d + next - along, junction, leaveTo(next));
        }
        for (uint32_t l = network.linkStart[junction]; l < network.linkStart[junction + 1]; ++l)
            reach(network.links[l].junction, d + network.links[l].metres, junction, leave);
    }
    if (path && !targets.empty())
        for (uint32_t j = bestAt[0]; j != NO_JUNCTION; j = scratch.previous[j]) path->push_back(j);
    for (const uint32_t j : scratch.touched) {
        scratch.distance[j] = std::numeric_limits<float>::infinity();
        scratch.previous[j] = NO_JUNCTION;
    }
    scratch.touched.clear();
}

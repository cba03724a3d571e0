#include "matching/match_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "drive/drive_cleaning.h"

namespace {

// The model's figures. The noise is that of the recording and the catalog's line together.
constexpr double SIGMA_METRES = 15.0;
// Being off every road scores as a point this far from its road would.
constexpr double OFF_ROAD_METRES = 45.0;
constexpr double OFF_ROAD_EMISSION =
    -0.5 * (OFF_ROAD_METRES / SIGMA_METRES) * (OFF_ROAD_METRES / SIGMA_METRES);
// Leaving the roads or coming back onto them.
constexpr double SWITCH_COST = 4.0;
// Starting afresh after a gap rather than going on along the same section.
constexpr double RESTART_COST = 3.0;
// How far a step's distance along the roads may differ from its great-circle step, in the
// scale of the exponential: a base and a share of the step.
constexpr double BETA_METRES = 8.0;
constexpr double BETA_SHARE = 0.05;
// A way along the roads longer than the step is what a turn between two points gives (the
// sides of a corner against its diagonal), the more so the farther apart the points lie: the
// excess is scaled by a larger share of the step than a way shorter than the step.
constexpr double DETOUR_SHARE = 0.25;
// Turning back along a section between two points: a real U-turn is rare, a path that doubles
// back over a section beside the road driven is the usual wrong match.
constexpr double U_TURN_COST = 6.0;
// A point this close to the last one taken adds nothing the model needs (parked jitter).
constexpr double SKIP_METRES = 8.0;
// Paths that score this much worse than the best are not followed further.
constexpr double BEAM = 25.0;
constexpr double NEG_INF = -std::numeric_limits<double>::infinity();

}  // namespace

bool isGap(const RecordedPoint& a, const RecordedPoint& b, double metres) {
    if (metres > GAP_METRES)
        return true;
    return a.timeMillis != NO_FIX_TIME && b.timeMillis != NO_FIX_TIME &&
           b.timeMillis - a.timeMillis > GAP_MILLIS;
}

MatchPath bestPath(const RoadNetworks& networks, RoadRouter& router,
                   std::span<const RecordedPoint> points,
                   const std::function<bool(size_t)>& keepGoing) {
    MatchPath path;
    std::vector<size_t>& taken = path.taken;
    std::deque<Candidate>& candidates = path.candidates;
    std::vector<uint32_t>& layerStart = path.layerStart;
    std::vector<Choice>& chosen = path.chosen;
    // The points the model takes: the first, the last, and each that has moved on from the
    // last one taken, or lies across a gap from it.
    std::vector<bool> gapBefore;
    taken.push_back(0);
    gapBefore.push_back(false);
    for (size_t i = 1; i < points.size(); ++i) {
        const RecordedPoint& previous = points[taken.back()];
        const double metres = greatCircleMetres(geoOf(previous), geoOf(points[i]));
        const bool gap = isGap(points[i - 1], points[i],
                               greatCircleMetres(geoOf(points[i - 1]), geoOf(points[i])));
        if (gap && taken.back() != i - 1) {
            taken.push_back(i - 1);
            gapBefore.push_back(false);
        }
        if (gap || metres >= SKIP_METRES || i + 1 == points.size()) {
            taken.push_back(i);
            gapBefore.push_back(gap);
        }
    }

    // Viterbi, one layer of candidates per point taken; the last state of each layer is off
    // every road.
    layerStart.push_back(0);
    // Only the last layer's scores and ways are needed for the next; the choices of every
    // layer are kept for the way back, in blocks that grow without being moved, so that a long
    // drive never holds its old and new copy at once.
    std::vector<double> score, nextScore;
    std::deque<int32_t> from;  // index into the previous layer, its off-road state included
    std::deque<uint8_t> restarted;
    std::vector<SectionPosition> near;
    std::vector<Candidate> layer;
    std::vector<double> routes;
    std::vector<RouteEnds> ends;
    // For each state, the way its best path came onto the candidate's section.
    std::vector<int8_t> arrive, nextArrive;
    for (size_t t = 0; t < taken.size(); ++t) {
        if (keepGoing && t % 256 == 0 && !keepGoing(taken[t])) {
            path.stopped = true;
            return path;
        }
        const GeoPoint here = geoOf(points[taken[t]]);
        candidatesOf(networks, here, near, layer);
        const size_t base = candidates.size();
        candidates.insert(candidates.end(), layer.begin(), layer.end());
        // Each candidate, then the off-road state.
        const size_t states = layer.size() + 1;
        std::vector<double> emission(states, OFF_ROAD_EMISSION);
        for (size_t j = 0; j < layer.size(); ++j) {
            const double z = layer[j].position.offsetMetres / SIGMA_METRES;
            emission[j] = -0.5 * z * z;
        }
        std::vector<double> best(states, NEG_INF);
        std::vector<int32_t> bestFrom(states, -1);
        std::vector<uint8_t> bestRestart(states, 0);
        std::vector<int8_t> bestArrive(states, 0);
        if (t > 0) {
            const size_t prevBase = layerStart[t - 1];
            const size_t prevCount = base - prevBase;  // candidates of the previous layer
            const double* prevScore = score.data();
            const GeoPoint there = geoOf(points[taken[t - 1]]);
            const double step = greatCircleMetres(there, here);
            const double beta = BETA_METRES + BETA_SHARE * step;
            const bool gap = gapBefore[t];
            const double limit = 2 * step + 100.0;
            const double detourBeta = BETA_METRES + DETOUR_SHARE * step;
            auto transition = [&](double routeMetres) {
                const double excess = routeMetres - step;
                return excess > 0 ? excess / detourBeta : -excess / beta;
            };
            const int8_t* prevArrive = arrive.data();
            auto turnBack = [&](size_t i, int8_t leave) {
                return prevArrive[i] != 0 && leave != 0 && leave != prevArrive[i] ? U_TURN_COST
                                                                                  : 0.0;
            };
            double prevBest = NEG_INF;
            int32_t prevArg = -1;
            for (size_t i = 0; i <= prevCount; ++i)
                if (prevScore[i] > prevBest) {
                    prevBest = prevScore[i];
                    prevArg = static_cast<int32_t>(i);
                }
            auto offer = [&](size_t j, double value, int32_t origin, bool restart,
                             int8_t arriving = 0) {
                if (value > best[j]) {
                    best[j] = value;
                    bestFrom[j] = origin;
                    bestRestart[j] = restart;
                    bestArrive[j] = arriving;
                }
            };
            for (size_t i = 0; i < prevCount; ++i) {
                if (prevScore[i] < prevBest - BEAM)
                    continue;
                const Candidate& a = candidates[prevBase + i];
                if (gap) {
                    // Across a gap only the same section goes on; anything else starts anew.
                    for (size_t j = 0; j < layer.size(); ++j) {
                        if (layer[j].stateIndex != a.stateIndex ||
                            layer[j].position.section != a.position.section)
                            continue;
                        const double moved = layer[j].position.alongMetres - a.position.alongMetres;
                        const double along = std::abs(moved);
                        const int8_t way = directionOf(moved);
                        if (std::abs(along - step) < std::max(100.0, 0.1 * step))
                            offer(j,
                                  prevScore[i] - std::abs(along - step) / beta - turnBack(i, way),
                                  static_cast<int32_t>(i), false, way ? way : prevArrive[i]);
                    }
                    continue;
                }
                router.routeDistances(a, layer, limit, routes, ends);
                for (size_t j = 0; j < layer.size(); ++j) {
                    if (!std::isfinite(routes[j]))
                        continue;
                    // A move too short to tell the way keeps the way it came on the same
                    // section.
                    const bool sameSection = layer[j].stateIndex == a.stateIndex &&
                                             layer[j].position.section == a.position.section;
                    const int8_t arriving =
                        ends[j].arrive != 0 || !sameSection ? ends[j].arrive : prevArrive[i];
                    offer(j, prevScore[i] - transition(routes[j]) - turnBack(i, ends[j].leave),
                          static_cast<int32_t>(i), false, arriving);
                }
                offer(states - 1, prevScore[i] - SWITCH_COST, static_cast<int32_t>(i), false);
            }
            const double offPrevious = prevScore[prevCount];
            if (gap) {
                for (size_t j = 0; j < states; ++j)
                    offer(j, prevBest - RESTART_COST, prevArg, true);
            } else {
                for (size_t j = 0; j + 1 < states; ++j)
                    offer(j, offPrevious - SWITCH_COST, static_cast<int32_t>(prevCount), false);
                offer(states - 1, offPrevious, static_cast<int32_t>(prevCount), false);
            }
            // Nothing reaches a state (no way along the roads): the model starts afresh there.
            for (size_t j = 0; j < states; ++j)
                if (best[j] == NEG_INF)
                    offer(j, prevBest - RESTART_COST - SWITCH_COST, prevArg, true);
        } else {
            std::fill(best.begin(), best.end(), 0.0);
        }
        nextScore.clear();
        for (size_t j = 0; j < states; ++j) {
            nextScore.push_back(best[j] + emission[j]);
            from.push_back(bestFrom[j]);
            restarted.push_back(bestRestart[j]);
        }
        score.swap(nextScore);
        nextArrive.assign(bestArrive.begin(), bestArrive.end());
        arrive.swap(nextArrive);
        layerStart.push_back(static_cast<uint32_t>(candidates.size()));
    }

    // The best path, from the end back. Layer t's states sit at layerStart[t] + t onwards in
    // from and restarted (each layer has one more state than candidates); `score` holds the
    // last layer's.
    const size_t layers = taken.size();
    chosen.resize(layers);
    {
        int32_t arg = 0;
        for (size_t j = 1; j < score.size(); ++j)
            if (score[j] > score[arg])
                arg = static_cast<int32_t>(j);
        for (size_t back = layers; back-- > 0;) {
            const size_t count = layerStart[back + 1] - layerStart[back] + 1;
            const size_t offset = layerStart[back] + back;
            chosen[back].candidate = static_cast<size_t>(arg) + 1 == count ? -1 : arg;
            chosen[back].restart = restarted[offset + arg] != 0;
            arg = from[offset + arg];
        }
    }
    return path;
}

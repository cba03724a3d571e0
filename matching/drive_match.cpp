#include "matching/drive_match.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>

#include "drive/drive_cleaning.h"
#include "sheet/route_length.h"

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
// A point this close to the last one taken adds nothing the model needs (parked jitter).
constexpr double SKIP_METRES = 8.0;
// A stretch turns back (a U-turn) once the drive has gone this far back along the section.
constexpr double TURN_BACK_METRES = 40.0;
// Two sections of neighbouring states meet where their ends lie this close.
constexpr double STATE_LINE_METRES = 100.0;
// A piece of a section this short, passed on the way from one section to another, is the
// junction itself.
constexpr double JUNCTION_HOP_METRES = 30.0;
// Paths that score this much worse than the best are not followed further.
constexpr double BEAM = 25.0;
constexpr double NEG_INF = -std::numeric_limits<double>::infinity();
constexpr double DEGREES_MARGIN = 0.01;

GeoPoint geoOf(const RecordedPoint& p) {
    return {p.longitudeMicro / 1e6, p.latitudeMicro / 1e6};
}

struct Candidate {
    int stateIndex;
    SectionPosition position;
};

// One section's piece of a route between two candidates.
struct RouteLeg {
    int stateIndex;
    uint32_t section;
    double fromAlong, toAlong;
};

// The scratch of the searches along one state's junctions.
struct JunctionSearch {
    std::vector<float> distance;
    std::vector<uint32_t> previous;
    std::vector<uint32_t> touched;
};

constexpr uint32_t NO_JUNCTION = std::numeric_limits<uint32_t>::max();

double alongOfJunction(const RoadNetwork& network, uint32_t junction) {
    const uint32_t s = network.nodeSection[junction];
    const uint32_t point = network.sections[s].junctionPoints[junction - network.nodeStart[s]];
    return network.sections[s].measure.mileAt[point] * METRES_PER_MILE;
}

class Matcher {
  public:
    Matcher(const RoadNetworks& networks) : networks_(networks) {}

    // The metres along the roads from `a` to each of `targets` (infinity where there is no way
    // within `limit`).
    void routeDistances(const Candidate& a, std::span<const Candidate> targets, double limit,
                        std::vector<double>& out) {
        out.assign(targets.size(), std::numeric_limits<double>::infinity());
        bool needSearch = false;
        for (size_t i = 0; i < targets.size(); ++i) {
            const Candidate& b = targets[i];
            if (b.stateIndex == a.stateIndex && b.position.section == a.position.section)
                out[i] = std::abs(b.position.alongMetres - a.position.alongMetres);
            else if (b.stateIndex != a.stateIndex)
                out[i] = acrossStateLine(a, b);
            else
                needSearch = true;
        }
        if (needSearch)
            searchJunctions(a, targets, limit, out, nullptr);
        for (double& d : out)
            if (d > limit)
                d = std::numeric_limits<double>::infinity();
    }

    // The legs of the shortest way from `a` to `b`, for a pair the match chose.
    std::vector<RouteLeg> routeLegs(const Candidate& a, const Candidate& b, double limit) {
        std::vector<RouteLeg> legs;
        if (a.stateIndex != b.stateIndex || a.position.section == b.position.section)
            return legs;
        std::vector<double> out(1, std::numeric_limits<double>::infinity());
        std::vector<uint32_t> path;
        const Candidate targets[] = {b};
        searchJunctions(a, targets, limit, out, &path);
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

  private:
    double acrossStateLine(const Candidate& a, const Candidate& b) const {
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
                best = std::min(best, std::abs(a.position.alongMetres - alongA) + across +
                                          std::abs(b.position.alongMetres - alongB));
            }
        }
        return best;
    }

    JunctionSearch& scratchOf(int stateIndex, const RoadNetwork& network) {
        std::unique_ptr<JunctionSearch>& scratch = scratch_[stateIndex];
        if (!scratch) {
            scratch = std::make_unique<JunctionSearch>();
            scratch->distance.assign(network.junctionCount(),
                                     std::numeric_limits<float>::infinity());
            scratch->previous.assign(network.junctionCount(), NO_JUNCTION);
        }
        return *scratch;
    }

    // Dijkstra over the junctions from a's position; `path`, when asked for, gets the
    // junctions of the way to the first target, from the last to the first.
    void searchJunctions(const Candidate& a, std::span<const Candidate> targets, double limit,
                         std::vector<double>& out, std::vector<uint32_t>* path) {
        const RoadNetwork& network = networks_.network(a.stateIndex);
        JunctionSearch& scratch = scratchOf(a.stateIndex, network);
        using Entry = std::pair<float, uint32_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
        auto reach = [&](uint32_t junction, double d, uint32_t from) {
            if (d >= scratch.distance[junction] || d > limit)
                return;
            if (scratch.distance[junction] == std::numeric_limits<float>::infinity())
                scratch.touched.push_back(junction);
            scratch.distance[junction] = static_cast<float>(d);
            scratch.previous[junction] = from;
            queue.push({static_cast<float>(d), junction});
        };
        const uint32_t s = a.position.section;
        const NetworkSection& start = network.sections[s];
        // The junctions either side of a's position on its section.
        const auto firstAfter = std::upper_bound(start.junctionPoints.begin(),
                                                 start.junctionPoints.end(), a.position.segment);
        const uint32_t slot = static_cast<uint32_t>(firstAfter - start.junctionPoints.begin());
        if (slot < start.junctionPoints.size())
            reach(network.nodeStart[s] + slot,
                  alongOfJunction(network, network.nodeStart[s] + slot) - a.position.alongMetres,
                  NO_JUNCTION);
        if (slot > 0)
            reach(
                network.nodeStart[s] + slot - 1,
                a.position.alongMetres - alongOfJunction(network, network.nodeStart[s] + slot - 1),
                NO_JUNCTION);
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
                if (targets[i].stateIndex != a.stateIndex || targets[i].position.section != u)
                    continue;
                const double total = d + std::abs(along - targets[i].position.alongMetres);
                if (total < out[i]) {
                    out[i] = total;
                    bestAt[i] = junction;
                }
            }
            const uint32_t first = network.nodeStart[u], last = network.nodeStart[u + 1];
            if (junction > first)
                reach(junction - 1, d + along - alongOfJunction(network, junction - 1), junction);
            if (junction + 1 < last)
                reach(junction + 1, d + alongOfJunction(network, junction + 1) - along, junction);
            for (uint32_t l = network.linkStart[junction]; l < network.linkStart[junction + 1]; ++l)
                reach(network.links[l].junction, d + network.links[l].metres, junction);
        }
        if (path && !targets.empty())
            for (uint32_t j = bestAt[0]; j != NO_JUNCTION; j = scratch.previous[j])
                path->push_back(j);
        for (const uint32_t j : scratch.touched) {
            scratch.distance[j] = std::numeric_limits<float>::infinity();
            scratch.previous[j] = NO_JUNCTION;
        }
        scratch.touched.clear();
    }

    const RoadNetworks& networks_;
    std::array<std::unique_ptr<JunctionSearch>, STATE_COUNT> scratch_;
};

// The candidates of one point: every state's sections near it, with sections that run over
// the same line as a better one left out (the interstate stands for the routes beside it).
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

bool isGap(const RecordedPoint& a, const RecordedPoint& b, double metres) {
    if (metres > GAP_METRES)
        return true;
    return a.timeMillis != NO_FIX_TIME && b.timeMillis != NO_FIX_TIME &&
           b.timeMillis - a.timeMillis > GAP_MILLIS;
}

// What the model chose for one point it took.
struct Choice {
    int candidate = -1;  // -1: off every road
    bool restart = false;
};

// The stretch being built while the chosen path is walked.
struct OpenStretch {
    int stateIndex = 0;
    uint32_t section = 0;
    double startAlong = 0, lowAlong = 0, highAlong = 0;
    int direction = 0;  // +1 forward, -1 back, 0 not yet known
    size_t firstPoint = 0;
    double lastAlong = 0;
    double endAlong() const {
        return direction > 0 ? highAlong : direction < 0 ? lowAlong : lastAlong;
    }
};

class PieceBuilder {
  public:
    PieceBuilder(const RoadNetworks& networks, std::span<const RecordedPoint> points)
        : networks_(networks), points_(points) {}

    void onRoad(int stateIndex, uint32_t section, double along, size_t point) {
        if (open_ && (open_->stateIndex != stateIndex || open_->section != section))
            closeStretch(open_->endAlong(), point);
        if (!open_) {
            closeRecorded(point);
            open_ = OpenStretch{stateIndex, section, along, along, along, 0, point, along};
            return;
        }
        OpenStretch& s = *open_;
        s.lastAlong = along;
        if (s.direction == 0) {
            s.lowAlong = std::min(s.lowAlong, along);
            s.highAlong = std::max(s.highAlong, along);
            if (s.highAlong - s.startAlong > TURN_BACK_METRES)
                s.direction = 1;
            else if (s.startAlong - s.lowAlong > TURN_BACK_METRES)
                s.direction = -1;
        } else if (s.direction > 0) {
            if (along < s.highAlong - TURN_BACK_METRES) {
                const double turn = s.highAlong;
                closeStretch(turn, point);
                open_ = OpenStretch{stateIndex, section, turn, along, turn, -1, point, along};
            } else {
                s.highAlong = std::max(s.highAlong, along);
            }
        } else {
            if (along > s.lowAlong + TURN_BACK_METRES) {
                const double turn = s.lowAlong;
                closeStretch(turn, point);
                open_ = OpenStretch{stateIndex, section, turn, turn, along, 1, point, along};
            } else {
                s.lowAlong = std::min(s.lowAlong, along);
            }
        }
    }

    // The drive leaves the roads after `point` (or jumps a gap from it): a recorded part starts
    // there.
    void offRoad(size_t point) {
        if (open_)
            closeStretch(open_->endAlong(), point);
        if (!recordedFrom_)
            recordedFrom_ = point;
    }

    // Ends what is open at the last point.
    std::vector<DrivePiece> finish() {
        const size_t last = points_.empty() ? 0 : points_.size() - 1;
        if (open_)
            closeStretch(open_->endAlong(), last);
        if (recordedFrom_ && *recordedFrom_ < last)
            addRecorded(*recordedFrom_, last);
        recordedFrom_.reset();
        return std::move(pieces_);
    }

  private:
    void closeStretch(double endAlong, size_t point) {
        const OpenStretch s = *open_;
        open_.reset();
        const NetworkSection& section = networks_.network(s.stateIndex).sections[s.section];
        const std::vector<double>& mileAt = section.measure.mileAt;
        auto nearestPoint = [&](double along) {
            const double mile = along / METRES_PER_MILE;
            auto it = std::lower_bound(mileAt.begin(), mileAt.end(), mile);
            if (it == mileAt.end())
                return static_cast<uint32_t>(mileAt.size() - 1);
            if (it != mileAt.begin() && mile - *(it - 1) < *it - mile)
                --it;
            return static_cast<uint32_t>(it - mileAt.begin());
        };
        const uint32_t a = nearestPoint(s.startAlong), b = nearestPoint(endAlong);
        const std::optional<SectionStretch> stretch = stretchBetween(section.measure, a, b);
        if (!stretch)
            return;
        DrivePiece piece;
        piece.matched = true;
        piece.stretch.stateIndex = s.stateIndex;
        piece.stretch.sectionIndex = s.section;
        piece.stretch.stretch = *stretch;
        piece.stretch.miles = stretchLengthMiles(section.measure, stretch->first, stretch->last);
        piece.stretch.forward = b > a;
        piece.firstPoint = s.firstPoint;
        piece.lastPoint = point;
        pieces_.push_back(std::move(piece));
    }

    void closeRecorded(size_t point) {
        if (recordedFrom_ && *recordedFrom_ < point)
            addRecorded(*recordedFrom_, point);
        recordedFrom_.reset();
    }

    void addRecorded(size_t first, size_t last) {
        DrivePiece piece;
        piece.firstPoint = first;
        piece.lastPoint = last;
        piece.recorded.points.assign(points_.begin() + first, points_.begin() + last + 1);
        pieces_.push_back(std::move(piece));
    }

    const RoadNetworks& networks_;
    std::span<const RecordedPoint> points_;
    std::optional<OpenStretch> open_;
    std::optional<size_t> recordedFrom_;
    std::vector<DrivePiece> pieces_;
};

double pieceMiles(const DrivePiece& piece) {
    return piece.matched ? piece.stretch.miles : piece.recorded.miles;
}

double pointsMiles(std::span<const RecordedPoint> points, size_t first, size_t last) {
    return pathMiles(cleanDrive(points.subspan(first, last - first + 1)).path);
}

// The pieces read as a route: a stretch that follows its points' line far less than they go
// (a road crossed, not driven) is recorded; a short piece between two stretches of one section
// in one direction joins them; neighbouring recorded parts join.
std::vector<DrivePiece> tidyPieces(const RoadNetworks& networks,
                                   std::span<const RecordedPoint> points,
                                   std::vector<DrivePiece> pieces) {
    for (DrivePiece& piece : pieces) {
        if (!piece.matched || piece.lastPoint <= piece.firstPoint)
            continue;
        // The straight line from its first point to its last: parked jitter inside a stretch
        // adds nothing to it, as it adds nothing to the stretch.
        const double across =
            greatCircleMetres(geoOf(points[piece.firstPoint]), geoOf(points[piece.lastPoint])) /
            METRES_PER_MILE;
        if (across * METRES_PER_MILE > 2 * TURN_BACK_METRES && piece.stretch.miles < 0.5 * across)
            piece.matched = false;
    }
    // Short stretches with recorded parts on both sides are a road crossed or touched by a
    // drive off the catalog, not rows of their own.
    for (size_t i = 0; i < pieces.size();) {
        if (!pieces[i].matched) {
            ++i;
            continue;
        }
        size_t end = i;
        double miles = 0;
        for (; end < pieces.size() && pieces[end].matched; ++end)
            miles += pieces[end].stretch.miles;
        if (miles < SHORTEST_ROW_MILES && end - i < pieces.size())
            for (size_t k = i; k < end; ++k) pieces[k].matched = false;
        i = end;
    }
    auto sameRun = [](const DrivePiece& a, const DrivePiece& b) {
        return a.matched && b.matched && a.stretch.stateIndex == b.stretch.stateIndex &&
               a.stretch.sectionIndex == b.stretch.sectionIndex &&
               a.stretch.forward == b.stretch.forward;
    };
    auto join = [&](DrivePiece& into, const DrivePiece& next) {
        into.lastPoint = next.lastPoint;
        if (into.matched) {
            const NetworkSection& section =
                networks.network(into.stretch.stateIndex).sections[into.stretch.sectionIndex];
            const uint32_t a =
                into.stretch.forward ? into.stretch.stretch.first : into.stretch.stretch.last;
            const uint32_t b =
                next.stretch.forward ? next.stretch.stretch.last : next.stretch.stretch.first;
            if (const auto joined = stretchBetween(section.measure, a, b)) {
                into.stretch.stretch = *joined;
                into.stretch.miles =
                    stretchLengthMiles(section.measure, joined->first, joined->last);
            }
        }
    };
    std::vector<DrivePiece> tidy;
    for (size_t i = 0; i < pieces.size(); ++i) {
        DrivePiece& piece = pieces[i];
        if (!tidy.empty() && sameRun(tidy.back(), piece)) {
            join(tidy.back(), piece);
            continue;
        }
        if (!tidy.empty() && i + 1 < pieces.size() && sameRun(tidy.back(), pieces[i + 1])) {
            const double miles = piece.matched
                                     ? piece.stretch.miles
                                     : pointsMiles(points, piece.firstPoint, piece.lastPoint);
            if (miles < SHORTEST_ROW_MILES)
                continue;  // the next piece joins the one before it
        }
        if (!tidy.empty() && !tidy.back().matched && !piece.matched) {
            tidy.back().lastPoint = piece.lastPoint;
            continue;
        }
        tidy.push_back(std::move(piece));
    }
    for (DrivePiece& piece : tidy) {
        if (!piece.matched)
            piece.recorded.points.assign(points.begin() + piece.firstPoint,
                                         points.begin() + piece.lastPoint + 1);
        else
            piece.recorded.points.clear();
    }
    return tidy;
}

// The sections that run over the stretch's line for at least a quarter of its length.
std::vector<uint32_t> alsoSectionsOf(const RoadNetwork& network, const MatchedStretch& s) {
    const NetworkSection& section = network.sections[s.sectionIndex];
    std::vector<std::pair<uint32_t, double>> shared;
    for (uint32_t k = s.stretch.first; k < s.stretch.last; ++k) {
        const uint32_t segment = network.segmentStart[s.sectionIndex] + k;
        for (uint32_t i = network.sharedStart[segment]; i < network.sharedStart[segment + 1]; ++i) {
            const uint32_t other = network.sharedSections[i];
            auto it = std::find_if(shared.begin(), shared.end(),
                                   [&](const auto& e) { return e.first == other; });
            if (it == shared.end())
                shared.push_back({other, section.measure.steps[k]});
            else
                it->second += section.measure.steps[k];
        }
    }
    std::vector<uint32_t> also;
    for (const auto& [other, miles] : shared)
        if (miles >= 0.25 * s.miles)
            also.push_back(other);
    std::sort(also.begin(), also.end(), [&](uint32_t a, uint32_t b) {
        return std::make_pair(network.sections[a].routeClass, a) <
               std::make_pair(network.sections[b].routeClass, b);
    });
    return also;
}

// The state whose roads lie nearest a point, within a few kilometres; none beyond.
int nearestRoadState(const RoadNetworks& networks, GeoPoint point) {
    std::vector<SectionPosition> near;
    for (const double radius : {500.0, 5000.0}) {
        int best = OUTSIDE_THE_STATES;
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

}  // namespace

DriveMatch matchDrive(const RoadNetworks& networks, const StateLines* lines,
                      std::span<const RecordedPoint> points,
                      const std::function<bool(size_t)>& keepGoing) {
    DriveMatch match;
    if (points.empty())
        return match;
    Matcher matcher(networks);

    // The points the model takes: the first, the last, and each that has moved on from the
    // last one taken, or lies across a gap from it.
    std::vector<size_t> taken;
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
    std::vector<uint32_t> layerStart{0};
    std::vector<Candidate> candidates;
    std::vector<double> score;
    std::vector<int32_t> from;  // index into the previous layer, its off-road state included
    std::vector<uint8_t> restarted;
    std::vector<SectionPosition> near;
    std::vector<Candidate> layer;
    std::vector<double> routes;
    for (size_t t = 0; t < taken.size(); ++t) {
        if (keepGoing && t % 256 == 0 && !keepGoing(taken[t])) {
            match.stopped = true;
            return match;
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
        if (t > 0) {
            const size_t prevBase = layerStart[t - 1];
            const size_t prevCount = base - prevBase;  // candidates of the previous layer
            const double* prevScore = score.data() + prevBase + (t - 1);
            const GeoPoint there = geoOf(points[taken[t - 1]]);
            const double step = greatCircleMetres(there, here);
            const double beta = BETA_METRES + BETA_SHARE * step;
            const bool gap = gapBefore[t];
            const double limit = 2 * step + 100.0;
            double prevBest = NEG_INF;
            int32_t prevArg = -1;
            for (size_t i = 0; i <= prevCount; ++i)
                if (prevScore[i] > prevBest) {
                    prevBest = prevScore[i];
                    prevArg = static_cast<int32_t>(i);
                }
            auto offer = [&](size_t j, double value, int32_t origin, bool restart) {
                if (value > best[j]) {
                    best[j] = value;
                    bestFrom[j] = origin;
                    bestRestart[j] = restart;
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
                        const double along =
                            std::abs(layer[j].position.alongMetres - a.position.alongMetres);
                        if (std::abs(along - step) < std::max(100.0, 0.1 * step))
                            offer(j, prevScore[i] - std::abs(along - step) / beta,
                                  static_cast<int32_t>(i), false);
                    }
                    continue;
                }
                matcher.routeDistances(a, layer, limit, routes);
                for (size_t j = 0; j < layer.size(); ++j)
                    if (std::isfinite(routes[j]))
                        offer(j, prevScore[i] - std::abs(routes[j] - step) / beta,
                              static_cast<int32_t>(i), false);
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
        for (size_t j = 0; j < states; ++j) {
            score.push_back(best[j] + emission[j]);
            from.push_back(bestFrom[j]);
            restarted.push_back(bestRestart[j]);
        }
        layerStart.push_back(static_cast<uint32_t>(candidates.size()));
    }

    // The best path, from the end back. Layer t's states sit at layerStart[t] + t onwards in
    // score, from and restarted (each layer has one more state than candidates).
    const size_t layers = taken.size();
    std::vector<Choice> chosen(layers);
    {
        const size_t t = layers - 1;
        const size_t count = layerStart[t + 1] - layerStart[t] + 1;
        const size_t offset = layerStart[t] + t;
        int32_t arg = 0;
        for (size_t j = 1; j < count; ++j)
            if (score[offset + j] > score[offset + arg])
                arg = static_cast<int32_t>(j);
        for (size_t back = layers; back-- > 0;) {
            const size_t count = layerStart[back + 1] - layerStart[back] + 1;
            const size_t offset = layerStart[back] + back;
            chosen[back].candidate = static_cast<size_t>(arg) + 1 == count ? -1 : arg;
            chosen[back].restart = restarted[offset + arg] != 0;
            arg = from[offset + arg];
        }
    }

    PieceBuilder builder(networks, points);
    for (size_t t = 0; t < layers; ++t) {
        const size_t point = taken[t];
        const Choice& choice = chosen[t];
        const bool wasOnRoad = t > 0 && chosen[t - 1].candidate >= 0;
        if (t > 0 && choice.restart)
            builder.offRoad(taken[t - 1]);
        if (choice.candidate < 0) {
            builder.offRoad(wasOnRoad ? taken[t - 1] : point);
            continue;
        }
        const Candidate& c = candidates[layerStart[t] + choice.candidate];
        if (wasOnRoad && !choice.restart) {
            const Candidate& p = candidates[layerStart[t - 1] + chosen[t - 1].candidate];
            const double step =
                greatCircleMetres(geoOf(points[taken[t - 1]]), geoOf(points[point]));
            for (const RouteLeg& leg : matcher.routeLegs(p, c, 2 * step + 100.0)) {
                builder.onRoad(leg.stateIndex, leg.section, leg.fromAlong, point);
                builder.onRoad(leg.stateIndex, leg.section, leg.toAlong, point);
            }
        }
        builder.onRoad(c.stateIndex, c.position.section, c.position.alongMetres, point);
    }

    // The recorded parts cleaned and cut at the state lines, one piece per state part.
    std::vector<DrivePiece> tidy = tidyPieces(networks, points, builder.finish());
    int lastState = OUTSIDE_THE_STATES;
    for (const DrivePiece& piece : tidy)
        if (piece.matched) {
            lastState = piece.stretch.stateIndex;
            break;
        }
    for (DrivePiece& piece : tidy) {
        if (piece.matched) {
            lastState = piece.stretch.stateIndex;
            piece.stretch.alsoSections = alsoSectionsOf(networks.network(lastState), piece.stretch);
            match.pieces.push_back(std::move(piece));
            continue;
        }
        CleanedDrive cleaned = cleanDrive(piece.recorded.points);
        std::vector<StatePart> parts;
        if (lines) {
            parts = splitByState(*lines, cleaned.path);
        } else {
            const int state =
                lastState != OUTSIDE_THE_STATES
                    ? lastState
                    : nearestRoadState(
                          networks, geoOf(piece.recorded.points[piece.recorded.points.size() / 2]));
            const double miles = pathMiles(cleaned.path);
            parts.push_back({state, std::move(cleaned.path), miles});
        }
        for (StatePart& part : parts) {
            DrivePiece recorded;
            recorded.firstPoint = piece.firstPoint;
            recorded.lastPoint = piece.lastPoint;
            recorded.recorded = {part.state, std::move(part.points), part.miles};
            match.pieces.push_back(std::move(recorded));
        }
    }
    for (const DrivePiece& piece : match.pieces) {
        if (piece.matched) {
            match.matchedMiles += piece.stretch.miles;
            match.milesPerState[piece.stretch.stateIndex] += piece.stretch.miles;
        } else if (piece.recorded.stateIndex == OUTSIDE_THE_STATES) {
            match.outsideMiles += piece.recorded.miles;
        } else {
            match.milesPerState[piece.recorded.stateIndex] += piece.recorded.miles;
        }
        match.totalMiles += pieceMiles(piece);
    }
    return match;
}

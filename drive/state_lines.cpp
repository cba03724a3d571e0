#include "drive/state_lines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "drive/state_line_grid.h"
#include "sheet/route_length.h"

namespace {

constexpr double METRES_PER_MILE = 1609.344;
constexpr double METRES_PER_MICRODEGREE =
    EARTH_DIAMETER_MILES * 0.5 * METRES_PER_MILE * DEGREES_TO_RADIANS * 1e-6;
// Outside every outline the nearest state may change between two points: it is looked at this
// often along a step, and where it changes the step is cut to within the second figure.
constexpr double OUTSIDE_SAMPLE_METRES = 250.0;
constexpr double OUTSIDE_CUT_METRES = 0.5;
// A step is measured along the great circle, but cut on the plane of the outlines: a long step
// (a bridged gap) is followed in pieces this long, so that its cut points lie on its great
// circle (a straight line on the plane strays from it by the square of its length: 5 m at
// 17 km, at 1 km 2 cm).
constexpr double GREAT_CIRCLE_PIECE_METRES = 1000.0;
// Shorter than a piece however the degrees fall: no trigonometry for the usual step.
constexpr int32_t SHORT_STEP_MICRODEGREES = 4'000;
constexpr double MAX_PIECES = 100'000.0;

uint64_t bitOf(uint32_t state) {
    return uint64_t{1} << state;
}

StateLinePoint planeOf(const RecordedPoint& p) {
    return {planeX(p.longitudeMicro), p.latitudeMicro};
}

bool samePlace(const RecordedPoint& a, const RecordedPoint& b) {
    return a.longitudeMicro == b.longitudeMicro && a.latitudeMicro == b.latitudeMicro;
}

struct UnitVector {
    double x, y, z;
};

UnitVector unitVectorOf(const RecordedPoint& p) {
    const double lon = p.longitudeMicro * 1e-6 * DEGREES_TO_RADIANS;
    const double lat = p.latitudeMicro * 1e-6 * DEGREES_TO_RADIANS;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// The time at fraction t between two fixes, where both have one.
int64_t timeBetween(int64_t from, int64_t to, double t) {
    int64_t span = 0;
    if (from == NO_FIX_TIME || to == NO_FIX_TIME || __builtin_sub_overflow(to, from, &span) ||
        std::abs(span) >= (int64_t{1} << 52))
        return NO_FIX_TIME;
    return from + std::llround(t * static_cast<double>(span));
}

// The states whose outlines hold the (moved) point, one bit per row of the state table.
uint64_t statesHolding(const StateLines& lines, StateLinePoint p) {
    const int64_t cell = cellOf(lines.grid, p);
    if (cell < 0)
        return 0;
    const uint32_t code = lines.cells[static_cast<size_t>(cell)];
    if ((code & MIXED_CELL_FLAG) == 0)
        return code < STATE_LINES_STATE_COUNT ? bitOf(code) : 0;
    const MixedCell& m = lines.mixed[code & ~MIXED_CELL_FLAG];
    uint64_t mask = m.referenceState < STATE_LINES_STATE_COUNT ? bitOf(m.referenceState) : 0;
    for (uint32_t i = m.firstEdge; i < m.firstEdge + m.edgeCount; ++i) {
        const uint32_t e = lines.edges[i];
        if (stepCrossesEdge(p, m.reference, lines.points[e], lines.points[e + 1]))
            mask ^= bitOf(lines.edgeState[e]);
    }
    return mask;
}

// The nearest state within NEAREST_STATE_METRES of a point outside every outline, measured on
// the plane scaled to metres at the point's latitude (the error is centimetres at 5 km).
int nearestState(const StateLines& lines, StateLinePoint p) {
    const CellGrid& g = lines.grid;
    const double ky = METRES_PER_MICRODEGREE;
    const double kx = ky * std::max(std::cos(p.y * 1e-6 * DEGREES_TO_RADIANS), 0.05);
    const auto reachY = static_cast<int64_t>(NEAREST_STATE_METRES / ky) + 2;
    const auto reachX = static_cast<int64_t>(NEAREST_STATE_METRES / kx) + 2;
    const int64_t rowLo = std::max<int64_t>(0, floorDivide(p.y - reachY - g.south, g.cellSize));
    const int64_t rowHi =
        std::min<int64_t>(int64_t{g.rows} - 1, floorDivide(p.y + reachY - g.south, g.cellSize));
    const int64_t columnLo = std::max<int64_t>(0, floorDivide(p.x - reachX - g.west, g.cellSize));
    const int64_t columnHi =
        std::min<int64_t>(int64_t{g.columns} - 1, floorDivide(p.x + reachX - g.west, g.cellSize));
    double best = std::numeric_limits<double>::infinity();
    int bestState = OUTSIDE_THE_STATES;
    for (int64_t row = rowLo; row <= rowHi; ++row) {
        for (int64_t column = columnLo; column <= columnHi; ++column) {
            const uint32_t code = lines.cells[static_cast<size_t>(row * g.columns + column)];
            if ((code & MIXED_CELL_FLAG) == 0)
                continue;
            const MixedCell& m = lines.mixed[code & ~MIXED_CELL_FLAG];
            for (uint32_t i = m.firstEdge; i < m.firstEdge + m.edgeCount; ++i) {
                const uint32_t e = lines.edges[i];
                const StateLinePoint a = lines.points[e], b = lines.points[e + 1];
                const double ax = (double(a.x) - p.x) * kx, ay = (double(a.y) - p.y) * ky;
                const double bx = (double(b.x) - p.x) * kx, by = (double(b.y) - p.y) * ky;
                const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
                double t = length2 > 0.0 ? -(ax * dx + ay * dy) / length2 : 0.0;
                t = std::clamp(t, 0.0, 1.0);
                const double cx = ax + t * dx, cy = ay + t * dy;
                const double d2 = cx * cx + cy * cy;
                if (d2 < best || (d2 == best && lines.edgeState[e] < bestState)) {
                    best = d2;
                    bestState = lines.edgeState[e];
                }
            }
        }
    }
    return best <= NEAREST_STATE_METRES * NEAREST_STATE_METRES ? bestState : OUTSIDE_THE_STATES;
}

// The state of a point held by `mask`: the current one while it still holds the point (where
// two outlines overlap), else the lowest row; outside every outline the nearest.
int stateOfPoint(const StateLines& lines, StateLinePoint p, uint64_t mask, int current) {
    if (mask == 0)
        return nearestState(lines, p);
    if (current >= 0 && (mask & bitOf(static_cast<uint32_t>(current))) != 0)
        return current;
    return std::countr_zero(mask);
}

// One step of a split at a time: the split's record, and where on the step it is.
class Splitter {
  public:
    explicit Splitter(StateSplit& split) : s_(split), lines_(*split.lines) {}

    void start(const RecordedPoint& first) {
        const StateLinePoint p = planeOf(first);
        s_.holding = statesHolding(lines_, p);
        s_.current = stateOfPoint(lines_, p, s_.holding, OUTSIDE_THE_STATES);
        s_.parts.push_back({s_.current, {first}, 0.0});
    }

    void step(const RecordedPoint& from, const RecordedPoint& to) {
        const int32_t dx = std::abs(planeX(to.longitudeMicro) - planeX(from.longitudeMicro));
        const int32_t dy = std::abs(to.latitudeMicro - from.latitudeMicro);
        if (dx < SHORT_STEP_MICRODEGREES && dy < SHORT_STEP_MICRODEGREES) {
            piece(from, to);
        } else {
            // Along the great circle from one end to the other, in pieces.
            const UnitVector a = unitVectorOf(from), b = unitVectorOf(to);
            const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z,
                         cz = a.x * b.y - a.y * b.x;
            const double angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz),
                                            a.x * b.x + a.y * b.y + a.z * b.z);
            const double metres = angle * EARTH_DIAMETER_MILES * 0.5 * METRES_PER_MILE;
            const int pieces = static_cast<int>(
                std::clamp(std::ceil(metres / GREAT_CIRCLE_PIECE_METRES), 1.0, MAX_PIECES));
            RecordedPoint start = from;
            for (int k = 1; k <= pieces; ++k) {
                RecordedPoint end = to;
                if (k < pieces && std::sin(angle) > 0.0) {
                    const double t = double(k) / pieces;
                    const double wa = std::sin((1.0 - t) * angle) / std::sin(angle);
                    const double wb = std::sin(t * angle) / std::sin(angle);
                    const double x = wa * a.x + wb * b.x, y = wa * a.y + wb * b.y,
                                 z = wa * a.z + wb * b.z;
                    end.longitudeMicro = static_cast<int32_t>(
                        std::llround(std::atan2(y, x) / DEGREES_TO_RADIANS * 1e6));
                    end.latitudeMicro = static_cast<int32_t>(
                        std::llround(std::atan2(z, std::hypot(x, y)) / DEGREES_TO_RADIANS * 1e6));
                    end.timeMillis = timeBetween(from.timeMillis, to.timeMillis, t);
                }
                piece(start, end);
                start = end;
            }
        }
        s_.parts.back().points.push_back(to);
    }

    // A straight piece of a step on the plane.
    void piece(const RecordedPoint& from, const RecordedPoint& to) {
        p_ = from;
        q_ = to;
        pp_ = planeOf(from);
        pq_ = planeOf(to);
        if (pp_ == pq_)
            return;
        gatherCrossings();
        double ta = 0.0;
        for (const auto& [t, edge] : s_.crossings) {
            interval(ta, t);
            s_.holding ^= bitOf(lines_.edgeState[edge]);
            ta = t;
        }
        interval(ta, 1.0);
    }

  private:
    // The edges the step crosses, by where along it.
    void gatherCrossings() {
        s_.crossings.clear();
        const int64_t cellP = cellOf(lines_.grid, pp_);
        if (cellP >= 0 && cellP == cellOf(lines_.grid, pq_) &&
            (lines_.cells[static_cast<size_t>(cellP)] & MIXED_CELL_FLAG) == 0)
            return;  // within one cell that no line touches
        s_.candidates.clear();
        size_t mixedCells = 0;
        forEachCellOnStep(lines_.grid, pp_, pq_, [&](uint64_t cell) {
            const uint32_t code = lines_.cells[cell];
            if ((code & MIXED_CELL_FLAG) == 0)
                return;
            const MixedCell& m = lines_.mixed[code & ~MIXED_CELL_FLAG];
            s_.candidates.insert(s_.candidates.end(), lines_.edges.begin() + m.firstEdge,
                                 lines_.edges.begin() + m.firstEdge + m.edgeCount);
            ++mixedCells;
        });
        if (mixedCells > 1) {
            std::sort(s_.candidates.begin(), s_.candidates.end());
            s_.candidates.erase(std::unique(s_.candidates.begin(), s_.candidates.end()),
                                s_.candidates.end());
        }
        for (uint32_t e : s_.candidates) {
            const StateLinePoint a = lines_.points[e], b = lines_.points[e + 1];
            if (stepCrossesEdge(pp_, pq_, a, b))
                s_.crossings.emplace_back(crossingFraction(pp_, pq_, a, b), e);
        }
        std::sort(s_.crossings.begin(), s_.crossings.end());
    }

    // The point at fraction t of the current step, rounded to whole microdegrees.
    RecordedPoint pointAt(double t) const {
        if (t <= 0.0)
            return p_;
        if (t >= 1.0)
            return q_;
        RecordedPoint r;
        r.longitudeMicro = longitudeOfPlaneX(
            static_cast<int32_t>(std::llround(pp_.x + t * (double(pq_.x) - pp_.x))));
        r.latitudeMicro = static_cast<int32_t>(std::llround(pp_.y + t * (double(pq_.y) - pp_.y)));
        r.timeMillis = timeBetween(p_.timeMillis, q_.timeMillis, t);
        return r;
    }

    // The piece of the step from ta to tb, which crosses no line inside: in the states of
    // s_.holding.
    void interval(double ta, double tb) {
        if (s_.holding != 0) {
            const int state = stateOfPoint(lines_, pp_, s_.holding, s_.current);
            if (state == s_.current)
                return;
            const RecordedPoint a = pointAt(ta);
            if (!samePlace(a, pointAt(tb)))
                changeState(state, a);
            return;
        }
        const RecordedPoint a = pointAt(ta), b = pointAt(tb);
        if (samePlace(a, b))
            return;
        // Outside every outline: the nearest state, looked at along the piece.
        const double metres = stepMetres() * (tb - ta);
        const auto samples =
            static_cast<int>(std::min(1e6, std::ceil(metres / OUTSIDE_SAMPLE_METRES)));
        double previous = ta;
        for (int j = 0; j <= std::max(samples, 1); ++j) {
            const double t = j == 0 ? ta : ta + (tb - ta) * j / std::max(samples, 1);
            const int state = nearestAt(t);
            if (state != s_.current) {
                if (j == 0) {
                    changeState(state, a);
                } else {
                    // Halve the stretch where it changed until it is short enough.
                    double lo = previous, hi = t;
                    int found = state;
                    while ((hi - lo) * stepMetres() > OUTSIDE_CUT_METRES) {
                        const double mid = 0.5 * (lo + hi);
                        const int s = nearestAt(mid);
                        if (s == s_.current) {
                            lo = mid;
                        } else {
                            hi = mid;
                            found = s;
                        }
                    }
                    changeState(found, pointAt(hi));
                }
            }
            previous = t;
        }
    }

    int nearestAt(double t) const {
        const RecordedPoint r = pointAt(t);
        return nearestState(lines_, planeOf(r));
    }

    double stepMetres() const {
        const double ky = METRES_PER_MICRODEGREE;
        const double kx = ky * std::cos(0.5 * (pp_.y + double(pq_.y)) * 1e-6 * DEGREES_TO_RADIANS);
        return std::hypot((double(pq_.x) - pp_.x) * kx, (double(pq_.y) - pp_.y) * ky);
    }

    // The drive enters `state` at `cut`: the part so far ends there and the next starts there.
    void changeState(int state, const RecordedPoint& cut) {
        StatePart& part = s_.parts.back();
        s_.current = state;
        if (part.state == state)
            return;
        if (part.points.size() == 1 && samePlace(part.points[0], cut)) {
            // The part so far has no length: it takes the new state, or goes back into the
            // part before when that is the new state's (which ends at the same point).
            if (s_.parts.size() >= 2 && s_.parts[s_.parts.size() - 2].state == state)
                s_.parts.pop_back();
            else
                part.state = state;
            return;
        }
        if (!samePlace(part.points.back(), cut))
            part.points.push_back(cut);
        s_.parts.push_back({state, {cut}, 0.0});
    }

    StateSplit& s_;
    const StateLines& lines_;
    RecordedPoint p_, q_;
    StateLinePoint pp_, pq_;
};

}  // namespace

int stateAt(const StateLines& lines, int32_t longitudeMicro, int32_t latitudeMicro) {
    const StateLinePoint p{planeX(longitudeMicro), latitudeMicro};
    return stateOfPoint(lines, p, statesHolding(lines, p), OUTSIDE_THE_STATES);
}

StateSplit startStateSplit(const StateLines& lines) {
    StateSplit split;
    split.lines = &lines;
    return split;
}

void addToStateSplit(StateSplit& split, const RecordedPoint& point) {
    Splitter splitter(split);
    if (split.parts.empty())
        splitter.start(point);
    else
        splitter.step(split.last, point);
    split.last = point;
}

std::vector<StatePart> finishStateSplit(StateSplit& split) {
    std::vector<GeoPoint> geo;
    for (StatePart& part : split.parts) {
        geo.clear();
        for (const RecordedPoint& p : part.points)
            geo.push_back({static_cast<double>(p.longitudeMicro) * 1e-6,
                           static_cast<double>(p.latitudeMicro) * 1e-6});
        part.miles = routeLengthMiles(geo);
    }
    std::vector<StatePart> parts = std::move(split.parts);
    split.parts.clear();
    return parts;
}

std::vector<StatePart> splitByState(const StateLines& lines, std::span<const RecordedPoint> path) {
    StateSplit split = startStateSplit(lines);
    for (const RecordedPoint& point : path) addToStateSplit(split, point);
    return finishStateSplit(split);
}

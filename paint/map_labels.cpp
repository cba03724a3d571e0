#include "paint/map_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double HALF_TURN = 3.14159265358979323846;
// The interior point is sought on a grid over the county's box, then on a finer one around
// the best point of the first.
constexpr int INTERIOR_GRID = 10;
constexpr int INTERIOR_REFINE = 5;
// Where the interior point does not hold a county's name, the name is tried on a grid of this
// many places a side over the county's box.
constexpr int COUNTY_GRID = 9;
// A route label follows its line where the line keeps within this part of the label's
// height of the straight chord under it.
constexpr double ROUTE_BEND = 0.5;
// Points of a line closer than this on screen are taken as one while seeking a chord.
constexpr double ROUTE_POINT_STEP = 2.0;
// County names keep off the lit roads, whose lines are marked in cells this many pixels a
// side: a name may come this close to a road, never across it.
constexpr double LIT_CELL = 3.0;

using Quad = std::array<ScreenPoint, 4>;

double cross(ScreenPoint o, ScreenPoint a, ScreenPoint b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double square(double v) {
    return v * v;
}

ScreenBox boundsOf(const Quad& q) {
    ScreenBox b{q[0].x, q[0].y, q[0].x, q[0].y};
    for (ScreenPoint p : q) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Separating axes of two convex quads: the normals of both quads' edges. Touching counts as
// apart.
// Most pairs are far apart: their boxes (boundsOf) already say so, and the same way.
bool quadsOverlap(const Quad& a, const ScreenBox& boxA, const Quad& b, const ScreenBox& boxB) {
    if (boxA.right <= boxB.left || boxB.right <= boxA.left || boxA.bottom <= boxB.top ||
        boxB.bottom <= boxA.top)
        return false;
    for (const Quad* q : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            const ScreenPoint p = (*q)[i], r = (*q)[(i + 1) % 4];
            const double nx = -(r.y - p.y), ny = r.x - p.x;
            double minA = std::numeric_limits<double>::max(), maxA = -minA;
            double minB = minA, maxB = -minA;
            for (ScreenPoint s : a) {
                const double d = s.x * nx + s.y * ny;
                minA = std::min(minA, d);
                maxA = std::max(maxA, d);
            }
            for (ScreenPoint s : b) {
                const double d = s.x * nx + s.y * ny;
                minB = std::min(minB, d);
                maxB = std::max(maxB, d);
            }
            if (maxA <= minB || maxB <= minA)
                return false;
        }
    }
    return true;
}

bool quadsOverlap(const Quad& a, const Quad& b) {
    return quadsOverlap(a, boundsOf(a), b, boundsOf(b));
}

Quad quadOf(const ScreenBox& b) {
    return {{{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}}};
}

// The quad of a text of `size` centred at `c` running at `angle`, grown by `pad`.
Quad labelQuad(ScreenPoint c, double angle, LabelSize size, double pad) {
    const double ux = std::cos(angle), uy = std::sin(angle);
    const double hw = size.width * 0.5 + pad, hh = size.height * 0.5 + pad;
    return {{{c.x - ux * hw + uy * hh, c.y - uy * hw - ux * hh},
             {c.x + ux * hw + uy * hh, c.y + uy * hw - ux * hh},
             {c.x + ux * hw - uy * hh, c.y + uy * hw + ux * hh},
             {c.x - ux * hw - uy * hh, c.y - uy * hw + ux * hh}}};
}

bool insideQuad(const Quad& q, ScreenPoint p) {
    for (size_t i = 0; i < 4; ++i)
        if (cross(q[i], q[(i + 1) % 4], p) < 0.0)
            return false;
    return true;
}

bool segmentsCross(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d) {
    const double d1 = cross(c, d, a), d2 = cross(c, d, b);
    const double d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool segmentTouchesQuad(const Quad& q, ScreenPoint a, ScreenPoint b) {
    if (insideQuad(q, a) || insideQuad(q, b))
        return true;
    for (size_t i = 0; i < 4; ++i)
        if (segmentsCross(a, b, q[i], q[(i + 1) % 4]))
            return true;
    return false;
}

// Whether the disc shares area with the quad: its centre inside, or an edge nearer than its
// radius. Touching counts as apart.
bool discTouchesQuad(const Quad& q, const ScreenDisc& disc) {
    if (insideQuad(q, disc.centre))
        return true;
    const double r2 = disc.radius * disc.radius;
    for (size_t i = 0; i < 4; ++i) {
        const ScreenPoint a = q[i], b = q[(i + 1) % 4];
        const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
        double t =
            length > 0.0 ? ((disc.centre.x - a.x) * dx + (disc.centre.y - a.y) * dy) / length : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - disc.centre.x, ey = a.y + t * dy - disc.centre.y;
        if (ex * ex + ey * ey < r2)
            return true;
    }
    return false;
}

// The rings of county `c` as lines of `countyRings`.
struct RingSpan {
    uint32_t first;
    uint32_t count;
};
RingSpan ringsOf(const StateOutlines& outlines, const MapLines& countyRings, uint32_t c) {
    const CountyOutline& county = outlines.counties[c];
    const uint32_t lines = countyRings.lineCount();
    const uint32_t first = county.firstRing >= outlines.stateRingCount
                               ? county.firstRing - outlines.stateRingCount
                               : lines;
    return {std::min(first, lines), std::min(county.ringCount, lines - std::min(first, lines))};
}

// Even-odd over every ring of the county, as the county's area is defined.
bool insideRings(const MapLines& rings, RingSpan span, double x, double y) {
    bool inside = false;
    for (uint32_t r = span.first; r < span.first + span.count; ++r) {
        const uint32_t begin = rings.lineStart[r], end = rings.lineStart[r + 1];
        for (uint32_t i = begin; i + 1 < end; ++i) {
            const PlanePoint a = rings.points[i], b = rings.points[i + 1];
            if ((a.y > y) != (b.y > y)) {
                const double at = a.x + (y - a.y) * (static_cast<double>(b.x) - a.x) /
                                            (static_cast<double>(b.y) - a.y);
                if (x < at)
                    inside = !inside;
            }
        }
    }
    return inside;
}

// Squared distance from (x, y) to the nearest edge, longitudes squeezed.
double edgeDistanceSquared(const MapLines& rings, RingSpan span, double x, double y,
                           double squeeze) {
    double best = std::numeric_limits<double>::max();
    for (uint32_t r = span.first; r < span.first + span.count; ++r) {
        const uint32_t begin = rings.lineStart[r], end = rings.lineStart[r + 1];
        for (uint32_t i = begin; i + 1 < end; ++i) {
            const double ax = rings.points[i].x * squeeze, ay = rings.points[i].y;
            const double bx = rings.points[i + 1].x * squeeze, by = rings.points[i + 1].y;
            const double px = x * squeeze, py = y;
            const double dx = bx - ax, dy = by - ay, length = dx * dx + dy * dy;
            double t = length > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = ax + t * dx - px, ey = ay + t * dy - py;
            best = std::min(best, ex * ex + ey * ey);
        }
    }
    return best;
}

// Whether a segment of the plane crosses the box [x0, x1] x [y0, y1] (Liang-Barsky).
bool segmentCrossesBox(PlanePoint a, PlanePoint b, double x0, double y0, double x1, double y1) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Whether the box lies wholly inside the county: its centre inside and no edge through it.
bool boxInsideCounty(const MapLines& rings, RingSpan span, double x0, double y0, double x1,
                     double y1) {
    if (!insideRings(rings, span, (x0 + x1) * 0.5, (y0 + y1) * 0.5))
        return false;
    for (uint32_t r = span.first; r < span.first + span.count; ++r) {
        const PlaneBox& box = rings.boxes[r];
        if (box.empty() || box.maxX < x0 || box.minX > x1 || box.maxY < y0 || box.minY > y1)
            continue;
        const uint32_t begin = rings.lineStart[r], end = rings.lineStart[r + 1];
        for (uint32_t i = begin; i + 1 < end; ++i)
            if (segmentCrossesBox(rings.points[i], rings.points[i + 1], x0, y0, x1, y1))
                return false;
    }
    return true;
}

// The labels placed so far and what none may cover.
class Placement {
  public:
    explicit Placement(const MapLabelInputs& in) : in_(in) {
        for (const ScreenBox& b : in.keepClear) {
            blocked_.push_back(quadOf(b));
            blockedBoxes_.push_back(b);
        }
        for (PlanePoint p : in.candidate) candidate_.push_back(planeToScreen(*in.view, p));
        markLitRoads();
    }

    // Whether a county's name of this box would lie across a lit road.
    bool acrossLitRoad(const ScreenBox& b) const {
        if (lit_.empty())
            return false;
        const int x0 = std::max(0, static_cast<int>(b.left / LIT_CELL));
        const int y0 = std::max(0, static_cast<int>(b.top / LIT_CELL));
        const int x1 = std::min(columns_ - 1, static_cast<int>(b.right / LIT_CELL));
        const int y1 = std::min(rows_ - 1, static_cast<int>(b.bottom / LIT_CELL));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (lit_[static_cast<size_t>(y) * columns_ + x])
                    return true;
        return false;
    }

    // Whether a label of `size` may go at `c`, turned by `angle`: inside the view, clear of
    // everything, and of the candidate by the width it is drawn with as well.
    bool free(ScreenPoint c, double angle, LabelSize size) const {
        const Quad q = labelQuad(c, angle, size, in_.padding);
        const ScreenBox b = boundsOf(q);
        if (b.left < 0.0 || b.top < 0.0 || b.right > in_.view->width || b.bottom > in_.view->height)
            return false;
        for (size_t i = 0; i < blocked_.size(); ++i)
            if (quadsOverlap(q, b, blocked_[i], blockedBoxes_[i]))
                return false;
        for (size_t i = 0; i < placed_.size(); ++i)
            if (quadsOverlap(q, b, placed_[i].corners, placedBoxes_[i]))
                return false;
        for (const ScreenDisc& mark : in_.marks)
            if (discTouchesQuad(q, mark))
                return false;
        if (candidate_.empty())
            return true;
        const Quad wide = labelQuad(c, angle, size, in_.padding + in_.candidateHalfWidth);
        const ScreenBox w = boundsOf(wide);
        for (size_t i = 0; i + 1 < candidate_.size(); ++i) {
            const ScreenPoint p = candidate_[i], e = candidate_[i + 1];
            if (std::max(p.x, e.x) < w.left || std::min(p.x, e.x) > w.right ||
                std::max(p.y, e.y) < w.top || std::min(p.y, e.y) > w.bottom)
                continue;
            if (segmentTouchesQuad(wide, p, e))
                return false;
        }
        return !(candidate_.size() == 1 && insideQuad(wide, candidate_[0]));
    }

    void add(const MapLabel& label) {
        placed_.push_back(label);
        placedBoxes_.push_back(boundsOf(label.corners));
    }
    std::vector<MapLabel> take() { return std::move(placed_); }
    const std::vector<MapLabel>& placed() const { return placed_; }

  private:
    // The cells the lit roads' lines run through, walked in steps of half a cell.
    void markLitRoads() {
        const MapView& view = *in_.view;
        if (!in_.sections || in_.routes.empty() || view.width <= 0 || view.height <= 0)
            return;
        columns_ = static_cast<int>(std::ceil(view.width / LIT_CELL)) + 1;
        rows_ = static_cast<int>(std::ceil(view.height / LIT_CELL)) + 1;
        lit_.assign(static_cast<size_t>(columns_) * rows_, 0);
        const PlaneBox visible = visiblePlaneBox(view, 0.0);
        auto mark = [&](ScreenPoint p) {
            if (p.x < 0.0 || p.y < 0.0 || p.x >= columns_ * LIT_CELL || p.y >= rows_ * LIT_CELL)
                return;
            lit_[static_cast<size_t>(p.y / LIT_CELL) * columns_ +
                 static_cast<size_t>(p.x / LIT_CELL)] = 1;
        };
        for (const RouteLabelAsk& route : in_.routes) {
            for (uint32_t line : route.lines) {
                if (line >= in_.sections->lineCount())
                    continue;
                const PlaneBox& box = in_.sections->boxes[line];
                if (box.empty() || box.maxX < visible.minX || box.minX > visible.maxX ||
                    box.maxY < visible.minY || box.minY > visible.maxY)
                    continue;
                const uint32_t begin = in_.sections->lineStart[line];
                const uint32_t end = in_.sections->lineStart[line + 1];
                if (begin == end)
                    continue;
                ScreenPoint last = planeToScreen(view, in_.sections->points[begin]);
                mark(last);
                for (uint32_t i = begin + 1; i < end; ++i) {
                    const ScreenPoint s = planeToScreen(view, in_.sections->points[i]);
                    const bool outside = (s.x < 0.0 && last.x < 0.0) ||
                                         (s.y < 0.0 && last.y < 0.0) ||
                                         (s.x > view.width && last.x > view.width) ||
                                         (s.y > view.height && last.y > view.height);
                    if (!outside) {
                        const double step = std::hypot(s.x - last.x, s.y - last.y);
                        const int parts =
                            static_cast<int>(std::min(std::ceil(step / (LIT_CELL * 0.5)), 1e5));
                        for (int k = 1; k <= parts; ++k)
                            mark({last.x + (s.x - last.x) * k / parts,
                                  last.y + (s.y - last.y) * k / parts});
                    }
                    last = s;
                }
            }
        }
    }

    const MapLabelInputs& in_;
    std::vector<Quad> blocked_;
    std::vector<ScreenBox> blockedBoxes_;  // boundsOf each, beside it
    std::vector<ScreenBox> placedBoxes_;   // the same for the placed labels
    std::vector<ScreenPoint> candidate_;
    std::vector<MapLabel> placed_;
    std::vector<uint8_t> lit_;  // as cells, row by row
    int columns_ = 0;
    int rows_ = 0;
};

// The label's quad as stored: without the padding, which only keeps others away.
MapLabel makeLabel(bool route, uint32_t id, ScreenPoint c, double angle, LabelSize size) {
    return {route, id, c, angle, labelQuad(c, angle, size, 0.0)};
}

void placeRoute(const MapLabelInputs& in, uint32_t ask, Placement& placement,
                std::vector<ScreenPoint>& screen) {
    const RouteLabelAsk& route = in.routes[ask];
    if (!(route.size.width > 0.0))
        return;
    const MapView& view = *in.view;
    const PlaneBox visible = visiblePlaneBox(view, 0.0);
    std::vector<ScreenPoint> mine;  // this name's labels, kept apart by the spacing
    std::vector<double> along;      // the way along the line to each point of `screen`
    const double reach = route.size.width + 2.0 * in.padding;
    const double bend = route.size.height * ROUTE_BEND;
    for (uint32_t line : route.lines) {
        if (line >= in.sections->lineCount() || mine.size() >= in.labelsPerRoute)
            break;
        const PlaneBox& box = in.sections->boxes[line];
        if (box.empty() || box.maxX < visible.minX || box.minX > visible.maxX ||
            box.maxY < visible.minY || box.minY > visible.maxY)
            continue;
        // Every point of the line lies in its box: a box shorter across than the chord holds
        // no two points the chord apart, and most sections of a state seen whole are.
        // (The micro-pixel allows for rounding in the projection.)
        const ScreenPoint low = planeToScreen(view, {box.minX, box.minY});
        const ScreenPoint high = planeToScreen(view, {box.maxX, box.maxY});
        if (std::hypot(high.x - low.x, high.y - low.y) + 1e-6 < reach)
            continue;
        // The line on screen with points at most a quarter of the label apart, so that a
        // long straight step offers a chord anywhere along it.
        screen.clear();
        along.clear();
        const double longestStep = std::max(reach / 4.0, ROUTE_POINT_STEP);
        for (uint32_t i = in.sections->lineStart[line]; i < in.sections->lineStart[line + 1]; ++i) {
            const ScreenPoint s = planeToScreen(view, in.sections->points[i]);
            if (screen.empty()) {
                screen.push_back(s);
                along.push_back(0.0);
                continue;
            }
            const ScreenPoint last = screen.back();
            // Squares compared, so that a root is taken only for a step kept.
            const double stepSquared = square(s.x - last.x) + square(s.y - last.y);
            if (stepSquared < ROUTE_POINT_STEP * ROUTE_POINT_STEP)
                continue;
            const double step = std::sqrt(stepSquared);
            const int parts = static_cast<int>(std::min(std::ceil(step / longestStep), 4096.0));
            const double partX = (s.x - last.x) / parts, partY = (s.y - last.y) / parts;
            for (int k = 1; k < parts; ++k)
                screen.push_back({last.x + partX * k, last.y + partY * k});
            screen.push_back(s);
            for (int k = 1; k <= parts; ++k) along.push_back(along.back() + step / parts);
        }
        // No point is farther from another than the way along the line between them: the
        // search for the chord's end starts where the way first reaches the chord's length
        // (less a little for rounding), on from the last such start.
        const double shortOfReach = reach * (1.0 - 1e-9);
        size_t reached = 0;
        for (size_t i = 0; i + 1 < screen.size() && mine.size() < in.labelsPerRoute; ++i) {
            // The first point far enough along for the label's chord.
            reached = std::max(reached, i + 1);
            while (reached < screen.size() && along[reached] - along[i] < shortOfReach) ++reached;
            size_t j = reached;
            while (j < screen.size() &&
                   square(screen[j].x - screen[i].x) + square(screen[j].y - screen[i].y) <
                       reach * reach)
                ++j;
            if (j >= screen.size())
                break;
            const ScreenPoint a = screen[i], b = screen[j];
            const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
            // The spacing first: it reads at most a few labels, the bend every point between.
            const ScreenPoint centre = {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
            bool spaced = true;
            for (ScreenPoint m : mine)
                spaced = spaced && square(m.x - centre.x) + square(m.y - centre.y) >=
                                       in.routeSpacing * in.routeSpacing;
            if (!spaced)
                continue;
            // Each point at most `bend` from the chord: |cross| / length, without the division.
            const double most = bend * length;
            bool straight = true;
            for (size_t k = i + 1; k < j && straight; ++k)
                straight = std::fabs(cross(a, b, screen[k])) <= most;
            if (!straight)
                continue;
            double angle = std::atan2(dy, dx);
            if (angle > HALF_TURN / 2)
                angle -= HALF_TURN;
            else if (angle <= -HALF_TURN / 2)
                angle += HALF_TURN;
            if (!placement.free(centre, angle, route.size))
                continue;
            placement.add(makeLabel(true, ask, centre, angle, route.size));
            mine.push_back(centre);
            i = j - 1;  // the next chord starts where this one ended
        }
    }
}

// The county's name centred at the interior point where it fits there, else at the nearest
// point of a grid over the county's box where it fits whole and clear.
void placeCounty(const MapLabelInputs& in, uint32_t c, Placement& placement,
                 std::vector<PlanePoint>& tries) {
    const LabelSize size = in.countySizes[c];
    if (!(size.width > 0.0) || c >= in.countyPoints.size())
        return;
    const MapView& view = *in.view;
    const RingSpan span = ringsOf(*in.outlines, *in.countyRings, c);
    PlaneBox box;
    for (uint32_t r = span.first; r < span.first + span.count; ++r)
        includeBox(box, in.countyRings->boxes[r]);
    if (box.empty())
        return;
    // The text's half size in the plane, where the county's edges are.
    const double halfX = size.width * 0.5 / (view.pixelsPerDegree * view.squeeze * 1e-6);
    const double halfY = size.height * 0.5 / (view.pixelsPerDegree * 1e-6);
    const double spanX = static_cast<double>(box.maxX) - box.minX;
    const double spanY = static_cast<double>(box.maxY) - box.minY;
    if (2.0 * halfX > spanX || 2.0 * halfY > spanY)
        return;
    const PlanePoint inner = in.countyPoints[c];
    tries.assign(1, inner);
    for (int gy = 0; gy < COUNTY_GRID; ++gy) {
        for (int gx = 0; gx < COUNTY_GRID; ++gx) {
            const double x = box.minX + halfX + (spanX - 2.0 * halfX) * gx / (COUNTY_GRID - 1);
            const double y = box.minY + halfY + (spanY - 2.0 * halfY) * gy / (COUNTY_GRID - 1);
            tries.push_back(
                {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))});
        }
    }
    auto distance = [&](PlanePoint p) {
        const double dx = (static_cast<double>(p.x) - inner.x) * view.squeeze;
        const double dy = static_cast<double>(p.y) - inner.y;
        return dx * dx + dy * dy;
    };
    std::stable_sort(tries.begin() + 1, tries.end(),
                     [&](PlanePoint a, PlanePoint b) { return distance(a) < distance(b); });
    for (PlanePoint p : tries) {
        const ScreenPoint centre = planeToScreen(view, p);
        if (!placement.free(centre, 0.0, size) ||
            placement.acrossLitRoad(boundsOf(labelQuad(centre, 0.0, size, 0.0))))
            continue;
        if (!boxInsideCounty(*in.countyRings, span, p.x - halfX, p.y - halfY, p.x + halfX,
                             p.y + halfY))
            continue;
        placement.add(makeLabel(false, c, centre, 0.0, size));
        return;
    }
}

}  // namespace

WideString routeLabelText(const WideString& sectionName) {
    WideString text = sectionName;
    struct Shortening {
        const char16_t* from;
        const char16_t* to;
    };
    for (const Shortening& s : {Shortening{u"I- ", u"I-"}, Shortening{u"US Hwy ", u"US "}}) {
        const WideString from(s.from);
        for (size_t at = text.find(from); at != WideString::npos; at = text.find(from, at))
            text.replace(at, from.size(), s.to);
    }
    return text;
}

std::vector<PlanePoint> countyLabelPoints(const StateOutlines& outlines,
                                          const MapLines& countyRings, double squeeze) {
    std::vector<PlanePoint> points;
    points.reserve(outlines.counties.size());
    for (uint32_t c = 0; c < outlines.counties.size(); ++c) {
        const RingSpan span = ringsOf(outlines, countyRings, c);
        PlaneBox box;
        for (uint32_t r = span.first; r < span.first + span.count; ++r)
            includeBox(box, countyRings.boxes[r]);
        if (box.empty()) {
            points.push_back({0, 0});
            continue;
        }
        double bestX = countyRings.points[countyRings.lineStart[span.first]].x;
        double bestY = countyRings.points[countyRings.lineStart[span.first]].y;
        double bestDistance = -1.0;
        auto tryGrid = [&](double x0, double y0, double stepX, double stepY, int n) {
            for (int gy = 0; gy < n; ++gy) {
                for (int gx = 0; gx < n; ++gx) {
                    const double x = x0 + (gx + 0.5) * stepX, y = y0 + (gy + 0.5) * stepY;
                    if (!insideRings(countyRings, span, x, y))
                        continue;
                    const double d = edgeDistanceSquared(countyRings, span, x, y, squeeze);
                    if (d > bestDistance) {
                        bestDistance = d;
                        bestX = x;
                        bestY = y;
                    }
                }
            }
        };
        const double stepX = (static_cast<double>(box.maxX) - box.minX) / INTERIOR_GRID;
        const double stepY = (static_cast<double>(box.maxY) - box.minY) / INTERIOR_GRID;
        tryGrid(box.minX, box.minY, stepX, stepY, INTERIOR_GRID);
        if (bestDistance >= 0.0) {
            const double fineX = 2.0 * stepX / INTERIOR_REFINE,
                         fineY = 2.0 * stepY / INTERIOR_REFINE;
            tryGrid(bestX - stepX, bestY - stepY, fineX, fineY, INTERIOR_REFINE);
        }
        points.push_back(
            {static_cast<int32_t>(std::lround(bestX)), static_cast<int32_t>(std::lround(bestY))});
    }
    return points;
}

std::vector<MapLabel> placeMapLabels(const MapLabelInputs& in) {
    if (!in.view)
        return {};
    Placement placement(in);
    if (in.sections) {
        std::vector<ScreenPoint> screen;
        for (uint32_t ask = 0; ask < in.routes.size(); ++ask)
            placeRoute(in, ask, placement, screen);
    }
    if (in.outlines && in.countyRings) {
        const auto counties =
            static_cast<uint32_t>(std::min(in.outlines->counties.size(), in.countySizes.size()));
        std::vector<PlanePoint> tries;
        for (uint32_t c = 0; c < counties; ++c) placeCounty(in, c, placement, tries);
    }
    return placement.take();
}

bool labelsOverlap(const MapLabel& a, const MapLabel& b) {
    return quadsOverlap(a.corners, b.corners);
}

/*
 * Builds a small made-up state and road lines in memory, has placeMapLabels name them in a view of
 * known scale, and measures the labels that come back. Fixture holds the state, its county rings,
 * the points the county names start from and the view, and lends them to the placer through
 * inputs(); each test then adds what it needs, such as lit roads, a legend, marks or a candidate.
 * The checks are geometric, on the labels' corners, centres and angles in window pixels, so they
 * do not depend on the order in which names are placed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "paint/map_labels.h"

namespace {

constexpr int32_t D = 1'000'000;  // a degree in microdegrees

// Adds a closed ring of five points, the last repeating the first. The ring is pushed before its
// points because it records where they will start, which is the number of points so far.
void addBox(StateOutlines& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    s.rings.push_back({static_cast<uint32_t>(s.points.size()), 5});
    s.points.insert(s.points.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// Ties the county to the ring added last, so it has to be called straight after that ring and
// before another. Codes run 8001, 8003, 8005 and so on.
void addCounty(StateOutlines& s, const char16_t* name) {
    s.counties.push_back({static_cast<int32_t>(8001 + 2 * s.counties.size()), name,
                          static_cast<uint32_t>(s.rings.size()) - 1, 1});
}

// A state on the equator (no squeeze to speak of), [0,4]x[0,2] degrees: a big county
// [0,2]x[0,2], a narrow one [2,2.1]x[0,2], an L-shaped one whose box's middle lies outside it
// and a square [3,4]x[1,2].
StateOutlines fixtureOutlines() {
    // The state's own ring has to come first: stateRingCount says how many leading rings are the
    // state's, and the county rings follow from index 1. The order of the counties gives the
    // indices the tests use: Big 0, Narrow 1, Ell 2, Square 3.
    StateOutlines s;
    s.fipsCode = 8;
    addBox(s, 0, 0, 4 * D, 2 * D);
    s.stateRingCount = 1;
    addBox(s, 0, 0, 2 * D, 2 * D);
    addCounty(s, u"Big");
    addBox(s, 2 * D, 0, 2 * D + D / 10, 2 * D);
    addCounty(s, u"Narrow");
    // The L: [2.1,4]x[0,1] and [2.1,3]x[1,2], one ring.
    s.rings.push_back({static_cast<uint32_t>(s.points.size()), 7});
    s.points.insert(s.points.end(), {{2 * D + D / 10, 0},
                                     {4 * D, 0},
                                     {4 * D, D},
                                     {3 * D, D},
                                     {3 * D, 2 * D},
                                     {2 * D + D / 10, 2 * D},
                                     {2 * D + D / 10, 0}});
    addCounty(s, u"Ell");
    addBox(s, 3 * D, D, 4 * D, 2 * D);
    addCounty(s, u"Square");
    return s;
}

struct Fixture {
    StateOutlines outlines = fixtureOutlines();
    MapLines countyRings;
    std::vector<PlanePoint> points;
    MapView view;
    // The state is 4 by 2 degrees and the margin is 0, so a window twice as wide as high is filled
    // exactly and has width / 4 pixels to a degree: 400 wide gives 100, 100 gives 25.
    Fixture(int32_t width, int32_t height) {
        const auto rings = static_cast<uint32_t>(outlines.rings.size());
        countyRings = ringLines(outlines, 1, rings - 1, {});
        points = countyLabelPoints(outlines, countyRings, 1.0);
        PlaneBox box{0, 0, 4 * D, 2 * D};
        view = fitMapView({}, box, width, height, 0.0);
    }
    // The result points into this fixture and at the caller's sizes, so both must outlive it.
    // Sizes are matched to counties by index, hence the vectors of four in the tests.
    MapLabelInputs inputs(std::span<const LabelSize> sizes) const {
        MapLabelInputs in;
        in.view = &view;
        in.outlines = &outlines;
        in.countyRings = &countyRings;
        in.countyPoints = points;
        in.countySizes = sizes;
        return in;
    }
};

bool labelled(const std::vector<MapLabel>& labels, uint32_t county) {
    // Road labels carry ids as well, so the kind is checked first; otherwise a road with id 0
    // would pass for the county Big.
    for (const MapLabel& l : labels)
        if (!l.route && l.id == county)
            return true;
    return false;
}

TEST(MapLabels, NamesACountyOnlyWhereItsNameFitsInsideIt) {
    constexpr uint32_t BIG = 0, NARROW = 1, ELL = 2, SQUARE = 3;
    struct Case {
        const char* what;
        int32_t width;  // of the window showing the whole state; 2:1
        LabelSize size;
        std::vector<uint32_t> named, unnamed;
    };
    const Case cases[] = {
        // 100 pixels a degree: the narrow county is 10 pixels wide.
        {"a short name", 400, {40, 12}, {BIG, ELL, SQUARE}, {NARROW}},
        // The square is 100 pixels wide; the L's widest part is 190.
        {"a long name", 400, {120, 12}, {BIG, ELL}, {NARROW, SQUARE}},
        // At 25 pixels a degree nothing is 120 pixels wide.
        {"zoomed out", 100, {120, 12}, {}, {BIG, NARROW, ELL, SQUARE}},
        // At 1000 pixels a degree even the narrow county (100 pixels) holds a short name.
        {"zoomed in", 4000, {40, 12}, {BIG, NARROW, ELL, SQUARE}, {}},
    };
    for (const Case& c : cases) {
        // The height is half the width to keep the state's 2:1 shape; any other shape would change
        // the pixels a degree that the cases are worked out from.
        const Fixture f(c.width, c.width / 2);
        const std::vector<LabelSize> sizes(4, c.size);
        const std::vector<MapLabel> labels = placeMapLabels(f.inputs(sizes));
        for (uint32_t county : c.named)
            EXPECT_TRUE(labelled(labels, county)) << c.what << " " << county;
        for (uint32_t county : c.unnamed)
            EXPECT_FALSE(labelled(labels, county)) << c.what << " " << county;
    }
}

TEST(MapLabels, PutsACountysNameInsideItWhereItsBoxsMiddleIsNot) {
    const Fixture f(400, 200);
    // The L's box is [2.1,4]x[0,2]; its middle (3.05, 1) lies on its inner corner's edge.
    const PlanePoint p = f.points[2];
    // The L is tested as two rectangles, split at latitude 1. A point exactly on the split counts
    // as the upper arm, which ends at longitude 3, so the box's middle at 3.05 fails both.
    const bool inLowerArm = p.y < D && p.x > 2 * D + D / 10;
    const bool inUpperArm = p.y >= D && p.x > 2 * D + D / 10 && p.x < 3 * D;
    EXPECT_TRUE(inLowerArm || inUpperArm) << p.x << ", " << p.y;
}

// Whether two labels' boxes share any area, seen from their corners and edges.
bool shareArea(const MapLabel& a, const MapLabel& b) {
    // The cross product is positive for a point on the inner side of an edge when the corners run
    // top left, top right, bottom right, bottom left with y down. Run the other way round, no
    // point would count as inside. A point on an edge gives 0 and is outside, so boxes that merely
    // touch share nothing.
    auto inside = [](const std::array<ScreenPoint, 4>& q, ScreenPoint p) {
        for (size_t i = 0; i < 4; ++i) {
            const ScreenPoint s = q[i], e = q[(i + 1) % 4];
            if ((e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x) <= 0.0)
                return false;
        }
        return true;
    };
    for (ScreenPoint p : a.corners)
        if (inside(b.corners, p))
            return true;
    for (ScreenPoint p : b.corners)
        if (inside(a.corners, p))
            return true;
    // Two boxes can overlap with no corner of either inside the other: a 40x12 and a 12x40 box on
    // one centre form a cross, and two equal boxes have their corners on each other's edges. The
    // centre, taken halfway between opposite corners, catches both.
    const ScreenPoint ca = {(a.corners[0].x + a.corners[2].x) / 2,
                            (a.corners[0].y + a.corners[2].y) / 2};
    return inside(b.corners, ca);
}

TEST(MapLabels, NoLabelOverlapsAnotherTheLegendOrTheCandidate) {
    // Roads criss-crossing the state, every one lit under one of three names, and a candidate
    // running across the middle.
    MapLines sections;
    // lineStart holds one entry more than there are lines: line n runs from lineStart[n] up to
    // lineStart[n + 1]. The leading 0 opens the first line and addLine closes each one with the
    // new point count.
    sections.lineStart.push_back(0);
    auto addLine = [&](std::initializer_list<PlanePoint> points) {
        PlaneBox box;
        for (PlanePoint p : points) {
            sections.points.push_back(p);
            includePoint(box, p);
        }
        sections.lineStart.push_back(static_cast<uint32_t>(sections.points.size()));
        sections.boxes.push_back(box);
        includeBox(sections.bounds, box);
    };
    std::vector<RouteLabelAsk> asks(3);
    // Each round adds an even line from the west edge to the east and an odd one running north, so
    // the numbers given to the asks, 2 * i and 2 * i + 1, must match this order. The two offsets
    // into the asks spread the 24 lines evenly, eight to a name.
    for (int i = 0; i < 12; ++i) {
        const int32_t y = i * D / 6;
        addLine({{0, y}, {4 * D, 2 * D - y}});
        asks[static_cast<size_t>(i % 3)].lines.push_back(static_cast<uint32_t>(2 * i));
        addLine({{i * D / 3, 0}, {i * D / 3 + D / 2, 2 * D}});
        asks[static_cast<size_t>((i + 1) % 3)].lines.push_back(static_cast<uint32_t>(2 * i + 1));
    }
    // The names are 40, 50 and 60 pixels wide.
    for (size_t a = 0; a < asks.size(); ++a) asks[a].size = {40.0 + 10.0 * a, 12};
    const std::vector<PlanePoint> candidate = {{0, D}, {4 * D, D + D / 10}};
    // These are 100, 200 and 400 pixels a degree. The legend and the names keep their pixel size,
    // so the crowding eases as the map grows.
    for (int32_t width : {400, 800, 1600}) {
        const Fixture f(width, width / 2);
        const std::vector<LabelSize> sizes(4, {36, 12});
        const ScreenBox legend = {0, 0, 120.0, 60.0};
        MapLabelInputs in = f.inputs(sizes);
        in.sections = &sections;
        in.routes = asks;
        in.keepClear = std::span<const ScreenBox>(&legend, 1);
        in.candidate = candidate;
        in.routeSpacing = 100.0;
        const std::vector<MapLabel> labels = placeMapLabels(in);
        const std::string what = "width " + std::to_string(width);
        int routes = 0;
        for (size_t i = 0; i < labels.size(); ++i) {
            routes += labels[i].route ? 1 : 0;
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(shareArea(labels[i], labels[j])) << what << ": " << i << ", " << j;
            // The legend is dressed up as a label so that shareArea can test it too; its corners
            // have to follow the same order as a label's.
            MapLabel legendLabel;
            legendLabel.corners = {{{legend.left, legend.top},
                                    {legend.right, legend.top},
                                    {legend.right, legend.bottom},
                                    {legend.left, legend.bottom}}};
            EXPECT_FALSE(shareArea(labels[i], legendLabel)) << what << ": " << i;
            // The candidate's line runs at y = view of latitude 1..1.1; no label straddles it.
            const ScreenPoint a = planeToScreen(f.view, candidate[0]);
            const ScreenPoint b = planeToScreen(f.view, candidate[1]);
            bool above = false, below = false;
            for (ScreenPoint p : labels[i].corners) {
                // The height of the candidate's line at this corner's x. The line slopes, from
                // latitude 1 to 1.1, so one y for the whole label would not do.
                const double lineY = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
                (p.y < lineY ? above : below) = true;
            }
            EXPECT_FALSE(above && below) << what << ": " << i;
        }
        // Crowded as it is, the map still names roads: the checks above would hold for none.
        EXPECT_GT(routes, 0) << what;
    }
}

// How far `p` lies outside the label's box: measured in the label's own frame, turned back
// by its angle, so that a turned label is measured as the rectangle it is.
double distanceOutside(const MapLabel& label, ScreenPoint p) {
    // The offset from the centre is split into a part along the text and a part across it, and
    // each is cut by half the box. With a 36x12 label, a point 21 along and 10 across is 3 and 4
    // outside, so 5 away. A point inside gives 0. Past a corner the distance is the straight one,
    // which is what a round mark's radius has to be compared with.
    const ScreenPoint c = label.centre;
    const double ux = std::cos(label.angle), uy = std::sin(label.angle);
    const double along = (p.x - c.x) * ux + (p.y - c.y) * uy;
    const double across = -(p.x - c.x) * uy + (p.y - c.y) * ux;
    const auto& q = label.corners;
    const double halfWidth = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y) / 2;
    const double halfHeight = std::hypot(q[3].x - q[0].x, q[3].y - q[0].y) / 2;
    const double dx = std::max(std::fabs(along) - halfWidth, 0.0);
    const double dy = std::max(std::fabs(across) - halfHeight, 0.0);
    return std::hypot(dx, dy);
}

TEST(MapLabels, LeavesTheCandidatesMarksAndDrawnWidthUncovered) {
    constexpr uint32_t BIG = 0;
    const Fixture f(400, 200);  // 100 pixels a degree
    const ScreenPoint big = planeToScreen(f.view, f.points[BIG]);
    const LabelSize size = {36, 12};
    constexpr double PADDING = 2;
    // A road across the state's north (latitude 1.8), lit under one name.
    MapLines sections;
    sections.lineStart = {0, 2};
    sections.points = {{0, 18 * D / 10}, {4 * D, 18 * D / 10}};
    sections.boxes = {PlaneBox{0, 18 * D / 10, 4 * D, 18 * D / 10}};
    const RouteLabelAsk ask = {{50, 12}, {0}};
    const double roadY = planeToScreen(f.view, sections.points[0]).y;
    // A candidate running east-west just below where Big's name goes by itself: its points
    // clear the name's padding by a pixel.
    const double candidateY = big.y + size.height / 2 + PADDING + 1;
    const PlaneBox shown = visiblePlaneBox(f.view, 0.0);
    // Turns a window y back into a latitude, the reverse of planeToScreen: y = 0 is the top edge,
    // and at this scale a pixel is 10,000 microdegrees, so rounding to a whole one moves the line
    // by far less than a pixel.
    const auto latitudeAt = [&](double y) {
        return static_cast<int32_t>(std::lround(shown.maxY - y / f.view.pixelsPerDegree * 1e6));
    };
    const std::vector<PlanePoint> candidate = {{0, latitudeAt(candidateY)},
                                               {2 * D, latitudeAt(candidateY)}};
    struct Case {
        const char* what;
        std::vector<ScreenDisc> marks;
        bool withCandidate;
        double candidateHalfWidth;
        // Where the name is expected to be dropped, the second flag is not looked at, as there is
        // no label to measure.
        bool bigNamed, bigAtItsPoint;
    };
    // The ring's disc reaches 150 pixels from the middle of Big, whose corners are about 141 away,
    // so no place is left in the county. In the last case the candidate's upper edge is 9 - 3 = 6
    // pixels below the name's centre, right at the name's bottom, which leaves nothing for the 2
    // pixels of padding.
    const Case cases[] = {
        {"nothing in the way", {}, false, 0, true, true},
        {"an end marker where the name would go", {{big, 7}}, false, 0, true, false},
        {"a marker beside the name, a pixel clear of its padding",
         {{{big.x + size.width / 2 + PADDING + 1 + 5, big.y}, 5}},
         false,
         0,
         true,
         true},
        {"a ring round the whole county", {{{100, 100}, 150}}, false, 0, false, false},
        // Where the road's first two names go by themselves (about x = 33 and 140).
        {"a stretch's ends on the lit road",
         {{{35, roadY}, 6}, {{140, roadY}, 6}},
         false,
         0,
         true,
         true},
        {"the candidate's points clear of the name", {}, true, 0, true, true},
        {"the candidate drawn wider than the gap", {}, true, 3, true, false},
    };
    for (const Case& c : cases) {
        const std::vector<LabelSize> sizes(4, size);
        MapLabelInputs in = f.inputs(sizes);
        in.sections = &sections;
        in.routes = std::span<const RouteLabelAsk>(&ask, 1);
        in.padding = PADDING;
        in.routeSpacing = 100;
        in.marks = c.marks;
        if (c.withCandidate)
            in.candidate = candidate;
        in.candidateHalfWidth = c.candidateHalfWidth;
        const std::vector<MapLabel> labels = placeMapLabels(in);
        bool road = false;
        for (const MapLabel& label : labels) {
            road = road || label.route;
            for (const ScreenDisc& mark : c.marks)
                EXPECT_GE(distanceOutside(label, mark.centre), mark.radius)
                    << c.what << ": label " << label.id << (label.route ? " (road)" : "");
            if (c.withCandidate && !label.route && label.id == BIG) {
                // Corner 3 is the bottom left one. The difference is positive only with the name
                // above the candidate, so a name that moved has to stay on that side and clear the
                // drawn half width.
                EXPECT_GE(candidateY - label.corners[3].y, c.candidateHalfWidth) << c.what;
            }
        }
        // Marks on the road's first two places must push its name elsewhere along the 400 pixels,
        // not remove it.
        EXPECT_TRUE(road) << c.what << ": the road is still named";
        EXPECT_EQ(labelled(labels, BIG), c.bigNamed) << c.what;
        for (const MapLabel& label : labels) {
            if (!label.route && label.id == BIG) {
                // Half a pixel of slack for rounding; any real move is larger.
                EXPECT_EQ(std::hypot(label.centre.x - big.x, label.centre.y - big.y) < 0.5,
                          c.bigAtItsPoint)
                    << c.what << ": at " << label.centre.x << ", " << label.centre.y;
            }
        }
    }
}

TEST(MapLabels, CountyNamesKeepOffTheLitRoads) {
    constexpr uint32_t BIG = 0;
    const Fixture f(400, 200);  // 100 pixels a degree
    const ScreenPoint big = planeToScreen(f.view, f.points[BIG]);
    const LabelSize size = {36, 12};
    const PlaneBox shown = visiblePlaneBox(f.view, 0.0);
    // These two take window pixels back to the plane, so that a road can be laid through a point
    // known only on screen. Both divide by pixelsPerDegree alone and leave out the squeeze, which
    // works because the state lies on the equator.
    const auto planeX = [&](double x) {
        return static_cast<int32_t>(std::lround(shown.minX + x / f.view.pixelsPerDegree * 1e6));
    };
    const auto planeY = [&](double y) {
        return static_cast<int32_t>(std::lround(shown.maxY - y / f.view.pixelsPerDegree * 1e6));
    };
    struct Case {
        const char* what;
        ScreenPoint from, to;  // the lit road
    };
    // Each road runs through where Big's name goes by itself.
    const Case cases[] = {
        {"north-south", {big.x, 0}, {big.x, 200}},
        {"east-west", {0, big.y}, {400, big.y}},
        {"across, steeply", {big.x - 30, 0}, {big.x + 30, 200}},
    };
    for (const Case& c : cases) {
        MapLines sections;
        sections.lineStart = {0, 2};
        sections.points = {{planeX(c.from.x), planeY(c.from.y)}, {planeX(c.to.x), planeY(c.to.y)}};
        PlaneBox box;
        for (PlanePoint p : sections.points) includePoint(box, p);
        sections.boxes = {box};
        const RouteLabelAsk ask = {{50, 12}, {0}};
        const std::vector<LabelSize> sizes(4, size);
        MapLabelInputs in = f.inputs(sizes);
        in.sections = &sections;
        in.routes = std::span<const RouteLabelAsk>(&ask, 1);
        const std::vector<MapLabel> labels = placeMapLabels(in);
        // Without this a placer that dropped the name would pass, as the loop below would find no
        // county label at fault.
        EXPECT_TRUE(labelled(labels, BIG)) << c.what << ": named beside the road";
        const ScreenPoint a = planeToScreen(f.view, sections.points[0]);
        const ScreenPoint b = planeToScreen(f.view, sections.points[1]);
        for (const MapLabel& label : labels) {
            if (label.route)
                continue;
            // The road's points along it, a pixel apart, none inside the name's box.
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            for (double t = 0; t <= length; t += 1.0) {
                const ScreenPoint p = {a.x + (b.x - a.x) * t / length,
                                       a.y + (b.y - a.y) * t / length};
                // The distance is 0 on the box's edge as well as inside, so a road that just
                // touches a name fails too.
                ASSERT_GT(distanceOutside(label, p), 0.0)
                    << c.what << ": county " << label.id << " at " << label.centre.x << ", "
                    << label.centre.y;
            }
        }
    }
}

TEST(MapLabels, RunsARouteNameAlongItsLineWhereTheLineIsLongEnough) {
    struct Case {
        const char* what;
        PlanePoint from, to;
        bool labelled;
        double angleDegrees;  // y down: a line rising to the right is negative
    };
    // At 100 pixels a degree the last line is 20 pixels long and its name 50. The third case is
    // the second with its ends swapped: followed as drawn its angle would be 135 degrees and the
    // name upside down, so it is expected at -45 again.
    const Case cases[] = {
        {"east-west", {0, D / 2}, {4 * D, D / 2}, true, 0.0},
        {"rising to the right", {0, 0}, {2 * D, 2 * D}, true, -45.0},
        {"drawn right to left, read left to right", {2 * D, 2 * D}, {0, 0}, true, -45.0},
        {"north-south", {D, 0}, {D, 2 * D}, true, 90.0},
        {"shorter than its name", {D, D}, {D + D / 5, D}, false, 0.0},
    };
    for (const Case& c : cases) {
        MapLines sections;
        sections.lineStart = {0};
        PlaneBox box;
        for (PlanePoint p : {c.from, c.to}) {
            sections.points.push_back(p);
            includePoint(box, p);
        }
        sections.lineStart.push_back(2);
        sections.boxes.push_back(box);
        const RouteLabelAsk ask = {{50, 12}, {0}};
        MapView view = fitMapView({}, PlaneBox{0, 0, 4 * D, 2 * D}, 400, 200, 0.0);
        // No outlines or county points are given, so the labels that come back can only be the
        // road's and labels[0] is its name.
        MapLabelInputs in;
        in.view = &view;
        in.sections = &sections;
        in.routes = std::span<const RouteLabelAsk>(&ask, 1);
        const std::vector<MapLabel> labels = placeMapLabels(in);
        ASSERT_EQ(!labels.empty(), c.labelled) << c.what;
        if (labels.empty())
            continue;
        const double degrees = labels[0].angle * 180.0 / 3.14159265358979323846;
        // A name on a vertical line may read upwards or downwards, so -90 is taken as 90 before
        // comparing.
        EXPECT_NEAR(std::fabs(degrees) == 90.0 ? 90.0 : degrees, c.angleDegrees, 1.0) << c.what;
    }
}

TEST(MapLabels, ShortensRouteNamesAsTheyAreSignposted) {
    struct Case {
        const char16_t* name;
        const char16_t* label;
    };
    // The space after the hyphen goes, and so does Hwy after US, with or without a direction in
    // front. Dropping Hwy everywhere would be wrong: the last two names would become State 10 and
    // plain Dalton.
    const Case cases[] = {{u"I- 70", u"I-70"},
                          {u"US Hwy 50", u"US 50"},
                          {u"E US Hwy 50", u"E US 50"},
                          {u"State Hwy 10", u"State Hwy 10"},
                          {u"Dalton Hwy", u"Dalton Hwy"}};
    for (const Case& c : cases) EXPECT_EQ(routeLabelText(c.name), WideString(c.label));
}

}  // namespace

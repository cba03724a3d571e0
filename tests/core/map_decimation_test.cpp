#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "paint/map_decimation.h"

namespace {

MapLines linesOf(const std::vector<std::vector<PlanePoint>>& lines) {
    MapLines out;
    out.lineStart.push_back(0);
    for (const auto& line : lines) {
        PlaneBox box;
        for (PlanePoint p : line) {
            out.points.push_back(p);
            includePoint(box, p);
        }
        out.lineStart.push_back(static_cast<uint32_t>(out.points.size()));
        out.boxes.push_back(box);
        includeBox(out.bounds, box);
    }
    return out;
}

// A view of 1000 x 800 pixels with (0, 0) of the plane at the centre and `pixelsPerDegree`.
MapView viewAt(double pixelsPerDegree) {
    MapView view;
    view.width = 1000;
    view.height = 800;
    view.pixelsPerDegree = pixelsPerDegree;
    view.squeeze = 0.75;
    return view;
}

struct Runs {
    std::vector<std::vector<DevicePoint>> runs;
};

Runs runsOf(const MapPolylines& out) {
    Runs r;
    size_t at = 0;
    for (uint32_t n : out.runLengths) {
        r.runs.emplace_back(out.points.begin() + static_cast<ptrdiff_t>(at),
                            out.points.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
    }
    EXPECT_EQ(at, out.points.size());
    return r;
}

Runs decimated(const MapLines& lines, uint32_t line, const MapView& view) {
    MapPolylines out;
    const uint32_t which[] = {line};
    decimateLines(lines, which, view, out);
    return runsOf(out);
}

double distance(ScreenPoint a, DevicePoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Checks the promises for one line wholly in view: one run, from the first point's pixel to
// the last's, every drawn point a point of the line within a pixel of where it is (in order),
// and every point of the line on a drawn point's pixel or next to it.
void expectFaithful(const std::vector<PlanePoint>& line, const Runs& r, const MapView& view,
                    const char* what) {
    ASSERT_EQ(r.runs.size(), 1u) << what;
    const std::vector<DevicePoint>& run = r.runs[0];
    ASSERT_GE(run.size(), 2u) << what;
    const ScreenPoint first = planeToScreen(view, line.front());
    const ScreenPoint last = planeToScreen(view, line.back());
    EXPECT_EQ(run.front().x, std::lround(first.x)) << what;
    EXPECT_EQ(run.front().y, std::lround(first.y)) << what;
    EXPECT_EQ(run.back().x, std::lround(last.x)) << what;
    EXPECT_EQ(run.back().y, std::lround(last.y)) << what;
    size_t next = 0;  // drawn points are matched to line points in order
    for (size_t d = 0; d + 1 < run.size(); ++d) {
        while (next < line.size() && distance(planeToScreen(view, line[next]), run[d]) > 0.7072)
            ++next;
        ASSERT_LT(next, line.size()) << what << ": drawn point " << d << " is no point of the line";
        ++next;
    }
    for (size_t i = 0; i < line.size(); ++i) {
        const ScreenPoint s = planeToScreen(view, line[i]);
        const long x = std::lround(s.x), y = std::lround(s.y);
        long nearest = LONG_MAX;  // in pixels, across or down, whichever is more
        for (const DevicePoint& p : run)
            nearest = std::min(nearest, std::max(std::labs(p.x - x), std::labs(p.y - y)));
        EXPECT_LE(nearest, 1) << what << ": point " << i << " left out too far";
    }
}

std::vector<PlanePoint> randomWalk(std::mt19937& random, size_t n, int32_t step) {
    std::uniform_int_distribution<int32_t> d(-step, step);
    std::vector<PlanePoint> line{{0, 0}};
    for (size_t i = 1; i < n; ++i)
        line.push_back({line.back().x + d(random), line.back().y + d(random)});
    return line;
}

TEST(MapDecimation, KeepsEachLineFaithfulAtEveryZoom) {
    std::mt19937 random(20);
    struct Case {
        const char* what;
        size_t points;
        int32_t step;  // microdegrees
        double pixelsPerDegree;
    };
    const Case cases[] = {
        {"dense, many points a pixel", 5000, 300, 200.0},
        {"sparse, every point its own pixel", 500, 20000, 200.0},
        {"about a pixel apart", 2000, 5000, 200.0},
        {"zoomed far in", 300, 50, 90000.0},
    };
    for (const Case& c : cases) {
        const std::vector<PlanePoint> line = randomWalk(random, c.points, c.step);
        const MapLines lines = linesOf({line});
        const MapView view = viewAt(c.pixelsPerDegree);
        ASSERT_FALSE(boxOutsideView(view, lines.boxes[0])) << c.what;
        expectFaithful(line, decimated(lines, 0, view), view, c.what);
    }
}

TEST(MapDecimation, DrawsALineOnOnePixelAsThatPixelTwice) {
    std::vector<PlanePoint> line;
    for (int i = 0; i < 10000; ++i) line.push_back({i % 7, -(i % 5)});
    const Runs r = decimated(linesOf({line}), 0, viewAt(10.0));
    ASSERT_EQ(r.runs.size(), 1u);
    ASSERT_EQ(r.runs[0].size(), 2u);
    EXPECT_EQ(r.runs[0][0].x, 500);
    EXPECT_EQ(r.runs[0][0].y, 400);
    EXPECT_EQ(r.runs[0][1].x, 500);
}

TEST(MapDecimation, DrawsFarFewerPointsThanALineHasWhenZoomedOut) {
    std::mt19937 random(7);
    const std::vector<PlanePoint> line = randomWalk(random, 20000, 200);
    const Runs r = decimated(linesOf({line}), 0, viewAt(100.0));
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_LT(r.runs[0].size(), line.size() / 20);
}

TEST(MapDecimation, CullsWhatLiesOutsideTheView) {
    // At 1000 px/degree the view spans +-0.5 degree across (squeezed: +-0.667) and +-0.4 down.
    const MapView view = viewAt(1000.0);
    const std::vector<PlanePoint> outside = {{2000000, 0}, {2100000, 50000}, {2200000, 0}};
    const std::vector<PlanePoint> outAndBack = {
        {0, 0}, {100000, 0}, {3000000, 0}, {3000000, 100000}, {200000, 100000}, {100000, 100000}};
    // Both ends far outside, the segment between them crossing the whole view.
    const std::vector<PlanePoint> across = {{-5000000, 10000}, {5000000, 10000}};
    const MapLines lines = linesOf({outside, outAndBack, across});

    EXPECT_TRUE(decimated(lines, 0, view).runs.empty());

    const Runs r = decimated(lines, 1, view);
    ASSERT_EQ(r.runs.size(), 2u);     // out to the east and back: two runs
    EXPECT_EQ(r.runs[0].size(), 3u);  // to the first point outside, whole
    EXPECT_EQ(r.runs[0].back().x, std::lround(planeToScreen(view, outAndBack[2]).x));
    EXPECT_EQ(r.runs[1].front().x, std::lround(planeToScreen(view, outAndBack[3]).x));
    EXPECT_EQ(r.runs[1].back().x, std::lround(planeToScreen(view, outAndBack[5]).x));

    const Runs a = decimated(lines, 2, view);
    ASSERT_EQ(a.runs.size(), 1u);
    ASSERT_EQ(a.runs[0].size(), 2u);
    EXPECT_LT(a.runs[0][0].x, 0);
    EXPECT_GT(a.runs[0][1].x, view.width);
}

TEST(MapDecimation, TakesTheLinesAskedForAndSkipsIndicesPastTheEnd) {
    const MapLines lines = linesOf({{{0, 0}, {100000, 0}}, {{0, 0}}, {{0, 0}, {0, 100000}}, {}});
    MapPolylines out;
    const uint32_t which[] = {2, 1, 3, 99, 0};
    decimateLines(lines, which, viewAt(1000.0), out);
    // Line 2 first, as asked; line 1 (one point) and line 3 (none) draw nothing.
    ASSERT_EQ(out.runLengths.size(), 2u);
    EXPECT_EQ(out.points[0].x, out.points[1].x);  // north-south line 2
    MapPolylines all;
    decimateAllLines(lines, viewAt(1000.0), all);
    EXPECT_EQ(all.runLengths.size(), 2u);
    EXPECT_EQ(all.points.size(), out.points.size());
}

}  // namespace

namespace {

TEST(MapDecimation, WithDrawnPixelsDrawsWhatLinesShareOnce) {
    const MapView view = viewAt(1000.0);
    // A wave going east a pixel and a half a point, so that it never comes back to a pixel of
    // its own.
    std::vector<PlanePoint> walk;
    for (int i = 0; i < 400; ++i)
        walk.push_back({-300000 + 2000 * i, static_cast<int32_t>(20000 * std::sin(i / 15.0))});
    std::vector<PlanePoint> nudged, far, offscreen, offscreenCopy;
    for (PlanePoint p : walk) {
        nudged.push_back({p.x + 50, p.y});  // a twentieth of a pixel east
        far.push_back({p.x, p.y + 150000});
    }
    // Just past the east edge (1001 to 1003 px), inside the margin drawing still reaches.
    offscreen = {{668000, 0}, {669334, 0}, {670667, 1000}};
    offscreenCopy = offscreen;
    const MapLines lines = linesOf({walk, walk, nudged, far, offscreen, offscreenCopy});

    DrawnPixels drawn;
    drawn.reset(view.width, view.height);
    auto masked = [&](uint32_t line) {
        MapPolylines out;
        const uint32_t which[] = {line};
        decimateLines(lines, which, view, out, &drawn);
        return out;
    };
    const MapPolylines first = masked(0);
    EXPECT_EQ(first.points.size(), decimated(lines, 0, view).runs[0].size());  // nothing drawn yet
    EXPECT_TRUE(masked(1).points.empty());                                     // the same line
    const MapPolylines nudge = masked(2);
    EXPECT_LT(nudge.points.size(), first.points.size() / 10);
    const Runs farRuns = runsOf(masked(3));  // elsewhere: as without the mask
    ASSERT_EQ(farRuns.runs.size(), 1u);
    EXPECT_EQ(farRuns.runs[0].size(), decimated(lines, 3, view).runs[0].size());
    // Off the client area nothing is marked, so nothing there is left out.
    EXPECT_EQ(masked(4).points.size(), masked(5).points.size());
    EXPECT_GT(masked(5).points.size(), 0u);

    // Every point the nudged line would draw without the mask is drawn by one line or the other.
    const Runs plain = decimated(lines, 2, view);
    for (const DevicePoint& p : plain.runs[0]) {
        EXPECT_TRUE(drawn.has(p)) << p.x << "," << p.y;
    }
    for (uint32_t n : nudge.runLengths) EXPECT_GE(n, 2u);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "paint/section_picking.h"

namespace {

MapView pickView() {
    MapView view;
    view.width = 1000;
    view.height = 800;
    view.pixelsPerDegree = 1000.0;
    view.squeeze = 0.75;
    view.centreX = -104'000'000;
    view.centreY = 39'000'000;
    return view;
}

// Sections given by their points on the screen of pickView().
MapLines sectionsOnScreen(const std::vector<std::vector<ScreenPoint>>& sections) {
    const MapView view = pickView();
    MapLines out;
    out.lineStart.push_back(0);
    for (const auto& section : sections) {
        PlaneBox box;
        for (ScreenPoint s : section) {
            double x = 0.0, y = 0.0;
            screenToPlane(view, s, x, y);
            const PlanePoint p{static_cast<int32_t>(std::lround(x)),
                               static_cast<int32_t>(std::lround(y))};
            out.points.push_back(p);
            includePoint(box, p);
        }
        out.lineStart.push_back(static_cast<uint32_t>(out.points.size()));
        out.boxes.push_back(box);
        includeBox(out.bounds, box);
    }
    return out;
}

TEST(SectionPicking, PicksTheNearestOfTheResultAndBreaksTiesByItsOrder) {
    const MapLines sections = sectionsOnScreen({
        {{100, 400}, {500, 400}, {900, 400}},  // 0
        {{100, 410}, {900, 410}},              // 1
        {{500, 100}, {500, 700}},              // 2, across 0 and 1
        {{100, 400}, {900, 400}},              // 3, on top of 0
        {{50, 50}, {60, 50}},                  // 4, alone in a corner
    });
    const SectionPickIndex index = buildPickIndex(sections, 0.75);
    const uint32_t order[] = {2, 1, 3, 0, 4};
    const uint32_t withoutTwoAndThree[] = {1, 0, 4};
    const PickSet all = makePickSet(5, order);
    const PickSet some = makePickSet(5, withoutTwoAndThree);
    const PickSet none = makePickSet(5, {});
    struct Case {
        const char* what;
        const PickSet* set;
        ScreenPoint cursor;
        uint32_t section;
    };
    const Case cases[] = {
        {"on two sections at once: the earlier listed", &all, {300, 402}, 3},
        {"the same place without that one", &some, {300, 402}, 0},
        {"nearer the second line", &all, {300, 406}, 1},
        {"halfway: three tied, the earliest listed", &all, {300, 405}, 1},
        {"on the vertical line", &all, {500, 300}, 2},
        {"near the crossing, nearer the overlapping pair", &all, {503, 401}, 3},
        {"near the crossing without the pair's better", &some, {503, 401}, 0},
        {"the lone short section", &all, {55, 53}, 4},
        {"just past the radius", &all, {66, 50}, NO_SECTION},
        {"nothing near", &all, {700, 600}, NO_SECTION},
        {"far off the grid", &all, {-5000, -5000}, NO_SECTION},
        {"an empty result", &none, {300, 402}, NO_SECTION},
    };
    for (const Case& c : cases) {
        const PickHit hit = pickSection(index, sections, *c.set, pickView(), c.cursor, 5.0);
        EXPECT_EQ(hit.section, c.section) << c.what;
        if (hit.section != NO_SECTION) {
            EXPECT_LE(hit.distancePixels, 5.0) << c.what;
        }
        // Before the index is built the scan answers, and answers the same.
        const PickHit scanned = pickSectionByScan(sections, *c.set, pickView(), c.cursor, 5.0);
        EXPECT_EQ(scanned.section, hit.section) << c.what;
        EXPECT_EQ(scanned.distancePixels, hit.distancePixels) << c.what;
    }
}

// Two roads a hair apart in distance from the cursor are a tie, and the result's order decides
// it, whichever of them the search comes on first; a gap wider than the slack is not a tie.
TEST(SectionPicking, NearTiesGoToTheResultsOrderInTheIndexAndTheScan) {
    struct Case {
        const char* what;
        double nearer;  // how much nearer the cursor section 0 lies than section 1, in pixels
        std::vector<uint32_t> order;
        uint32_t section;
    };
    const double inside = PICK_TIE_PIXELS * 0.5, outside = PICK_TIE_PIXELS * 2.0;
    const Case cases[] = {
        {"found first and a hair nearer, listed second", inside, {1, 0}, 1},
        {"found first and a hair nearer, listed first", inside, {0, 1}, 0},
        {"found first and a hair farther, listed first", -inside, {0, 1}, 0},
        {"found first and a hair farther, listed second", -inside, {1, 0}, 1},
        {"just inside the slack, listed second", PICK_TIE_PIXELS * 0.9, {1, 0}, 1},
        {"just past the slack, listed second", PICK_TIE_PIXELS * 1.1, {1, 0}, 0},
        {"nearer past the slack, listed second", outside, {1, 0}, 0},
        {"farther past the slack, listed first", -outside, {0, 1}, 1},
    };
    const ScreenPoint cursor{300, 405};
    for (const Case& c : cases) {
        // Section 0 comes first in memory, so both searches measure it first.
        const MapLines sections = sectionsOnScreen({
            {{100, 400 + c.nearer}, {900, 400 + c.nearer}},
            {{100, 410}, {900, 410}},
        });
        const SectionPickIndex index = buildPickIndex(sections, 0.75);
        const PickSet set = makePickSet(2, c.order);
        const PickHit hit = pickSection(index, sections, set, pickView(), cursor, 6.0);
        EXPECT_EQ(hit.section, c.section) << c.what;
        const double distance = c.section == 0 ? 5.0 - c.nearer : 5.0;
        EXPECT_NEAR(hit.distancePixels, distance, 1e-3) << c.what;
        const PickHit scanned = pickSectionByScan(sections, set, pickView(), cursor, 6.0);
        EXPECT_EQ(scanned.section, c.section) << c.what;
        EXPECT_EQ(scanned.distancePixels, hit.distancePixels) << c.what;
    }
}

TEST(SectionPicking, MeasuresOnTheScreenAtTheCurrentZoom) {
    const MapLines sections = sectionsOnScreen({{{100, 400}, {900, 400}}});
    const SectionPickIndex index = buildPickIndex(sections, 0.75);
    const uint32_t order[] = {0};
    const PickSet set = makePickSet(1, order);
    // Eight pixels off at the fitted zoom; zoomed in four times about the line, 32.
    EXPECT_EQ(pickSection(index, sections, set, pickView(), {300, 408}, 10.0).section, 0u);
    const MapView zoomed = zoomMapView(pickView(), 4.0, {300, 400});
    const PickHit hit = pickSection(index, sections, set, zoomed, {300, 408}, 10.0);
    EXPECT_EQ(hit.section, 0u);
    EXPECT_NEAR(hit.distancePixels, 8.0, 0.05);
    EXPECT_EQ(pickSection(index, sections, set, zoomed, {300, 432}, 10.0).section, NO_SECTION);
}

// Against every segment, one by one: the grid must never miss the nearest.
TEST(SectionPicking, AgreesWithAPlainSearchOfEverySegment) {
    std::mt19937 random(165);
    std::uniform_real_distribution<double> where(0.0, 1000.0), step(-6.0, 6.0);
    std::vector<std::vector<ScreenPoint>> lines;
    for (int s = 0; s < 300; ++s) {
        std::vector<ScreenPoint> line{{where(random), where(random) * 0.8}};
        for (int i = 0; i < 60; ++i)
            line.push_back({line.back().x + step(random), line.back().y + step(random)});
        lines.push_back(line);
    }
    const MapLines sections = sectionsOnScreen(lines);
    const SectionPickIndex index = buildPickIndex(sections, 0.75);
    std::vector<uint32_t> order;
    for (uint32_t s = 0; s < 300; s += 2) order.push_back(s);  // every other section
    const PickSet set = makePickSet(300, order);
    const MapView view = zoomMapView(pickView(), 1.7, {420, 330});
    const double kx = view.pixelsPerDegree * view.squeeze * 1e-6, ky = view.pixelsPerDegree * 1e-6;
    for (int t = 0; t < 2000; ++t) {
        const ScreenPoint cursor{where(random), where(random) * 0.8};
        double cx = 0.0, cy = 0.0;
        screenToPlane(view, cursor, cx, cy);
        double best = INFINITY;
        for (uint32_t s : order) {
            for (uint32_t i = sections.lineStart[s]; i + 1 < sections.lineStart[s + 1]; ++i) {
                const double ax = (sections.points[i].x - cx) * kx,
                             ay = (sections.points[i].y - cy) * ky;
                const double bx = (sections.points[i + 1].x - cx) * kx,
                             by = (sections.points[i + 1].y - cy) * ky;
                const double dx = bx - ax, dy = by - ay;
                const double u = std::clamp(-(ax * dx + ay * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(ax + u * dx, ay + u * dy));
            }
        }
        const PickHit hit = pickSection(index, sections, set, view, cursor, 6.0);
        const PickHit scanned = pickSectionByScan(sections, set, view, cursor, 6.0);
        ASSERT_EQ(scanned.section, hit.section) << t;
        ASSERT_EQ(scanned.distancePixels, hit.distancePixels) << t;
        if (best <= 6.0) {
            ASSERT_NE(hit.section, NO_SECTION) << t;
            EXPECT_NEAR(hit.distancePixels, best, PICK_TIE_PIXELS + 1e-9) << t;
            EXPECT_EQ(hit.section % 2, 0u) << t;
        } else {
            EXPECT_EQ(hit.section, NO_SECTION) << t;
        }
    }
}

TEST(SectionPicking, AnEmptyStateHasAnEmptyIndex) {
    const MapLines sections = sectionsOnScreen({});
    const SectionPickIndex index = buildPickIndex(sections, 0.75);
    EXPECT_TRUE(index.grids.empty());
    EXPECT_EQ(pickSection(index, sections, makePickSet(0, {}), pickView(), {1, 1}, 5.0).section,
              NO_SECTION);
    EXPECT_EQ(pickSectionByScan(sections, makePickSet(0, {}), pickView(), {1, 1}, 5.0).section,
              NO_SECTION);
}

TEST(SectionPicking, PicksTheLinesNearestPointWithinTheRadiusOfAStep) {
    // One line of four points on the screen: a long step, a short one back up, a last step far
    // to the right. A click counts when near a step, and answers the nearest point, which on a
    // long step may lie far from the click.
    const MapLines one = sectionsOnScreen({{{100, 400}, {500, 400}, {520, 380}, {900, 380}}});
    const std::span<const PlanePoint> line(one.points);
    const MapLines lone = sectionsOnScreen({{{300, 300}}});
    struct Case {
        const char* what;
        std::span<const PlanePoint> points;
        ScreenPoint cursor;
        std::optional<uint32_t> point;
    };
    const Case cases[] = {
        {"on the first point", line, {100, 400}, 0u},
        {"along the first step, nearer its start", line, {250, 403}, 0u},
        {"along the first step, nearer its end", line, {380, 397}, 1u},
        {"between the close points, nearer the third", line, {515, 386}, 2u},
        {"far along the last step", line, {880, 384}, 3u},
        {"just inside the radius of a step", line, {300, 404.5}, 0u},
        {"just outside it", line, {300, 405.5}, std::nullopt},
        {"beyond the last point, within the radius", line, {904, 380}, 3u},
        {"beyond the last point, past the radius", line, {907, 380}, std::nullopt},
        {"away from the line", line, {300, 600}, std::nullopt},
        {"a line of one point, clicked on", lone.points, {302, 301}, 0u},
        {"a line of one point, missed", lone.points, {310, 300}, std::nullopt},
        {"a line without points", {}, {100, 400}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickLinePoint(c.points, pickView(), c.cursor, 5.0), c.point) << c.what;
}

TEST(SectionPicking, AClickKeepsTheCandidateOverANearerResult) {
    // The candidate (section 0) and a result section (1) a few pixels below it, both in the
    // set; the candidate's line wins a click within its radius even where 1 is nearer.
    const MapLines sections =
        sectionsOnScreen({{{100, 400}, {500, 400}}, {{100, 404}, {500, 404}}});
    const SectionPickIndex index = buildPickIndex(sections, 0.75);
    const uint32_t order[] = {1, 0};
    const PickSet set = makePickSet(2, order);
    const std::span<const PlanePoint> candidate(sections.points.data(), 2);
    struct Case {
        const char* what;
        std::span<const PlanePoint> candidate;
        ScreenPoint cursor;
        std::optional<uint32_t> point;
        uint32_t section;
    };
    const Case cases[] = {
        {"nearer the result, within the candidate's radius", candidate, {450, 403}, 1u, NO_SECTION},
        {"past the candidate's radius, on the result", candidate, {300, 406}, std::nullopt, 1},
        {"without a candidate", {}, {450, 403}, std::nullopt, 1},
        {"on nothing", candidate, {300, 700}, std::nullopt, NO_SECTION},
    };
    for (const Case& c : cases)
        for (const SectionPickIndex* by : {&index, static_cast<const SectionPickIndex*>(nullptr)}) {
            const ClickHit hit =
                pickClick(by, sections, set, c.candidate, pickView(), c.cursor, 5.0);
            EXPECT_EQ(hit.candidatePoint, c.point) << c.what;
            EXPECT_EQ(hit.section, c.section) << c.what;
        }
}

}  // namespace

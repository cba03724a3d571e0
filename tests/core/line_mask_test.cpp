// The map's own stepping of lines into a one-bit mask, and its widening to a line's width.
#include "paint/line_mask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int32_t, int32_t>>;

Pixels setPixels(const LineMask& mask) {
    Pixels out;
    for (int32_t y = 0; y < mask.height; ++y)
        for (int32_t x = 0; x < mask.width; ++x)
            if (mask.has(x, y))
                out.insert({x, y});
    return out;
}

MapPolylines runsOf(std::vector<std::vector<DevicePoint>> runs) {
    MapPolylines out;
    for (const auto& run : runs) {
        out.points.insert(out.points.end(), run.begin(), run.end());
        out.runLengths.push_back(static_cast<uint32_t>(run.size()));
    }
    return out;
}

// The rule written out step by step, with no clipping: for step i of n along the longer way,
// the shorter way's coordinate is the nearest to the exact one, a half to the smaller.
Pixels reference(std::vector<std::pair<DevicePoint, DevicePoint>> segments, int32_t width,
                 int32_t height) {
    Pixels out;
    for (const auto& [a, b] : segments) {
        const int64_t dx = b.x - a.x, dy = b.y - a.y;
        const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
        for (int64_t i = 0; i < n; ++i) {
            const bool alongX = std::llabs(dx) >= std::llabs(dy);
            const int64_t minor = alongX ? std::llabs(dy) : std::llabs(dx);
            const bool larger = alongX ? dy > 0 : dx > 0;
            const int64_t offset = (2 * i * minor + n - (larger ? 1 : 0)) / (2 * n);
            const int64_t x = alongX ? a.x + (dx < 0 ? -i : i) : a.x + (dx < 0 ? -offset : offset);
            const int64_t y = alongX ? a.y + (dy < 0 ? -offset : offset) : a.y + (dy < 0 ? -i : i);
            if (x >= 0 && y >= 0 && x < width && y < height)
                out.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        }
    }
    return out;
}

TEST(LineMask, SegmentsSetTheirPixelsUpToTheOneBeforeTheirEnd) {
    struct Case {
        const char* what;
        std::vector<std::vector<DevicePoint>> runs;
        Pixels pixels;
    };
    const Case cases[] = {
        {"across", {{{1, 1}, {4, 1}}}, {{1, 1}, {2, 1}, {3, 1}}},
        {"down", {{{2, 0}, {2, 3}}}, {{2, 0}, {2, 1}, {2, 2}}},
        {"diagonal, up and left", {{{4, 4}, {1, 1}}}, {{4, 4}, {3, 3}, {2, 2}}},
        {"shallow: a half rounds up the screen",
         {{{0, 0}, {4, 1}}},
         {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
        {"the same shallow segment backwards",
         {{{4, 1}, {0, 0}}},
         {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {"steep", {{{0, 0}, {1, 3}}}, {{0, 0}, {0, 1}, {1, 2}}},
        {"steep, a half to the left",
         {{{1, 0}, {0, 2}}, {{3, 0}, {4, 2}}},
         {{1, 0}, {0, 1}, {3, 0}, {3, 1}}},
        {"one point twice draws nothing", {{{3, 3}, {3, 3}}}, {}},
        {"a run's corner drawn by its next segment",
         {{{0, 0}, {2, 0}, {2, 2}}},
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
        {"two runs", {{{0, 5}, {2, 5}}, {{5, 0}, {5, 2}}}, {{0, 5}, {1, 5}, {5, 0}, {5, 1}}},
        {"outside the mask", {{{-5, -5}, {-1, -1}}, {{8, 0}, {12, 0}}}, {}},
        {"from outside in", {{{-2, 2}, {2, 2}}}, {{0, 2}, {1, 2}}},
    };
    for (const Case& c : cases) {
        LineMask mask;
        mask.reset(8, 8);
        drawRunsIntoMask(mask, runsOf(c.runs), 0, 0);
        EXPECT_EQ(setPixels(mask), c.pixels) << c.what;
    }
}

TEST(LineMask, ClippedSegmentsKeepThePixelsTheWholeSegmentHasInside) {
    // Ends far off the mask (clipped in the plane before stepping) and just off it (stepped
    // pixel by pixel), every direction; each must set what the unclipped rule sets inside.
    const std::pair<DevicePoint, DevicePoint> segments[] = {
        {{-1000000, 3}, {1000000, 17}},
        {{1000000, 17}, {-1000000, 3}},
        {{5, -3000000}, {9, 3000000}},
        {{-50000, -40000}, {60000, 50000}},
        {{-3, 10}, {25, 12}},
        {{12, -1}, {13, 30}},
        {{70000000, -70000000}, {-70000000, 70000000}},
        {{-7, -7}, {3, 40}},
        {{19, 0}, {40, 20}},
    };
    for (const auto& segment : segments) {
        LineMask mask;
        mask.reset(20, 20);
        drawRunsIntoMask(mask, runsOf({{segment.first, segment.second}}), 0, 0);
        EXPECT_EQ(setPixels(mask), reference({segment}, 20, 20))
            << segment.first.x << "," << segment.first.y << " - " << segment.second.x << ","
            << segment.second.y;
    }
}

TEST(LineMask, AnOffsetMovesEveryPixel) {
    LineMask mask;
    mask.reset(10, 10);
    drawRunsIntoMask(mask, runsOf({{{-2, -1}, {1, -1}}}), 3, 4);
    EXPECT_EQ(setPixels(mask), (Pixels{{1, 3}, {2, 3}, {3, 3}}));
}

TEST(LineMask, WideningRunsASquareBrushAlongTheLine) {
    // One pixel in a line mask with a margin of 4 round an area of 12 x 10, widened: the brush
    // reaches (width - 1) / 2 up and left of the pixel, the rest down and right.
    struct Case {
        const char* what;
        DevicePoint pixel;  // in the area's pixels
        int32_t width;
        Pixels pixels;
    };
    const Case cases[] = {
        {"one pixel wide", {5, 5}, 1, {{5, 5}}},
        {"two", {5, 5}, 2, {{5, 5}, {6, 5}, {5, 6}, {6, 6}}},
        {"three",
         {5, 5},
         3,
         {{4, 4}, {5, 4}, {6, 4}, {4, 5}, {5, 5}, {6, 5}, {4, 6}, {5, 6}, {6, 6}}},
        {"a pixel just outside shows its shifts inside", {-1, 3}, 2, {{0, 3}, {0, 4}}},
        {"a pixel at the last column keeps nothing past it", {11, 9}, 2, {{11, 9}}},
    };
    for (const Case& c : cases) {
        LineMask line, out;
        line.reset(12 + 8, 10 + 8);
        out.reset(12, 10);
        line.set(c.pixel.x + 4, c.pixel.y + 4);
        widenMask(line, 4, c.width, out, 0, 10, 0, 12);
        EXPECT_EQ(setPixels(out), c.pixels) << c.what;
    }
}

TEST(LineMask, WideningAPartLeavesTheRestAsItWas) {
    LineMask line, out;
    line.reset(40 + 8, 20 + 8);
    out.reset(40, 20);
    drawRunsIntoMask(line, runsOf({{{0, 2}, {39, 2}}, {{0, 15}, {39, 15}}}), 4, 4);
    out.set(30, 18);  // from an earlier layer, outside the part widened
    widenMask(line, 4, 2, out, 0, 10, 9, 20);
    Pixels expected = {{30, 18}};
    // Whole bytes of the columns asked for: 8 .. 23.
    for (int32_t x = 8; x < 24; ++x) {
        expected.insert({x, 2});
        expected.insert({x, 3});
    }
    EXPECT_EQ(setPixels(out), expected);
}

}  // namespace

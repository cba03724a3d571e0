// Lines drawn through the one-bit mask against the same runs drawn by the system's one-pixel
// pen once for every shift of the width, into pictures of the same kind as the map's.
#include "ui/wide_lines_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace {

constexpr COLORREF PAPER = RGB(250, 248, 240);
constexpr COLORREF INK = RGB(20, 120, 130);

// A top-down 32-bit DIB section with its own DC, filled with the paper colour.
struct Picture {
    Picture(HDC screen, int w, int h) : dc(screen), width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* memory = nullptr;
        bitmap = OwnedBitmap(CreateDIBSection(screen, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
        bits = static_cast<uint32_t*>(memory);
        selected.emplace(dc.dc, bitmap.get());
        SetDCBrushColor(dc.dc, PAPER);
        RECT all{0, 0, w, h};
        FillRect(dc.dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    MemoryDc dc;
    int width, height;
    OwnedBitmap bitmap;
    uint32_t* bits = nullptr;
    std::optional<SelectedObject> selected;
};

// The runs with the system's pen, once for every (dx, dy) of the width's shifts.
void drawBySystem(HDC dc, const MapPolylines& runs, COLORREF colour, int width) {
    OwnedPen pen(CreatePen(PS_SOLID, 1, colour));
    SelectedObject selected(dc, pen.get());
    const int first = -(width - 1) / 2;
    for (int dy = first; dy < first + width; ++dy)
        for (int dx = first; dx < first + width; ++dx) {
            SetViewportOrgEx(dc, dx, dy, nullptr);
            PolyPolyline(dc, reinterpret_cast<const POINT*>(runs.points.data()),
                         reinterpret_cast<const DWORD*>(runs.runLengths.data()),
                         static_cast<DWORD>(runs.runLengths.size()));
        }
    SetViewportOrgEx(dc, 0, 0, nullptr);
}

// Runs of short and long steps in every direction, some reaching past the picture's edges.
MapPolylines madeRuns(unsigned seed, int w, int h, int longest) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> x(-20, w + 20), y(-20, h + 20), step(-longest, longest);
    MapPolylines runs;
    for (int r = 0; r < 60; ++r) {
        DevicePoint at{x(random), y(random)};
        const int length = 2 + r % 7;
        for (int i = 0; i < length; ++i) {
            runs.points.push_back(at);
            at = {at.x + step(random), at.y + step(random)};
        }
        runs.runLengths.push_back(static_cast<uint32_t>(length));
    }
    return runs;
}

TEST(WideLines, TheMaskDrawsThePixelsOfTheShiftedPen) {
    const WindowDc screenDc(nullptr);
    const HDC screen = screenDc.dc;
    constexpr int W = 203, H = 131;  // not whole bytes or words across
    struct Case {
        const char* what;
        int width;
        int longest;  // step
    };
    const Case cases[] = {
        {"one pixel, short steps", 1, 5},
        {"one pixel, long steps", 1, 150},
        {"two pixels, short steps", 2, 4},
        {"two pixels, long steps", 2, 120},
        {"three pixels", 3, 40},
        {"four pixels", 4, 40},
        {"six pixels (the candidate's halo)", 6, 60},
    };
    WideLineMasks masks;  // one for every case, as the map keeps one
    unsigned seed = 1;
    for (const Case& c : cases) {
        const MapPolylines runs = madeRuns(seed++, W, H, c.longest);
        Picture ours(screen, W, H), system(screen, W, H);
        // Split in two, as the map adds its lines a few hundred at a time.
        MapPolylines half = runs;
        half.runLengths.resize(runs.runLengths.size() / 2);
        size_t points = 0;
        for (uint32_t n : half.runLengths) points += n;
        half.points.resize(points);
        MapPolylines rest;
        rest.points.assign(runs.points.begin() + static_cast<ptrdiff_t>(points), runs.points.end());
        rest.runLengths.assign(
            runs.runLengths.begin() + static_cast<ptrdiff_t>(half.runLengths.size()),
            runs.runLengths.end());
        WideLineLayer layer = startWideLines(masks, ours.dc.dc, {W, H}, INK, c.width);
        ASSERT_TRUE(layer.masked) << c.what;
        addWideLines(layer, half);
        addWideLines(layer, rest);
        finishWideLines(layer);
        drawBySystem(system.dc.dc, runs, INK, c.width);
        GdiFlush();
        // A DIB's pixel is 0x00RRGGBB.
        const uint32_t paper = GetRValue(PAPER) << 16 | GetGValue(PAPER) << 8 | GetBValue(PAPER);
        int differ = 0, inked = 0;
        for (int i = 0; i < W * H; ++i) {
            differ += ours.bits[i] != system.bits[i];
            inked += system.bits[i] != paper;
        }
        EXPECT_EQ(differ, 0) << c.what << ": " << differ << " of " << inked << " pixels differ";
        EXPECT_GT(inked, 0) << c.what;
    }
}

}  // namespace

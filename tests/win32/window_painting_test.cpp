// Pixels of the main window's own drawing: painted into a bitmap at chosen scales, and read
// back from the real window at the system DPI.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ui/painting_win32.h"
#include "paint/route_projection.h"
#include "platform/scaling.h"
#include "platform/win32/scope_objects.h"
#include "ui/main_window_win32.h"
#include "tests/win32/main_window_fixture.h"

namespace {

using test_window::state;

constexpr COLORREF UNPAINTED = RGB(255, 0, 255);

// A top-down 32-bit DIB section of the given size.
HBITMAP topDownBitmap(HDC dc, int w, int h, uint32_t*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    bits = static_cast<uint32_t*>(memory);
    return bitmap;
}

// A top-down 32-bit bitmap of the client area's size with its own device context, filled with
// a colour no paint uses.
struct Canvas {
    int width = 0, height = 0;
    uint32_t* bits = nullptr;
    // Declared in this order so that the bitmap is selected out before it and its DC go.
    MemoryDc memory{nullptr};
    OwnedBitmap bitmap;
    SelectedObject selected;
    HDC dc;

    Canvas(int w, int h)
        : width(w),
          height(h),
          bitmap(topDownBitmap(memory.dc, w, h, bits)),
          selected(memory.dc, bitmap.get()),
          dc(memory.dc) {
        const RECT all = {0, 0, w, h};
        SetDCBrushColor(dc, UNPAINTED);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        GdiFlush();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    COLORREF at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return CLR_INVALID;
        const uint32_t v = bits[static_cast<size_t>(y) * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // Separate runs of the colour along a row between two columns.
    int runsInRow(int y, int x0, int x1, COLORREF colour) const {
        int runs = 0;
        bool inside = false;
        for (int x = x0; x < x1; ++x) {
            const bool hit = at(x, y) == colour;
            if (hit && !inside)
                ++runs;
            inside = hit;
        }
        return runs;
    }
    bool anyNear(int x, int y, int radius, COLORREF colour) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (at(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    int countIn(int x0, int y0, int x1, int y1, COLORREF colour) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y) == colour;
        return n;
    }
};

// Runs the paint with a chosen scale and preview, restoring the test program's look and the
// window's preview after.
struct PaintAt {
    double savedScale = test_window::look().dpiScale;
    std::vector<GeoPoint> savedPoints = state().results.candidate.previewPoints;
    std::optional<SectionStretch> savedStretch = state().results.candidate.stretch;
    PaintAt(double scale, std::vector<GeoPoint> points, std::optional<SectionStretch> stretch) {
        test_window::look().dpiScale = scale;
        state().results.candidate.previewPoints = std::move(points);
        state().results.candidate.stretch = stretch;
    }
    ~PaintAt() {
        test_window::look().dpiScale = savedScale;
        state().results.candidate.previewPoints = savedPoints;
        state().results.candidate.stretch = savedStretch;
    }
};

std::unique_ptr<Canvas> paintSurface(double scale, std::vector<GeoPoint> points,
                                     std::optional<SectionStretch> stretch = std::nullopt) {
    PaintAt paint(scale, std::move(points), stretch);
    auto canvas = std::make_unique<Canvas>(scaledBy(scale, 780), scaledBy(scale, 574));
    paintMainSurface(canvas->dc, state());
    GdiFlush();
    return canvas;
}

int sc(double scale, double v) {
    return scaledBy(scale, v);
}

TEST(WindowPainting, HeaderAndAccentStripMeetWithoutGapOrOverlap) {
    struct Case {
        double scale;
        int lastHeaderRow;
        int firstAccentRow;
        int lastAccentRow;
    };
    const Case cases[] = {
        {1.0, 76, 77, 79}, {1.25, 95, 96, 99}, {1.5, 115, 116, 119}, {2.0, 153, 154, 159}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const auto canvas = paintSurface(c.scale, {});
        for (int x = 0; x < canvas->width; ++x) {
            ASSERT_EQ(canvas->at(x, c.lastHeaderRow), HEADER_COLOUR) << x;
            ASSERT_EQ(canvas->at(x, c.firstAccentRow), ACCENT_COLOUR) << x;
            ASSERT_EQ(canvas->at(x, c.lastAccentRow), ACCENT_COLOUR) << x;
            ASSERT_EQ(canvas->at(x, c.lastAccentRow + 1), BACKGROUND_COLOUR) << x;
        }
        // A column clear of the texts and the ruler is header colour from the top.
        for (int y = 0; y <= c.lastHeaderRow; ++y)
            ASSERT_EQ(canvas->at(sc(c.scale, 770), y), HEADER_COLOUR) << y;
        // The design surface is 570 units high; the rest is the class background's.
        EXPECT_EQ(canvas->at(10, sc(c.scale, 570) - 1), BACKGROUND_COLOUR);
        EXPECT_EQ(canvas->at(10, sc(c.scale, 570)), UNPAINTED);
    }
}

TEST(WindowPainting, HeaderRulerHasFiveLongAndEightShortTicks) {
    for (double scale : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        const auto canvas = paintSurface(scale, {});
        const int x0 = sc(scale, 618), x1 = sc(scale, 770);
        // Above y 46 only the long ticks rise; between 46 and 56 all thirteen stand.
        EXPECT_EQ(canvas->runsInRow(sc(scale, 40), x0, x1, RULER_COLOUR), 5);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 51), x0, x1, RULER_COLOUR), 13);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 30), x0, x1, RULER_COLOUR), 0);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 60), x0, x1, RULER_COLOUR), 0);
        for (int x : {625, 658, 691, 724, 757})
            EXPECT_TRUE(canvas->anyNear(sc(scale, x), sc(scale, 37), 1, RULER_COLOUR)) << x;
        for (int x : {636, 647, 669, 746})
            EXPECT_FALSE(canvas->anyNear(sc(scale, x), sc(scale, 42), 1, RULER_COLOUR)) << x;
    }
}

TEST(WindowPainting, SeparatorsAndPreviewPanelWithItsTicks) {
    for (double scale : {1.0, 1.25}) {
        SCOPED_TRACE(scale);
        const auto canvas = paintSurface(scale, {});
        EXPECT_TRUE(canvas->anyNear(sc(scale, 366), sc(scale, 300), 1, SEPARATOR_COLOUR));
        EXPECT_TRUE(canvas->anyNear(sc(scale, 100), sc(scale, 468), 1, SEPARATOR_COLOUR));
        EXPECT_EQ(canvas->at(sc(scale, 383), sc(scale, 106)), PANEL_COLOUR);
        EXPECT_EQ(canvas->at(sc(scale, 752), sc(scale, 243)), PANEL_COLOUR);
        EXPECT_EQ(canvas->at(sc(scale, 753), sc(scale, 150)), BACKGROUND_COLOUR);
        EXPECT_EQ(canvas->at(sc(scale, 500), sc(scale, 244)), BACKGROUND_COLOUR);
        const int x0 = sc(scale, 384), x1 = sc(scale, 752);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 230), x0, x1, ACCENT_COLOUR), 7);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 235), x0, x1, ACCENT_COLOUR), 20);
        EXPECT_EQ(canvas->runsInRow(sc(scale, 239), x0, x1, ACCENT_COLOUR), 0);
    }
}

TEST(WindowPainting, NoCandidateLeavesOnlyPanelAndTicks) {
    for (double scale : {1.0, 1.5}) {
        const auto canvas = paintSurface(scale, {});
        const int x0 = sc(scale, 384), y0 = sc(scale, 107), x1 = sc(scale, 752),
                  y1 = sc(scale, 227);
        EXPECT_EQ(canvas->countIn(x0, y0, x1, y1, PANEL_COLOUR), (x1 - x0) * (y1 - y0)) << scale;
    }
}

TEST(WindowPainting, ChosenSectionIsDrawnWithBothMarkers) {
    const std::vector<GeoPoint> course = {{-100, 40}, {-95, 40.6}, {-90, 41}};
    for (double scale : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        const auto canvas = paintSurface(scale, course);
        const std::vector<DevicePoint> device = projectRoute(course, scale);
        ASSERT_EQ(device.size(), 3u);
        for (const DevicePoint& end : {device.front(), device.back()}) {
            EXPECT_EQ(canvas->at(end.x, end.y), MARKER_COLOUR);
            EXPECT_EQ(canvas->at(end.x + sc(scale, 2), end.y + sc(scale, 2)), MARKER_COLOUR);
            // The outline is the default black pen, one pixel wide.
            EXPECT_TRUE(canvas->anyNear(end.x - sc(scale, 4), end.y, 1, RGB(0, 0, 0)));
        }
        EXPECT_EQ(canvas->at(device[1].x, device[1].y), ROUTE_COLOUR);
        const int midX = (device[0].x + device[1].x) / 2, midY = (device[0].y + device[1].y) / 2;
        EXPECT_TRUE(canvas->anyNear(midX, midY, 1, ROUTE_COLOUR));
        EXPECT_GT(canvas->countIn(sc(scale, 384), sc(scale, 107), sc(scale, 752), sc(scale, 227),
                                  ROUTE_COLOUR),
                  sc(scale, 300));
    }
}

// A chosen stretch is drawn over its section in the map's stretch colour, the rest of the
// section as before, and nothing of that colour without a stretch.
TEST(WindowPainting, AChosenStretchIsMarkedOverItsSection) {
    const std::vector<GeoPoint> course = {
        {-100, 40}, {-98, 40.3}, {-96, 40.5}, {-94, 40.8}, {-92, 41}};
    const auto middleOf = [](DevicePoint a, DevicePoint b) {
        return std::pair<int, int>{(a.x + b.x) / 2, (a.y + b.y) / 2};
    };
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const std::vector<DevicePoint> device = projectRoute(course, scale);
        ASSERT_EQ(device.size(), course.size());
        SectionStretch stretch;
        stretch.first = 1;
        stretch.last = 3;
        const auto marked = paintSurface(scale, course, stretch);
        const auto [inX, inY] = middleOf(device[1], device[2]);
        const auto [outX, outY] = middleOf(device[0], device[1]);
        EXPECT_TRUE(marked->anyNear(inX, inY, 1, MAP_STRETCH_COLOUR));
        EXPECT_FALSE(marked->anyNear(outX, outY, 1, MAP_STRETCH_COLOUR));
        EXPECT_TRUE(marked->anyNear(outX, outY, 1, ROUTE_COLOUR));
        const auto whole = paintSurface(scale, course);
        EXPECT_EQ(whole->countIn(sc(scale, 384), sc(scale, 107), sc(scale, 752), sc(scale, 227),
                                 MAP_STRETCH_COLOUR),
                  0);
    }
}

// What the real window shows, copied from its device context after a full repaint.
std::unique_ptr<Canvas> captureWindow(HWND window) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_window::pump();
    RECT client{};
    GetClientRect(window, &client);
    auto canvas = std::make_unique<Canvas>(client.right, client.bottom);
    const WindowDc windowDc(window);
    BitBlt(canvas->dc, 0, 0, client.right, client.bottom, windowDc.dc, 0, 0, SRCCOPY);
    GdiFlush();
    return canvas;
}

TEST(WindowPainting, RealWindowShowsHeaderStripAndPanel) {
    HWND window = test_window::mainWindow();
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    const auto canvas = captureWindow(window);
    const double s = state().look.dpiScale;
    EXPECT_EQ(canvas->at(sc(s, 770), sc(s, 77) - 1), HEADER_COLOUR);
    EXPECT_EQ(canvas->at(sc(s, 770), sc(s, 77)), ACCENT_COLOUR);
    EXPECT_EQ(canvas->at(sc(s, 770), sc(s, 80) - 1), ACCENT_COLOUR);
    EXPECT_EQ(canvas->at(sc(s, 770), sc(s, 80)), BACKGROUND_COLOUR);
    EXPECT_EQ(canvas->at(sc(s, 390), sc(s, 110)), PANEL_COLOUR);
    EXPECT_EQ(canvas->runsInRow(sc(s, 235), sc(s, 384), sc(s, 752), ACCENT_COLOUR), 20);
    EXPECT_EQ(canvas->at(sc(s, 770), sc(s, 572)), BACKGROUND_COLOUR);  // class background
}

TEST(WindowPainting, RealWindowDrawsTheCandidateAndClearsItAgain) {
    HWND window = test_window::mainWindow();
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    const std::vector<GeoPoint> saved = state().results.candidate.previewPoints;
    state().results.candidate.previewPoints = {{-86.8, 33.5}, {-86.7, 33.52}, {-86.6, 33.6}};
    const std::vector<DevicePoint> device =
        projectRoute(state().results.candidate.previewPoints, state().look.dpiScale);
    auto canvas = captureWindow(window);
    EXPECT_EQ(canvas->at(device.front().x, device.front().y), MARKER_COLOUR);
    EXPECT_EQ(canvas->at(device.back().x, device.back().y), MARKER_COLOUR);
    EXPECT_EQ(canvas->at(device[1].x, device[1].y), ROUTE_COLOUR);

    state().results.candidate.previewPoints.clear();
    canvas = captureWindow(window);
    const double s = state().look.dpiScale;
    const int x0 = sc(s, 384), y0 = sc(s, 107), x1 = sc(s, 752), y1 = sc(s, 227);
    EXPECT_EQ(canvas->countIn(x0, y0, x1, y1, PANEL_COLOUR), (x1 - x0) * (y1 - y0));
    state().results.candidate.previewPoints = saved;
    InvalidateRect(window, nullptr, TRUE);
    test_window::pump();
}

}  // namespace

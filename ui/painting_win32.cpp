// The main window's own surface: background, header with title, subtitle and ruler, the
// accent strip, the separators, and the chosen section's course in the preview panel with a
// marker at each end.
#include "ui/painting_win32.h"

#include <windows.h>

#include <vector>

#include "paint/preview_panel.h"
#include "paint/route_projection.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

namespace {

RECT scaledRect(const InterfaceLook& look, int x, int y, int width, int height) {
    // Sums before scaling, so that neighbouring rectangles meet exactly at every scale.
    return {scaled(look, x), scaled(look, y), scaled(look, x + width), scaled(look, y + height)};
}

void drawHeaderRuler(HDC dc, const InterfaceLook& look) {
    for (int x = 625; x < 758; x += 11) {
        const int top = (x - 625) % 33 == 0 ? 35 : 46;  // every third tick is long
        drawLine(dc, look, x, 56, x, top, RULER_COLOUR, 2);
    }
}

}  // namespace

void fillPanel(HDC dc, const InterfaceLook& look, int x, int y, int width, int height,
               COLORREF colour) {
    SetDCBrushColor(dc, colour);
    const RECT rect = scaledRect(look, x, y, width, height);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void drawTextBox(HDC dc, const InterfaceLook& look, int x, int y, int width, int height,
                 const wchar_t* text, HFONT font, COLORREF colour, UINT format) {
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT rect = scaledRect(look, x, y, width, height);
    DrawTextW(dc, text, -1, &rect, format | DT_NOPREFIX);
}

void drawLine(HDC dc, const InterfaceLook& look, int x1, int y1, int x2, int y2, COLORREF colour,
              int width) {
    OwnedPen pen(CreatePen(PS_SOLID, scaled(look, width), colour));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, scaled(look, x1), scaled(look, y1), nullptr);
    LineTo(dc, scaled(look, x2), scaled(look, y2));
}

void paintMainSurface(HDC dc, const MainWindow& w) {
    const InterfaceLook& look = w.look;
    fillPanel(dc, look, 0, 0, 780, 570, BACKGROUND_COLOUR);
    fillPanel(dc, look, 0, 0, 780, 77, HEADER_COLOUR);
    fillPanel(dc, look, 0, 77, 780, 3, ACCENT_COLOUR);
    drawTextBox(dc, look, 23, 6, 290, 61, L"Wayledger", look.titleFont.get(), HEADER_TEXT_COLOUR,
                HEADER_TEXT_FORMAT);
    drawTextBox(dc, look, 275, 12, 342, 50, winText(pick(TextId::Subtitle, look.language)),
                look.bodyFont.get(), HEADER_TEXT_COLOUR, HEADER_TEXT_FORMAT);
    drawHeaderRuler(dc, look);
    drawLine(dc, look, 366, 104, 366, 459, SEPARATOR_COLOUR, 1);
    drawRoutePreview(dc, look, w.results.candidate.previewPoints, w.results.candidate.stretch);
    drawLine(dc, look, 24, 468, 753, 468, SEPARATOR_COLOUR, 1);
}

void paintMainWindow(const MainWindow& w) {
    PaintScope paint(w.window);
    paintMainSurface(paint.dc, w);
}

namespace {

void drawTickScale(HDC dc, const InterfaceLook& look) {
    for (int x = 394; x < 750; x += 18) {
        const int top = (x - 394) % 54 == 0 ? 228 : 233;  // every third tick is long
        drawLine(dc, look, x, 237, x, top, ACCENT_COLOUR, 1);
    }
}

void drawMarker(HDC dc, const InterfaceLook& look, const POINT& at) {
    SetDCBrushColor(dc, MARKER_COLOUR);
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    // Drawn with the default pen: every pen of the paint has been selected out by now.
    Ellipse(dc, at.x - scaled(look, 4), at.y - scaled(look, 4), at.x + scaled(look, 5),
            at.y + scaled(look, 5));
}

}  // namespace

void drawRoutePreview(HDC dc, const InterfaceLook& look, const std::vector<GeoPoint>& points,
                      const std::optional<SectionStretch>& stretch) {
    fillPanel(dc, look, PREVIEW_PANEL_X, PREVIEW_PANEL_Y, PREVIEW_PANEL_WIDTH, PREVIEW_PANEL_HEIGHT,
              PANEL_COLOUR);
    drawTickScale(dc, look);
    if (points.size() < 2)
        return;

    const std::vector<DevicePoint> projected = projectRoute(points, look.dpiScale);
    std::vector<POINT> device;
    device.reserve(projected.size());
    for (const DevicePoint& p : projected) device.push_back({p.x, p.y});
    {
        OwnedPen pen(CreatePen(PS_SOLID, scaled(look, 3), ROUTE_COLOUR));
        SelectedObject selected(dc, pen.get());
        Polyline(dc, device.data(), static_cast<int>(device.size()));
    }
    // The part the user drove, over its section, as the map marks it.
    if (stretch && stretch->first < stretch->last && stretch->last < device.size()) {
        OwnedPen pen(CreatePen(PS_SOLID, scaled(look, 3), MAP_STRETCH_COLOUR));
        SelectedObject selected(dc, pen.get());
        Polyline(dc, device.data() + stretch->first,
                 static_cast<int>(stretch->last - stretch->first + 1));
    }
    drawMarker(dc, look, device.front());
    drawMarker(dc, look, device.back());
}

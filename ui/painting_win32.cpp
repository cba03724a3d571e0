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
#include "ui/app_state_win32.h"

namespace {

constexpr LocalizedText SUBTITLE_TEXT = {u"Road mileage & GPX tracks", u"Distancias y trazados GPX",
                                         u"Distances et tracés GPX"};

RECT scaledRect(int x, int y, int width, int height) {
    // Sums before scaling, so that neighbouring rectangles meet exactly at every scale.
    return {scaled(x), scaled(y), scaled(x + width), scaled(y + height)};
}

void drawHeaderRuler(HDC dc) {
    for (int x = 625; x < 758; x += 11) {
        const int top = (x - 625) % 33 == 0 ? 35 : 46;  // every third tick is long
        drawLine(dc, x, 56, x, top, RULER_COLOUR, 2);
    }
}

}  // namespace

void fillPanel(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    const RECT rect = scaledRect(x, y, width, height);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void drawTextBox(HDC dc, int x, int y, int width, int height, const wchar_t* text, HFONT font,
                 COLORREF colour, UINT format) {
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT rect = scaledRect(x, y, width, height);
    DrawTextW(dc, text, -1, &rect, format | DT_NOPREFIX);
}

void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int width) {
    OwnedPen pen(CreatePen(PS_SOLID, scaled(width), colour));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, scaled(x1), scaled(y1), nullptr);
    LineTo(dc, scaled(x2), scaled(y2));
}

void paintMainSurface(HDC dc) {
    fillPanel(dc, 0, 0, 780, 570, BACKGROUND_COLOUR);
    fillPanel(dc, 0, 0, 780, 77, HEADER_COLOUR);
    fillPanel(dc, 0, 77, 780, 3, ACCENT_COLOUR);
    drawTextBox(dc, 23, 6, 290, 61, L"Wayledger", appState.titleFont.get(), HEADER_TEXT_COLOUR,
                HEADER_TEXT_FORMAT);
    drawTextBox(dc, 275, 12, 342, 50, winText(pick(SUBTITLE_TEXT, appState.uiLanguage)),
                appState.bodyFont.get(), HEADER_TEXT_COLOUR, HEADER_TEXT_FORMAT);
    drawHeaderRuler(dc);
    drawLine(dc, 366, 104, 366, 459, SEPARATOR_COLOUR, 1);
    drawRoutePreview(dc);
    drawLine(dc, 24, 468, 753, 468, SEPARATOR_COLOUR, 1);
}

void paintMainWindow(HWND window) {
    PaintScope paint(window);
    paintMainSurface(paint.dc);
}

namespace {

void drawTickScale(HDC dc) {
    for (int x = 394; x < 750; x += 18) {
        const int top = (x - 394) % 54 == 0 ? 228 : 233;  // every third tick is long
        drawLine(dc, x, 237, x, top, ACCENT_COLOUR, 1);
    }
}

void drawMarker(HDC dc, const POINT& at) {
    SetDCBrushColor(dc, MARKER_COLOUR);
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    // Drawn with the default pen: every pen of the paint has been selected out by now.
    Ellipse(dc, at.x - scaled(4), at.y - scaled(4), at.x + scaled(5), at.y + scaled(5));
}

}  // namespace

void drawRoutePreview(HDC dc) {
    fillPanel(dc, PREVIEW_PANEL_X, PREVIEW_PANEL_Y, PREVIEW_PANEL_WIDTH, PREVIEW_PANEL_HEIGHT,
              PANEL_COLOUR);
    drawTickScale(dc);
    if (appState.previewPoints.size() < 2)
        return;

    const std::vector<DevicePoint> projected =
        projectRoute(appState.previewPoints, appState.dpiScale);
    std::vector<POINT> device;
    device.reserve(projected.size());
    for (const DevicePoint& p : projected) device.push_back({p.x, p.y});
    {
        OwnedPen pen(CreatePen(PS_SOLID, scaled(3), ROUTE_COLOUR));
        SelectedObject selected(dc, pen.get());
        Polyline(dc, device.data(), static_cast<int>(device.size()));
    }
    drawMarker(dc, device.front());
    drawMarker(dc, device.back());
}

// The chosen section's course in the preview panel, with a marker at each end.
#include "paint/route_preview_win32.h"

#include <windows.h>

#include <vector>

#include "paint/colours_win32.h"
#include "paint/preview_panel.h"
#include "paint/route_projection.h"
#include "paint/window_painting_win32.h"
#include "platform/win32/scope_objects.h"
#include "shell/app_state_win32.h"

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

#include "ui/wide_lines_win32.h"

#include <algorithm>
#include <cstring>

namespace {

// A set bit of the mask becomes white and a clear one black on the way into the picture (the
// target's text and background colours); the brush then goes where the source is white and
// the picture stays where it is black: D xor (S and (P xor D)).
constexpr DWORD BRUSH_WHERE_SOURCE_IS_WHITE = 0x00E20746;
// Room round the area for the shifts of the widest line drawn, so that a mask is made once.
constexpr int MIN_MARGIN = 8;

// The one-pixel runs drawn `width` times across and down, shifted by a pixel each time: the
// same pixels, for when there is no mask.
void drawShifted(HDC dc, const MapPolylines& runs, COLORREF colour, int width) {
    OwnedPen pen(CreatePen(PS_SOLID, 1, colour));
    SelectedObject selected(dc, pen.get());
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    const int first = -(width - 1) / 2;
    for (int dy = first; dy < first + width; ++dy)
        for (int dx = first; dx < first + width; ++dx) {
            SetViewportOrgEx(dc, origin.x + dx, origin.y + dy, nullptr);
            PolyPolyline(dc, reinterpret_cast<const POINT*>(runs.points.data()),
                         reinterpret_cast<const DWORD*>(runs.runLengths.data()),
                         static_cast<DWORD>(runs.runLengths.size()));
        }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

bool keepMasks(WideLineMasks& masks, HDC like, SIZE area, int width) {
    const int margin = std::max({masks.margin, width, MIN_MARGIN});
    if (masks.bitmap && masks.bits && masks.dc && masks.dc->dc && masks.area.cx == area.cx &&
        masks.area.cy == area.cy && masks.margin == margin)
        return true;
    masks.dc.reset();
    masks.bits = nullptr;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = area.cx;
    info.header.biHeight = -area.cy;  // top-down, as the mask's rows are
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colours[1] = {255, 255, 255, 0};
    masks.bitmap = OwnedBitmap(CreateDIBSection(like, reinterpret_cast<BITMAPINFO*>(&info),
                                                DIB_RGB_COLORS, &masks.bits, nullptr, 0));
    masks.area = area;
    masks.margin = margin;
    masks.wide.reset(area.cx, area.cy);
    if (!masks.bitmap || !masks.bits)
        return false;
    masks.dc.emplace(like);
    return masks.dc->dc != nullptr;
}

}  // namespace

WideLineLayer startWideLines(WideLineMasks& masks, HDC target, SIZE area, COLORREF colour,
                             int width) {
    WideLineLayer layer;
    layer.masks = &masks;
    layer.target = target;
    layer.area = area;
    layer.colour = colour;
    layer.width = std::max(width, 1);
    layer.masked = keepMasks(masks, target, area, layer.width);
    if (layer.masked)
        masks.line.reset(area.cx + 2 * masks.margin, area.cy + 2 * masks.margin);
    return layer;
}

void addWideLines(WideLineLayer& layer, const MapPolylines& runs) {
    if (runs.runLengths.empty())
        return;
    if (!layer.masked) {
        drawShifted(layer.target, runs, layer.colour, layer.width);
        return;
    }
    int left = runs.points.front().x, right = left, top = runs.points.front().y, bottom = top;
    for (const DevicePoint& p : runs.points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    if (!layer.anything)
        layer.reached = {left, top, right + 1, bottom + 1};
    else
        layer.reached = {std::min<LONG>(layer.reached.left, left),
                         std::min<LONG>(layer.reached.top, top),
                         std::max<LONG>(layer.reached.right, right + 1),
                         std::max<LONG>(layer.reached.bottom, bottom + 1)};
    layer.anything = true;
    const int m = layer.masks->margin;
    drawRunsIntoMask(layer.masks->line, runs, m, m);
}

void finishWideLines(WideLineLayer& layer) {
    if (!layer.masked || !layer.anything)
        return;
    const int first = -(layer.width - 1) / 2, last = first + layer.width - 1;
    // The box the shifted pixels reach, inside the area.
    const LONG left = std::max<LONG>(layer.reached.left + first, 0);
    const LONG top = std::max<LONG>(layer.reached.top + first, 0);
    const LONG right = std::min<LONG>(layer.reached.right + last, layer.area.cx);
    const LONG bottom = std::min<LONG>(layer.reached.bottom + last, layer.area.cy);
    if (left >= right || top >= bottom)
        return;
    WideLineMasks& masks = *layer.masks;
    widenMask(masks.line, masks.margin, layer.width, masks.wide, top, bottom, left, right);
    // Nothing of the system may still be drawing into the section's pixels.
    GdiFlush();
    const size_t stride = masks.wide.stride, byte0 = static_cast<size_t>(left) / 8;
    const size_t bytes = (static_cast<size_t>(right) + 7) / 8 - byte0;
    for (LONG y = top; y < bottom; ++y)
        std::memcpy(static_cast<uint8_t*>(masks.bits) + stride * y + byte0,
                    masks.wide.bits.data() + stride * y + byte0, bytes);
    SelectedObject bitmap(masks.dc->dc, masks.bitmap.get());
    const HDC dc = layer.target;
    const COLORREF text = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = SetBkColor(dc, RGB(255, 255, 255));
    SetDCBrushColor(dc, layer.colour);
    {
        SelectedObject brush(dc, GetStockObject(DC_BRUSH));
        BitBlt(dc, left, top, right - left, bottom - top, masks.dc->dc, left, top,
               BRUSH_WHERE_SOURCE_IS_WHITE);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

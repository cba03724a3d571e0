#pragma once
// Where the state map's legend and scale bar sit on the map area, in pixels: the window draws
// them there, and the fit keeps the state's outline out from under them. Lengths are in 96-dpi
// units; the texts' widths come from the window, which measures them in its font.
#include <cstdint>

#include "paint/map_view.h"

constexpr int MAP_LEGEND_MARGIN = 8;  // from the map's corner
constexpr int MAP_LEGEND_LINE_HEIGHT = 18;
constexpr int MAP_LEGEND_SAMPLE_LENGTH = 32;  // long enough for a marker at each end
constexpr int MAP_LEGEND_PADDING = 6;
constexpr int MAP_SCALE_BAR_MAX = 120;     // the bar's longest length
constexpr int MAP_SCALE_BAR_LEFT = 12;     // from the map's left edge
constexpr int MAP_SCALE_BAR_ABOVE = 14;    // the bar's line above the map's bottom edge
constexpr int MAP_SCALE_BAR_TICK = 5;      // the end ticks' height
constexpr int MAP_SCALE_BAR_PEN = 2;       // the bar's line width
constexpr int MAP_SCALE_BAR_TEXT_GAP = 6;  // between the bar's right end and its length

// A box of the map area in pixels; a point on its edge is inside.
struct ScreenBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool contains(ScreenPoint p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    bool overlaps(const ScreenBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The legend in the map's top left corner: `rows` lines of a sample and a text, the widest
// text `widestText` pixels.
ScreenBox mapLegendBox(double dpiScale, int32_t widestText, int32_t rows);

// The scale bar in the map's bottom left corner as it is at its longest, with its length
// written `textWidth` by `textHeight` pixels after it: where the bar may ever be drawn.
ScreenBox mapScaleBarBox(double dpiScale, int32_t areaHeight, int32_t textWidth,
                         int32_t textHeight);

// Where the bar's line is drawn: its left end, and the line's height.
struct ScaleBarPlace {
    int32_t x = 0;
    int32_t y = 0;
};
ScaleBarPlace mapScaleBarPlace(double dpiScale, int32_t areaHeight);

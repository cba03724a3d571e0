/*
 * Works out the overlay boxes from lengths that are each scaled to whole pixels before they are
 * added. The legend hangs from the top left corner, while the scale bar is measured up from the
 * area's height, and its box starts from the same place the bar's line is drawn at.
 */
#include "paint/map_overlays.h"

#include <algorithm>

#include "platform/scaling.h"

ScreenBox mapLegendBox(double dpiScale, int32_t widestText, int32_t rows) {
    const int32_t margin = scaledBy(dpiScale, MAP_LEGEND_MARGIN);
    const int32_t pad = scaledBy(dpiScale, MAP_LEGEND_PADDING);
    const int32_t sample = scaledBy(dpiScale, MAP_LEGEND_SAMPLE_LENGTH);
    const int32_t line = scaledBy(dpiScale, MAP_LEGEND_LINE_HEIGHT);
    // At scale 1, a 100 pixel text and 3 rows give a right edge of 8 + 18 + 32 + 100 = 158 and a
    // bottom of 8 + 12 + 54 = 74. Negative widths or row counts count as 0.
    return {static_cast<double>(margin), static_cast<double>(margin),
            static_cast<double>(margin + pad * 3 + sample + std::max(widestText, 0)),
            static_cast<double>(margin + pad * 2 + line * std::max(rows, 0))};
}

ScaleBarPlace mapScaleBarPlace(double dpiScale, int32_t areaHeight) {
    return {scaledBy(dpiScale, MAP_SCALE_BAR_LEFT),
            areaHeight - scaledBy(dpiScale, MAP_SCALE_BAR_ABOVE)};
}

ScreenBox mapScaleBarBox(double dpiScale, int32_t areaHeight, int32_t textWidth,
                         int32_t textHeight) {
    const ScaleBarPlace at = mapScaleBarPlace(dpiScale, areaHeight);
    const int32_t pen = scaledBy(dpiScale, MAP_SCALE_BAR_PEN);
    const int32_t tick = scaledBy(dpiScale, MAP_SCALE_BAR_TICK) + 1;
    // The text's bottom sits two units below the line, as the window draws it.
    const int32_t textTop = at.y - textHeight + scaledBy(dpiScale, 2);
    // Whichever reaches farther, tick or text, sets the edge. At scale 1 with height 400 and a 16
    // pixel text, the line is at 386 and the text top at 372, so the box runs from 370 to 388.
    const int32_t top = std::min(at.y - tick, textTop) - pen;
    const int32_t bottom = std::max(at.y + pen, textTop + textHeight);
    const int32_t right = at.x + scaledBy(dpiScale, MAP_SCALE_BAR_MAX) +
                          scaledBy(dpiScale, MAP_SCALE_BAR_TEXT_GAP) + std::max(textWidth, 0);
    return {static_cast<double>(at.x - pen), static_cast<double>(top), static_cast<double>(right),
            static_cast<double>(bottom)};
}

#pragma once
// Lines of one colour drawn onto the map's picture for a fraction of what the system's pen
// costs: under Wine each point handed to PolyPolyline costs more than setting the few pixels
// between two points, and a wide pen is more than a hundred times slower than a thin one. The
// runs are stepped into a one-bit mask by the map's own code (paint/line_mask.h), widened
// there to the line's width, and the colour goes through the mask onto the picture in one
// blit over the box the runs reach.
#include <windows.h>

#include <optional>

#include "paint/line_mask.h"
#include "paint/map_decimation.h"
#include "platform/win32/scope_objects.h"

// The masks a layer is made in, kept from one drawing to the next while the area stays the
// same size.
struct WideLineMasks {
    LineMask line;         // the runs one pixel wide, `margin` larger than the area each way
    LineMask wide;         // the same widened, the area's size
    OwnedBitmap bitmap;    // `wide` as the picture takes it: a one-bit DIB section
    void* bits = nullptr;  // its pixels
    std::optional<MemoryDc> dc;
    SIZE area{};
    int margin = 0;  // at least the largest shift of any width drawn
};

// One layer of lines of one colour being drawn onto `target`, whose picture is `area`.
struct WideLineLayer {
    WideLineMasks* masks = nullptr;
    HDC target = nullptr;
    SIZE area{};
    COLORREF colour = 0;
    int width = 1;
    RECT reached{};  // where the one-pixel runs lie, in the area's pixels
    bool anything = false;
    bool masked = false;  // false: no mask could be made, the runs go straight to the target
};

// A layer `width` pixels wide: the pixels of the one-pixel line shifted right and down by every
// (dx, dy) of first .. first + width - 1, first being -(width - 1) / 2.
WideLineLayer startWideLines(WideLineMasks& masks, HDC target, SIZE area, COLORREF colour,
                             int width);
void addWideLines(WideLineLayer& layer, const MapPolylines& runs);
// Lays the layer's colour onto the target.
void finishWideLines(WideLineLayer& layer);

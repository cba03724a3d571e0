#pragma once
// Where the state map first opens: beside the main window where the work area has room for
// it, else over the main window's left part, its results, so that the preview, Add section,
// the sheet and Save stay in sight. A pure rule over screen rectangles in pixels; the window
// gathers them.
#include <cstdint>

struct PlaceRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool overlaps(const PlaceRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct MapPlaceInputs {
    PlaceRect owner;          // the main window, frame included
    PlaceRect keep;           // the parts of the main window the map must leave in sight
    PlaceRect work;           // the work area of the main window's monitor
    int32_t wantedWidth = 0;  // the map's size, frame included, where it fits
    int32_t wantedHeight = 0;
    int32_t minWidth = 0;  // the smallest the map may be made
    int32_t minHeight = 0;
    int32_t gap = 0;  // kept between the map and what it leaves in sight
};

// The main window's preview, Add section, sheet and Save in its client area, in pixels at
// `dpiScale`.
PlaceRect keptClientArea(double dpiScale);

// In order: beside the main window at the wanted width, or narrower down to the smallest;
// then beside the kept parts, over the rest of the main window; then above or below them;
// at last against the work area's right edge. Never larger than the work area.
PlaceRect mapFirstPlace(const MapPlaceInputs& in);

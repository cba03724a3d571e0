#include "paint/map_fit.h"

#include <algorithm>
#include <cmath>

namespace {

// Each try is this much smaller than the one before; a state too wide for the free room is
// given up on after the scale has halved, for the fit beside the column.
constexpr double SHRINK_STEP = 0.97;
constexpr int SHRINK_TRIES = 23;

// The box's screen corners at `view`.
struct Extent {
    ScreenPoint topLeft;
    ScreenPoint bottomRight;
};
Extent extentOf(const MapView& view, const PlaneBox& box) {
    return {planeToScreen(view, {box.minX, box.maxY}), planeToScreen(view, {box.maxX, box.minY})};
}

// Where the free room lies beside the covered boxes: right of all of them, and between those
// in the top half and those in the bottom half.
struct FreeRoom {
    double left;
    double top;
    double bottom;
};
FreeRoom freeRoomOf(std::span<const ScreenBox> covered, int32_t height, double margin) {
    FreeRoom room{margin, margin, height - margin};
    for (const ScreenBox& b : covered) {
        room.left = std::max(room.left, b.right + margin);
        if (b.top < height * 0.5)
            room.top = std::max(room.top, b.bottom + margin);
        else
            room.bottom = std::min(room.bottom, b.top - margin);
    }
    return room;
}

// `view` moved so that the box's picture sits at the left, middle or right (-1, 0, 1) of the
// room inside the margin, or against the free room right of the covered boxes (2); and
// likewise at the top, middle or bottom, or in the middle of the free band between them (2).
MapView aligned(MapView view, const PlaneBox& box, double margin, int across, int down,
                const FreeRoom& room) {
    const Extent e = extentOf(view, box);
    double dx = 0.0, dy = 0.0;
    if (across < 0)
        dx = margin - e.topLeft.x;
    else if (across == 1)
        dx = (view.width - margin) - e.bottomRight.x;
    else if (across == 2)
        dx = room.left - e.topLeft.x;
    if (down < 0)
        dy = margin - e.topLeft.y;
    else if (down == 1)
        dy = (view.height - margin) - e.bottomRight.y;
    else if (down == 2)
        dy = (room.top + room.bottom) * 0.5 - (e.topLeft.y + e.bottomRight.y) * 0.5;
    return panMapView(view, dx, dy);
}

// Whether the box's picture lies within the margin of every edge (half a pixel spare).
bool insideMargins(const MapView& view, const PlaneBox& box, double margin) {
    const Extent e = extentOf(view, box);
    const double spare = margin - 0.5;
    return e.topLeft.x >= spare && e.topLeft.y >= spare && e.bottomRight.x <= view.width - spare &&
           e.bottomRight.y <= view.height - spare;
}

}  // namespace

bool anyPointCovered(const MapView& view, std::span<const PlanePoint> points,
                     std::span<const ScreenBox> covered) {
    if (covered.empty())
        return false;
    // Points below and right of every box are passed over with two comparisons.
    double right = covered[0].right, bottom = covered[0].bottom, top = covered[0].top;
    for (const ScreenBox& b : covered) {
        right = std::max(right, b.right);
        bottom = std::max(bottom, b.bottom);
        top = std::min(top, b.top);
    }
    for (PlanePoint p : points) {
        const ScreenPoint s = planeToScreen(view, p);
        if (s.x > right || s.y > bottom || s.y < top)
            continue;
        for (const ScreenBox& b : covered)
            if (b.contains(s))
                return true;
    }
    return false;
}

MapView fitMapViewClear(StatePlane plane, const PlaneBox& box, std::span<const PlanePoint> outline,
                        int32_t width, int32_t height, double marginPixels,
                        std::span<const ScreenBox> covered) {
    const MapView plain = fitMapView(plane, box, width, height, marginPixels);
    if (box.empty() || !anyPointCovered(plain, outline, covered))
        return plain;
    // The covered boxes sit on the left, so right of them is free from top to bottom.
    double column = 0.0;
    for (const ScreenBox& b : covered) column = std::max(column, b.right);
    MapView beside = fitMapView(plane, box, static_cast<int32_t>(std::floor(width - column)),
                                height, marginPixels);
    // Fitted to the room right of the column and put against the right margin, the picture
    // starts right of the column.
    const FreeRoom room = freeRoomOf(covered, height, marginPixels);
    beside = aligned(resizeMapView(beside, width, height), box, marginPixels, 1, 0, room);
    constexpr int SIDES[] = {0, 1, -1, 2};
    MapView tried = plain;
    for (int i = 1; i <= SHRINK_TRIES; ++i) {
        tried.pixelsPerDegree = plain.pixelsPerDegree * std::pow(SHRINK_STEP, i);
        if (tried.pixelsPerDegree <= beside.pixelsPerDegree)
            break;
        for (int across : SIDES) {
            for (int down : SIDES) {
                const MapView moved = aligned(tried, box, marginPixels, across, down, room);
                if (insideMargins(moved, box, marginPixels) &&
                    !anyPointCovered(moved, outline, covered))
                    return moved;
            }
        }
    }
    return beside;
}

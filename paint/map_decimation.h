#pragma once
// Turns lines of the plane into the point runs one PolyPolyline draws, drawing fewer points
// where many fall on one pixel and nothing outside the view:
// - a line whose box is outside the view is skipped; inside a line, a run ends before a stretch
//   whose segments all lie outside the view and starts again where one comes back in;
// - a point is left out when it rounds to the pixel of the last drawn point or to one next to it
//   (across, down or diagonally); the first and the last point of every line (and of every run)
//   are always drawn at their own pixel;
// - every drawn point is a point of the line rounded to the nearest pixel, so none moves by more
//   than a pixel, and a point left out rounds to a drawn point's pixel or to one next to it.
#include <cstdint>
#include <span>
#include <vector>

#include "paint/map_lines.h"
#include "paint/map_view.h"
#include "paint/route_projection.h"

// Point runs for PolyPolyline: DevicePoint has the layout of POINT, runLengths of the DWORD
// counts; every run holds at least two points.
struct MapPolylines {
    std::vector<DevicePoint> points;
    std::vector<uint32_t> runLengths;
    void clear() {
        points.clear();
        runLengths.clear();
    }
};

// How far outside the client area drawing still reaches, in pixels, so that a wide pen's end
// is never cut at the edge.
constexpr double MAP_CULL_MARGIN_PIXELS = 4.0;

// The pixels of the client area that segments of one colour already drew, so that lines lying
// on top of each other (the two directions of a divided road, sections drawn over one another
// when zoomed out) draw their shared pixels once. A short segment (at most
// MAP_COVERED_SEGMENT_PIXELS across and down) is left out when its two ends and its middle are
// marked; a drawn segment marks its ends and its middle. Pixels outside the area are never
// marked, so nothing off the client area is left out. Reset before each picture.
constexpr int32_t MAP_COVERED_SEGMENT_PIXELS = 4;

struct DrawnPixels {
    int32_t width = 0;
    int32_t height = 0;
    // One bit a pixel, row by row, pixel i in bit i % 8 of byte i / 8: an eighth of the
    // memory of a byte each, and a picture's marks stay in the cache.
    std::vector<uint8_t> bits;

    void reset(int32_t width, int32_t height);
    bool has(DevicePoint p) const {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return false;
        const size_t i = static_cast<size_t>(p.y) * width + p.x;
        return (bits[i >> 3] >> (i & 7)) & 1;
    }
    void mark(DevicePoint p) {
        if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height)
            return;
        const size_t i = static_cast<size_t>(p.y) * width + p.x;
        bits[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    }
    void markSegment(DevicePoint a, DevicePoint b);
    bool covers(DevicePoint a, DevicePoint b) const;
};

// Appends the runs of the lines `lineIndices` of `lines` (any order; out-of-range indices are
// skipped) at `view` to `out`. With `drawn`, what earlier segments of the same picture already
// drew is left out as DrawnPixels says, and what is drawn is marked.
void decimateLines(const MapLines& lines, std::span<const uint32_t> lineIndices,
                   const MapView& view, MapPolylines& out, DrawnPixels* drawn = nullptr);

// The same for every line of `lines`.
void decimateAllLines(const MapLines& lines, const MapView& view, MapPolylines& out,
                      DrawnPixels* drawn = nullptr);

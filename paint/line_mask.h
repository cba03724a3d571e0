#pragma once
// The map's lines as one bit a pixel, stepped by the map's own code: handing each point to the
// system costs more than setting the few pixels between two of them, and a line wider than a
// pixel is its one-pixel mask laid over itself, not the line drawn again. The bits are laid out
// as a top-down one-bit device-independent bitmap: rows of whole 32-bit words, the leftmost
// pixel in a byte's top bit, so that the picture takes them as they are.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "paint/map_decimation.h"

struct LineMask {
    int32_t width = 0;
    int32_t height = 0;
    size_t stride = 0;  // bytes a row
    std::vector<uint8_t> bits;

    // `width` x `height`, every pixel clear.
    void reset(int32_t width, int32_t height);
    bool has(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return false;
        return (bits[static_cast<size_t>(y) * stride + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
    void set(int32_t x, int32_t y) {
        bits[static_cast<size_t>(y) * stride + (x >> 3)] |= static_cast<uint8_t>(0x80u >> (x & 7));
    }
};

// Sets the pixels of every segment of `runs`, moved by (offsetX, offsetY): as a one-pixel
// pen draws a polyline, each segment from its first pixel up to the one before its last, the
// pixel across the shorter way rounded to the nearest, a half to the smaller coordinate.
// What falls outside the mask is left out, however far the segment reaches.
void drawRunsIntoMask(LineMask& mask, const MapPolylines& runs, int32_t offsetX, int32_t offsetY);

// Rows `firstRow` .. `endRow` - 1 of `out` (out.width x out.height), over the whole bytes of
// columns `firstColumn` .. `endColumn` - 1: pixel (x, y) is set where `line` has
// (x - dx + margin, y - dy + margin) for some shift dx, dy of first .. first + width - 1, first
// being -(width - 1) / 2, and clear elsewhere: a width-pixel square brush run along the line.
// `line` is `margin` pixels larger on every side than `out`, margin at least the largest shift.
void widenMask(const LineMask& line, int32_t margin, int32_t width, LineMask& out, int32_t firstRow,
               int32_t endRow, int32_t firstColumn, int32_t endColumn);

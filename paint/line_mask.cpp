#include "paint/line_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The steps i (0 .. steps - 1) at which a coordinate start + (i * delta + rounding) / steps,
// moving monotonically, lies in [0, size): found in floating point and widened by one each
// way, since every pixel is checked again as it is set.
void clipSteps(int64_t start, int64_t delta, int64_t steps, int32_t size, int64_t& from,
               int64_t& to) {
    if (delta == 0) {
        if (start < 0 || start >= size)
            to = from;  // nothing
        return;
    }
    const double a = (0.0 - start) * steps / static_cast<double>(delta);
    const double b = (size - 1.0 - start) * steps / static_cast<double>(delta);
    const double low = std::min(a, b), high = std::max(a, b);
    from = std::max<int64_t>(from, static_cast<int64_t>(std::floor(std::max(low, -1.0))) - 1);
    to = std::min<int64_t>(to, static_cast<int64_t>(std::ceil(std::min(high, 4e18))) + 2);
}

// The segment's pixels, both its ends inside the mask (and so every pixel between): the same
// steps as below, without a check a pixel.
void drawInside(LineMask& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const int32_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    uint8_t* const bits = mask.bits.data();
    const auto stride = static_cast<ptrdiff_t>(mask.stride);
    const ptrdiff_t rowStep = sy * stride;
    if (adx >= ady) {
        // A half rounds down the screen (see drawSegment).
        int32_t remainder = adx - (sy > 0 ? 1 : 0), y = y0, x = x0;
        uint8_t* row = bits + y * stride;
        for (int32_t i = 0; i < adx; ++i, x += sx) {
            row[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
            remainder += 2 * ady;
            if (remainder >= 2 * adx) {
                remainder -= 2 * adx;
                row += rowStep;
            }
        }
    } else {
        int32_t remainder = ady - (sx > 0 ? 1 : 0), x = x0;
        uint8_t* row = bits + y0 * stride;
        for (int32_t i = 0; i < ady; ++i, row += rowStep) {
            row[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
            remainder += 2 * adx;
            if (remainder >= 2 * ady) {
                remainder -= 2 * ady;
                x += sx;
            }
        }
    }
}

void drawSegment(LineMask& mask, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < mask.width && x1 < mask.width &&
        y0 < mask.height && y1 < mask.height) {
        drawInside(mask, static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                   static_cast<int32_t>(x1), static_cast<int32_t>(y1));
        return;
    }
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool alongX = adx >= ady;
    const int64_t steps = alongX ? adx : ady;
    if (steps == 0)
        return;  // a segment of one point draws nothing, as a one-pixel pen's does
    const int64_t minor = alongX ? ady : adx;
    const int64_t majorStart = alongX ? x0 : y0, minorStart = alongX ? y0 : x0;
    const int64_t majorSign = (alongX ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorSign = (alongX ? dy : dx) < 0 ? -1 : 1;
    const int32_t majorSize = alongX ? mask.width : mask.height;
    const int32_t minorSize = alongX ? mask.height : mask.width;
    int64_t from = 0, to = steps;
    clipSteps(majorStart, majorSign * steps, steps, majorSize, from, to);
    clipSteps(minorStart, minorSign * minor, steps, minorSize, from, to);
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, steps);
    if (from >= to)
        return;
    // The minor offset at step i is the nearest to i minor / steps, a half rounded towards
    // smaller coordinates as the system's pen does: floor((2 i minor + steps - 1) / (2 steps))
    // moving to larger ones, floor((2 i minor + steps) / (2 steps)) to smaller; stepped on from
    // `from` by its remainder.
    const int64_t twice = 2 * steps;
    const __int128 first =
        static_cast<__int128>(2) * from * minor + steps - (minorSign > 0 ? 1 : 0);
    int64_t offset = static_cast<int64_t>(first / twice);
    int64_t remainder = static_cast<int64_t>(first % twice);
    int64_t major = majorStart + majorSign * from;
    for (int64_t i = from; i < to; ++i) {
        const int64_t m = minorStart + minorSign * offset;
        const int64_t x = alongX ? major : m, y = alongX ? m : major;
        if (x >= 0 && y >= 0 && x < mask.width && y < mask.height)
            mask.set(static_cast<int32_t>(x), static_cast<int32_t>(y));
        major += majorSign;
        remainder += 2 * minor;
        if (remainder >= twice) {
            remainder -= twice;
            ++offset;
        }
    }
}

// `count` bytes of a row's bits starting at bit `offset` (leftmost first), ORed into `out`.
void orBitsFrom(const uint8_t* row, size_t rowBytes, size_t offset, uint8_t* out, size_t count) {
    const size_t byte = offset >> 3;
    const unsigned shift = offset & 7;
    if (shift == 0) {
        for (size_t j = 0; j < count && byte + j < rowBytes; ++j) out[j] |= row[byte + j];
        return;
    }
    for (size_t j = 0; j < count && byte + j < rowBytes; ++j) {
        const unsigned high = static_cast<unsigned>(row[byte + j]) << shift;
        const unsigned low = byte + j + 1 < rowBytes ? row[byte + j + 1] >> (8 - shift) : 0u;
        out[j] |= static_cast<uint8_t>(high | low);
    }
}

}  // namespace

void LineMask::reset(int32_t w, int32_t h) {
    width = std::max<int32_t>(w, 0);
    height = std::max<int32_t>(h, 0);
    stride = (static_cast<size_t>(width) + 31) / 32 * 4;
    bits.assign(stride * height, 0);
}

void drawRunsIntoMask(LineMask& mask, const MapPolylines& runs, int32_t offsetX, int32_t offsetY) {
    size_t at = 0;
    for (const uint32_t length : runs.runLengths) {
        for (uint32_t i = 1; i < length; ++i) {
            const DevicePoint a = runs.points[at + i - 1], b = runs.points[at + i];
            drawSegment(mask, static_cast<int64_t>(a.x) + offsetX,
                        static_cast<int64_t>(a.y) + offsetY, static_cast<int64_t>(b.x) + offsetX,
                        static_cast<int64_t>(b.y) + offsetY);
        }
        at += length;
    }
}

void widenMask(const LineMask& line, int32_t margin, int32_t width, LineMask& out, int32_t firstRow,
               int32_t endRow, int32_t firstColumn, int32_t endColumn) {
    const int32_t passes = std::max(width, 1);
    const int32_t first = -(passes - 1) / 2, last = first + passes - 1;
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, out.height);
    firstColumn = std::max(firstColumn, 0);
    endColumn = std::min(endColumn, out.width);
    if (firstRow >= endRow || firstColumn >= endColumn)
        return;
    // Whole bytes of the columns asked for.
    const size_t byte0 = static_cast<size_t>(firstColumn) >> 3;
    const size_t bytes = ((static_cast<size_t>(endColumn) + 7) >> 3) - byte0;
    // Across first, each source row once (rows firstRow - last .. endRow - 1 - first, moved by
    // the margin); then down, each out row the OR of `passes` of them.
    const int32_t sourceFirst = firstRow - last, sourceEnd = endRow - first;
    std::vector<uint8_t> across(static_cast<size_t>(sourceEnd - sourceFirst) * bytes, 0);
    for (int32_t y = sourceFirst; y < sourceEnd; ++y) {
        const int32_t source = y + margin;
        if (source < 0 || source >= line.height)
            continue;
        const uint8_t* row = line.bits.data() + static_cast<size_t>(source) * line.stride;
        uint8_t* target = across.data() + static_cast<size_t>(y - sourceFirst) * bytes;
        for (int32_t dx = first; dx <= last; ++dx)
            orBitsFrom(row, line.stride, byte0 * 8 + static_cast<size_t>(margin - dx), target,
                       bytes);
    }
    for (int32_t y = firstRow; y < endRow; ++y) {
        uint8_t* target = out.bits.data() + static_cast<size_t>(y) * out.stride + byte0;
        std::memset(target, 0, bytes);
        for (int32_t dy = first; dy <= last; ++dy) {
            const uint8_t* from = across.data() + static_cast<size_t>(y - dy - sourceFirst) * bytes;
            for (size_t j = 0; j < bytes; ++j) target[j] |= from[j];
        }
        // The bits past the last pixel stay clear.
        if (byte0 + bytes == (static_cast<size_t>(out.width) + 7) / 8 && out.width % 8 != 0)
            target[bytes - 1] &= static_cast<uint8_t>(0xFFu << (8 - out.width % 8));
    }
}

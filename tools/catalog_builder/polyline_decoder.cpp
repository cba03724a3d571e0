/*
 * Rebuilds absolute points from a text of signed deltas. A single cursor runs through the text,
 * and the decoder takes two values from it per point, latitude first, adding each to its own
 * 64-bit running sum. The sums are not held to any coordinate range here; the caller checks that.
 */
#include "tools/catalog_builder/polyline_decoder.h"

#include <stdexcept>
#include <string>

namespace {

constexpr int CHUNK_BITS = 5;
constexpr unsigned CHUNK_OFFSET = 63;
constexpr unsigned MORE_FLAG = 0x20;
constexpr int VALUE_BITS = 32;  // the format carries signed 32-bit deltas

// Reads one zigzag-coded value starting at `at`, leaving `at` after its last chunk.
int64_t readValue(std::string_view text, size_t& at) {
    const size_t start = at;
    uint64_t value = 0;
    for (int shift = 0;; shift += CHUNK_BITS) {
        if (at == text.size())
            throw std::invalid_argument("value cut off at character " + std::to_string(start + 1));
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (c < CHUNK_OFFSET || c > 126)
            throw std::invalid_argument("character " + std::to_string(at + 1) +
                                        " is not part of an encoded polyline");
        // Seven chunks, at shifts 0 to 30, are enough for 32 bits; an eighth, at shift 35, is
        // refused before it is shifted in.
        if (shift >= VALUE_BITS)
            throw std::invalid_argument("value at character " + std::to_string(start + 1) +
                                        " is wider than 32 bits");
        const unsigned chunk = c - CHUNK_OFFSET;
        value |= static_cast<uint64_t>(chunk & (MORE_FLAG - 1)) << shift;
        ++at;
        if ((chunk & MORE_FLAG) == 0)
            break;
    }
    // The seventh chunk has five bits but room for only two, so an excess can still show here.
    if (value > UINT32_MAX)
        throw std::invalid_argument("value at character " + std::to_string(start + 1) +
                                    " is wider than 32 bits");
    // The lowest bit is the sign: 6 gives 3, and 5 gives -2 - 1 = -3.
    const int64_t magnitude = static_cast<int64_t>(value >> 1);
    return (value & 1) ? -magnitude - 1 : magnitude;
}

}  // namespace

std::vector<EncodedPoint> decodePolyline(std::string_view text) {
    std::vector<EncodedPoint> points;
    decodePolyline(text, points);
    return points;
}

void decodePolyline(std::string_view text, std::vector<EncodedPoint>& points) {
    points.clear();
    int64_t latitude = 0;
    int64_t longitude = 0;
    size_t at = 0;
    while (at < text.size()) {
        latitude += readValue(text, at);
        // Without this test readValue would report the missing longitude as a value cut off.
        if (at == text.size())
            throw std::invalid_argument("latitude without longitude at the end");
        longitude += readValue(text, at);
        points.push_back({latitude, longitude});
    }
}

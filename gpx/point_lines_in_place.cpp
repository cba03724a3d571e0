#include "gpx/point_lines_in_place.h"

#include <cstring>

#include "gpx/gpx_writer.h"

size_t matchPointLinesInPlace(std::span<const uint8_t> bytes, std::span<const GeoPoint> points,
                              size_t& consumed) {
    consumed = 0;
    char expected[TRACK_POINT_BUFFER];
    size_t matched = 0;
    for (const GeoPoint& point : points) {
        const size_t length = trackPointLine(point, expected);
        if (length == 0 || length > bytes.size() - consumed ||
            std::memcmp(bytes.data() + consumed, expected, length) != 0)
            break;
        consumed += length;
        ++matched;
    }
    return matched;
}

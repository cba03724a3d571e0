#include "gpx/point_lines_in_place.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view LAT = "<trkpt lat=\"";
constexpr std::string_view LON = "\" lon=\"";
constexpr std::string_view END = "\"/>\n";

bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The count of the text at `p` in the one form microdegreeText writes: a minus for a negative
// count, the whole degrees with no leading zero (at most nine digits), a full stop and six
// decimals. Each count has exactly one such text, so the text is the writer's if and only if
// its count is the coordinate's. False for bytes of any other form, or that run past `end`.
bool readMicrodegrees(const uint8_t*& p, const uint8_t* end, long long& k) {
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const uint8_t* digits = p;
    unsigned long long magnitude = 0;
    while (p < end && isDigit(*p) && p - digits < 9) magnitude = magnitude * 10 + (*p++ - '0');
    const ptrdiff_t count = p - digits;
    if (count == 0 || (count > 1 && *digits == '0') || p >= end || *p != '.' || end - p < 7)
        return false;
    ++p;
    for (int i = 0; i < 6; ++i, ++p) {
        if (!isDigit(*p))
            return false;
        magnitude = magnitude * 10 + (*p - '0');
    }
    if (negative && magnitude == 0)
        return false;  // "-0.000000" is printf's text of minus zero, never a count's
    k = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    return true;
}

bool literal(const uint8_t*& p, const uint8_t* end, std::string_view text) {
    if (static_cast<size_t>(end - p) < text.size() || std::memcmp(p, text.data(), text.size()))
        return false;
    p += text.size();
    return true;
}

}  // namespace

size_t matchPointLinesInPlace(std::span<const uint8_t> bytes,
                              std::span<const MicrodegreePoint> points, size_t& consumed) {
    consumed = 0;
    const uint8_t* const end = bytes.data() + bytes.size();
    const uint8_t* p = bytes.data();
    size_t matched = 0;
    for (const MicrodegreePoint& point : points) {
        // The digits in the file are read and compared with the stored counts: no text is
        // made of the coordinates.
        long long latitude = 0, longitude = 0;
        if (!literal(p, end, LAT) || !readMicrodegrees(p, end, latitude) ||
            latitude != point.latitude || !literal(p, end, LON) ||
            !readMicrodegrees(p, end, longitude) || longitude != point.longitude ||
            !literal(p, end, END))
            break;
        consumed = static_cast<size_t>(p - bytes.data());
        ++matched;
    }
    return matched;
}

bool writtenPointOfLine(std::span<const uint8_t> line, MicrodegreePoint& point) {
    const uint8_t* const end = line.data() + line.size();
    const uint8_t* p = line.data();
    long long latitude = 0, longitude = 0;
    if (!literal(p, end, LAT) || !readMicrodegrees(p, end, latitude) || !literal(p, end, LON) ||
        !readMicrodegrees(p, end, longitude) || !literal(p, end, END) || p != end)
        return false;
    // A count the catalog cannot hold is no stored point's, so no written line's either.
    constexpr long long LONGITUDE_MAX = 180'000'000, LATITUDE_MAX = 90'000'000;
    if (longitude < -LONGITUDE_MAX || longitude > LONGITUDE_MAX || latitude < -LATITUDE_MAX ||
        latitude > LATITUDE_MAX)
        return false;
    point = {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
    return true;
}

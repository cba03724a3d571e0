#include "gpx/point_lines_in_place.h"

#include <array>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view LAT = "<trkpt lat=\"";
constexpr std::string_view LON = "\" lon=\"";
constexpr std::string_view END = "\"/>\n";

// The whole degrees of a count within the catalog's range: at most 180.
constexpr int DEGREES_MAX = 180;
// Room for the longest line of a stored point (44 bytes) and the bytes a compare reads.
constexpr size_t EXPECTED_LINE_ROOM = 48;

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

// Three decimal digits of each value below a thousand, and the text of each whole degree a
// stored count can have, with its length: the writer's digits, looked up.
struct DigitTables {
    std::array<std::array<char, 4>, 1000> threeDigits{};
    std::array<std::array<char, 4>, DEGREES_MAX + 1> degrees{};
    std::array<uint8_t, DEGREES_MAX + 1> degreeLength{};
};

constexpr DigitTables makeDigitTables() {
    DigitTables t;
    for (int i = 0; i < 1000; ++i)
        t.threeDigits[i] = {static_cast<char>('0' + i / 100), static_cast<char>('0' + i / 10 % 10),
                            static_cast<char>('0' + i % 10), 0};
    for (int d = 0; d <= DEGREES_MAX; ++d) {
        const int length = d >= 100 ? 3 : d >= 10 ? 2 : 1;
        for (int i = 0, rest = d; i < length; ++i, rest /= 10)
            t.degrees[d][length - 1 - i] = static_cast<char>('0' + rest % 10);
        t.degreeLength[d] = static_cast<uint8_t>(length);
    }
    return t;
}

constexpr DigitTables DIGITS = makeDigitTables();

// The count's text as microdegreeSumText writes it (a minus for a negative count, the whole
// degrees, a full stop and six decimals) at `out`; false for a count beyond the catalog's
// range, whose text the caller leaves to the line checks. Writes at most 12 bytes.
bool putCount(int32_t count, char*& out) {
    const uint32_t magnitude =
        count < 0 ? 0u - static_cast<uint32_t>(count) : static_cast<uint32_t>(count);
    const uint32_t degrees = magnitude / 1'000'000;
    if (degrees > DEGREES_MAX) [[unlikely]]
        return false;
    const uint32_t fraction = magnitude % 1'000'000;
    *out = '-';
    out += count < 0;
    std::memcpy(out, DIGITS.degrees[degrees].data(), 4);
    out += DIGITS.degreeLength[degrees];
    *out++ = '.';
    std::memcpy(out, DIGITS.threeDigits[fraction / 1000].data(), 4);
    std::memcpy(out + 3, DIGITS.threeDigits[fraction % 1000].data(), 4);
    out += 6;
    return true;
}

// The writer's line of `point` into `line`, whose first bytes already hold LAT; its length.
bool expectedLine(const MicrodegreePoint& point, char* line, size_t& length) {
    char* out = line + LAT.size();
    if (!putCount(point.latitude, out))
        return false;
    std::memcpy(out, LON.data(), 8);  // LON and one byte that the next count overwrites
    out += LON.size();
    if (!putCount(point.longitude, out))
        return false;
    std::memcpy(out, END.data(), END.size());
    length = static_cast<size_t>(out + END.size() - line);
    return true;
}

// Whether the first `length` bytes at `p` are those of `expected`; both may be read
// EXPECTED_LINE_ROOM bytes far.
bool sameLeadingBytes(const uint8_t* p, const char* expected, size_t length) {
#if defined(__SSE2__)
    uint64_t same = 0;
    for (int i = 0; i < 3; ++i) {
        const __m128i file = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
        const __m128i want = _mm_load_si128(reinterpret_cast<const __m128i*>(expected + 16 * i));
        same |= static_cast<uint64_t>(
                    static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(file, want))))
                << (16 * i);
    }
    const uint64_t wanted = (uint64_t{1} << length) - 1;
    return (same & wanted) == wanted;
#else
    return std::memcmp(p, expected, length) == 0;
#endif
}

}  // namespace

size_t matchPointLinesInPlace(std::span<const uint8_t> bytes,
                              std::span<const MicrodegreePoint> points, size_t& consumed) {
    consumed = 0;
    const uint8_t* const begin = bytes.data();
    const uint8_t* const end = begin + bytes.size();
    const uint8_t* p = begin;
    size_t matched = 0;
    // The writer's line of each point is made here from its counts and compared with the
    // file's bytes where they lie: a line is taken exactly when it is the writer's text.
    alignas(16) char line[EXPECTED_LINE_ROOM];
    std::memcpy(line, LAT.data(), LAT.size());
    for (const MicrodegreePoint& point : points) {
        size_t length = 0;
        if (!expectedLine(point, line, length))
            break;
        const auto available = static_cast<size_t>(end - p);
        if (available >= EXPECTED_LINE_ROOM ? !sameLeadingBytes(p, line, length)
                                            : available < length || std::memcmp(p, line, length))
            break;
        p += length;
        ++matched;
    }
    consumed = static_cast<size_t>(p - begin);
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

#include "gpx/point_lines_in_place.h"

#include <array>
#include <cstring>
#include <string_view>

#include "catalog/microdegree_range.h"

namespace {

constexpr std::string_view LAT = "<trkpt lat=\"";
constexpr std::string_view LON = "\" lon=\"";
constexpr std::string_view END = "\"/>\n";

// The whole degrees of a count within the catalog's range: at most 180.
constexpr int DEGREES_MAX = static_cast<int>(MAX_LONGITUDE_MICRODEGREES / 1'000'000);
// Room for the longest line of a stored point (44 bytes) and the bytes a compare of one reads.
constexpr size_t EXPECTED_LINE_ROOM = 64;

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
// stored count can have with its full stop, and its length: the writer's digits, looked up.
struct DigitTables {
    std::array<std::array<char, 4>, 1000> threeDigits{};
    std::array<std::array<char, 4>, DEGREES_MAX + 1> degrees{};
    std::array<uint8_t, DEGREES_MAX + 1> degreeLength{};
    // The first n bytes of a word kept, the others cleared.
    std::array<std::array<uint8_t, 4>, 5> leading{};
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
        t.degrees[d][length] = '.';
        t.degreeLength[d] = static_cast<uint8_t>(length + 1);
    }
    for (int n = 0; n <= 4; ++n)
        for (int i = 0; i < n; ++i) t.leading[n][i] = 0xFF;
    return t;
}

constexpr DigitTables DIGITS = makeDigitTables();

template <typename Byte>
uint32_t word(const Byte* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A count split as its text shows it; false for a count beyond the catalog's range, whose text
// the caller leaves to the line checks.
struct CountParts {
    bool negative;
    uint32_t degrees;
    uint32_t thousandths;  // the first three decimals
    uint32_t units;        // the last three
};

bool partsOf(int32_t count, CountParts& parts) {
    const uint32_t magnitude =
        count < 0 ? 0u - static_cast<uint32_t>(count) : static_cast<uint32_t>(count);
    const uint32_t fraction = magnitude % 1'000'000;
    parts = {count < 0, magnitude / 1'000'000, fraction / 1000, fraction % 1000};
    return parts.degrees <= DEGREES_MAX;
}

// Whether the count's text as microdegreeSumText writes it (a minus for a negative count, the
// whole degrees, a full stop and six decimals) is at `q`, which is moved past it. Compares
// words in place and reads at most 12 bytes from `q`.
[[gnu::always_inline]] inline bool countAt(const uint8_t*& q, int32_t count) {
    CountParts parts;
    if (!partsOf(count, parts)) [[unlikely]]
        return false;
    bool same = !parts.negative || *q == '-';
    q += parts.negative;
    const uint8_t length = DIGITS.degreeLength[parts.degrees];
    same &= (word(q) & word(DIGITS.leading[length].data())) ==
            word(DIGITS.degrees[parts.degrees].data());
    q += length;
    const uint32_t three = word(DIGITS.leading[3].data());
    same &= (word(q) & three) == word(DIGITS.threeDigits[parts.thousandths].data());
    same &= (word(q + 3) & three) == word(DIGITS.threeDigits[parts.units].data());
    q += 6;
    return same;
}

// Whether the writer's line of `point` is at `p`, with at least EXPECTED_LINE_ROOM bytes at
// hand; `next` is then the byte after it. Every byte of the line is compared, in words.
[[gnu::always_inline]] inline bool lineAt(const uint8_t* p, const MicrodegreePoint& point,
                                          const uint8_t*& next) {
    const uint8_t* q = p;
    bool same = word(q) == word(LAT.data()) && word(q + 4) == word(LAT.data() + 4) &&
                word(q + 8) == word(LAT.data() + 8);
    q += LAT.size();
    same &= countAt(q, point.latitude);
    // The seven bytes of LON as two words that overlap by one.
    same &= word(q) == word(LON.data()) && word(q + 3) == word(LON.data() + 3);
    q += LON.size();
    same &= countAt(q, point.longitude);
    same &= word(q) == word(END.data());
    next = q + END.size();
    return same;
}

// The count's text at `out`, as countAt compares it; writes at most 12 bytes.
void putCount(const CountParts& parts, char*& out) {
    *out = '-';
    out += parts.negative;
    std::memcpy(out, DIGITS.degrees[parts.degrees].data(), 4);
    out += DIGITS.degreeLength[parts.degrees];
    std::memcpy(out, DIGITS.threeDigits[parts.thousandths].data(), 4);
    std::memcpy(out + 3, DIGITS.threeDigits[parts.units].data(), 4);
    out += 6;
}

// The writer's line of `point` into `line` (room for EXPECTED_LINE_ROOM bytes); its length,
// or 0 for a count beyond the catalog's range.
size_t expectedLine(const MicrodegreePoint& point, char* line) {
    CountParts latitude, longitude;
    if (!partsOf(point.latitude, latitude) || !partsOf(point.longitude, longitude))
        return 0;
    char* out = line;
    std::memcpy(out, LAT.data(), LAT.size());
    out += LAT.size();
    putCount(latitude, out);
    std::memcpy(out, LON.data(), LON.size());
    out += LON.size();
    putCount(longitude, out);
    std::memcpy(out, END.data(), END.size());
    return static_cast<size_t>(out + END.size() - line);
}

}  // namespace

size_t matchPointLinesInPlace(std::span<const uint8_t> bytes,
                              std::span<const MicrodegreePoint> points, size_t& consumed) {
    const uint8_t* const begin = bytes.data();
    const uint8_t* const end = begin + bytes.size();
    const uint8_t* p = begin;
    size_t matched = 0;
    // Each line is compared where it lies with the text the writer makes of the point's
    // counts: taken exactly when every byte is the writer's.
    while (matched < points.size() && static_cast<size_t>(end - p) >= EXPECTED_LINE_ROOM) {
        const uint8_t* next = nullptr;
        if (!lineAt(p, points[matched], next))
            break;
        p = next;
        ++matched;
    }
    // Near the end of the bytes at hand, the line is made whole first and compared as far as
    // the bytes reach.
    if (static_cast<size_t>(end - p) < EXPECTED_LINE_ROOM) {
        char line[EXPECTED_LINE_ROOM];
        for (; matched < points.size(); ++matched) {
            const size_t length = expectedLine(points[matched], line);
            if (length == 0 || static_cast<size_t>(end - p) < length ||
                std::memcmp(p, line, length) != 0)
                break;
            p += length;
        }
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
    if (!inMicrodegreeRange(longitude, latitude))
        return false;
    point = {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
    return true;
}

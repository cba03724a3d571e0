/*
 * Takes track names apart from the back: the last occurrence of a marker is found and what follows
 * it is checked strictly. The split functions hand back views into the caller's text, so these are
 * valid only as long as that text is. The base they leave no longer carries its miles, and
 * parseTrackId wants it that way, since it accepts nothing but digits after the number mark.
 */
#include "gpx/saved_track_names.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "catalog/state_table.h"
#include "gpx/saved_text_compare.h"
#include "platform/platform.h"
#include "sheet/stretch_text.h"

namespace saved_sheet {

namespace {

// Digits, a full stop and three decimals: a mile as the writer gives it in a track name.
bool isMileText(std::string_view text) {
    // Exactly three characters must follow the first full stop: "12.345" has it at 2, and 6 - 2 is
    // 4. A second full stop fails the digit check.
    const size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || text.size() - point != 4)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != point && !isDigit(text[i]))
            return false;
    return true;
}

}  // namespace

bool splitStretchSuffix(std::string_view name, std::string_view& base, StretchMiles& miles) {
    static const std::string start = wideToUtf8(STRETCH_SUFFIX_START);
    static const std::string dash = wideToUtf8(STRETCH_SUFFIX_DASH);
    const size_t at = lastPlace(name, start);
    if (at == std::string_view::npos)
        return false;
    const std::string_view rest = name.substr(at + start.size());
    const size_t dashAt = rest.find(dash);
    if (dashAt == std::string_view::npos)
        return false;
    // Written before the check, so `miles` may have changed when the answer is false; `base` is
    // set only on success.
    miles = {rest.substr(0, dashAt), rest.substr(dashAt + dash.size())};
    if (!isMileText(miles.from) || !isMileText(miles.to))
        return false;
    base = name.substr(0, at);
    return true;
}

bool splitRecordedSuffix(std::string_view name, std::string_view& base, std::string_view& miles) {
    static const std::string start = wideToUtf8(RECORDED_SUFFIX_START);
    const size_t at = lastPlace(name, start);
    // Two miles joined by a dash fail isMileText, which keeps a stretch's name from passing as a
    // recorded part's.
    if (at == std::string_view::npos || !isMileText(name.substr(at + start.size())))
        return false;
    base = name.substr(0, at);
    miles = name.substr(at + start.size());
    return true;
}

std::string mileText(double mile) {
    char text[64];
    // The characters printf's "%.3f" gives, as the writer's classicFixed makes them: to_chars
    // for a finite mile, several times faster, two of them for every stretch read.
    if (std::isfinite(mile)) {
        const std::to_chars_result fast =
            std::to_chars(text, text + sizeof text - 1, mile, std::chars_format::fixed, 3);
        if (fast.ec == std::errc())
            return std::string(text, fast.ptr);
    }
    // Reached for infinities, NaN and numbers too long for the buffer; the last give an empty
    // string, never a cut one.
    const int length = std::snprintf(text, sizeof text, "%.3f", mile);
    return length > 0 && static_cast<size_t>(length) < sizeof text ? std::string(text, length)
                                                                   : std::string();
}

bool parseTrackId(std::string_view name, TrackId& id) {
    // The shortest name has nine bytes: two of code, three of separator, three of "  #" and one
    // digit.
    if (name.size() < 9 ||
        !sameText(name.substr(2, TRACK_STATE_SEPARATOR.size()), TRACK_STATE_SEPARATOR))
        return false;
    const size_t hash = lastPlace(name, "  #");
    if (hash == std::string_view::npos || hash < 5)
        return false;
    const std::string_view digits = name.substr(hash + 3);
    // Ten digits hold UINT32_MAX and cannot overflow the 64-bit sum, so 9999999999 is added up
    // correctly and then refused. Without leading zeros each number has one spelling; "0" itself
    // passes.
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (number > UINT32_MAX)
        return false;
    for (int i = 0; i < STATE_COUNT; ++i) {
        const char16_t* postal = StateTable[i].postalCode;
        if (name[0] == static_cast<char>(postal[0]) && name[1] == static_cast<char>(postal[1])) {
            id = {i, static_cast<uint32_t>(number), hash};
            return true;
        }
    }
    return false;
}

bool isRecordedTrackStart(std::string_view line) {
    if (!startsWith(line, TRACK_START))
        return false;
    const size_t nameEnd = line.find('<', TRACK_START.size());
    if (nameEnd == std::string_view::npos)
        return false;
    std::string_view base;
    std::string_view miles;
    return splitRecordedSuffix(line.substr(TRACK_START.size(), nameEnd - TRACK_START.size()), base,
                               miles);
}

}  // namespace saved_sheet

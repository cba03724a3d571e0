// Lengths in the user's own decimal separator and plain unsigned decimals.
#include "sheet/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

// Big enough for any value below 1e75 with three decimals.
constexpr int NUMBER_BUFFER_SIZE = 80;

// "00", "01", ... "99": the decimal text is written two digits at a time.
constexpr std::array<char16_t, 200> DIGIT_PAIRS = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}();

}  // namespace

WideString replaceDecimalPoint(WideView text, WideView separator) {
    const size_t point = text.find(u'.');
    if (point == WideView::npos)
        return WideString(text);
    WideString result;
    result.reserve(text.size() - 1 + separator.size());
    result.append(text.substr(0, point));
    result.append(separator);
    result.append(text.substr(point + 1));
    return result;
}

void appendClassicFixed(WideString& text, double value, int digits) {
    // The text printf's "%.*f" gives in the classic locale (a full stop, no grouping, whatever
    // the user's regional settings say), the exact decimal of the value rounded half to even.
    // to_chars gives the same characters several times faster than the MinGW printf, which a
    // sheet's every row and every stretch's track name would wait for; printf keeps what it
    // alone decides, the texts of infinities and NaNs and the cut of a text too long.
    char narrow[NUMBER_BUFFER_SIZE];
    size_t length = 0;
    const std::to_chars_result fast =
        std::isfinite(value) ? std::to_chars(narrow, narrow + sizeof narrow - 1, value,
                                             std::chars_format::fixed, digits)
                             : std::to_chars_result{nullptr, std::errc::value_too_large};
    if (fast.ec == std::errc()) {
        length = static_cast<size_t>(fast.ptr - narrow);
    } else {
        // The program never calls setlocale, so printf formats in the classic locale.
        const int written = std::snprintf(narrow, sizeof narrow, "%.*f", digits, value);
        if (written < 0)
            return;
        length = written < NUMBER_BUFFER_SIZE ? static_cast<size_t>(written)
                                              : static_cast<size_t>(NUMBER_BUFFER_SIZE - 1);
    }
    text.append(narrow, narrow + length);
}

WideString classicFixed(double value, int digits) {
    WideString text;
    appendClassicFixed(text, value, digits);
    return text;
}

WideString formatFixed(double value, int digits) {
    const WideString text = classicFixed(value, digits);
    if (text.find(u'.') == WideString::npos)
        return text;
    // Read on every call, so a change of the regional settings shows in the next text.
    return replaceDecimalPoint(text, platform::decimalSeparator());
}

WideString milesText(double miles) {
    return formatFixed(miles, 3) + u" mi";
}

WideString decimalText(uint32_t n) {
    char16_t digits[10];  // 4294967295 has ten
    char16_t* const end = digits + 10;
    char16_t* start = end;
    while (n >= 10) {
        const uint32_t pair = n % 100;
        n /= 100;
        start -= 2;
        start[0] = DIGIT_PAIRS[2 * pair];
        start[1] = DIGIT_PAIRS[2 * pair + 1];
    }
    if (n > 0 || start == end)
        *--start = static_cast<char16_t>(u'0' + n);
    return WideString(start, end);
}

WideString groupedNumber(uint64_t n, WideView thousands) {
    const std::string digits = std::to_string(n);
    WideString text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += thousands;
        text += static_cast<char16_t>(digits[i]);
    }
    return text;
}

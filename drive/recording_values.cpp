/*
 * Parses the text values of a recording without floating point or locale. Coordinates are built
 * digit by digit into whole microdegrees; times are read left to right by small helpers that share
 * one position, then checked as a calendar date and turned into UTC milliseconds. Both readers
 * trim the text first and write their output just on success.
 */
#include "drive/recording_values.h"

#include "drive/text_spaces.h"

namespace {

using recording::trimmed;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Years are counted from March, which puts the leap day last and lets one formula give the
    // days before each month. For 1970-01-01 the year becomes 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080; 4 * 146097 + 135080 - 719468 is 0.
    year -= month <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yearOfEra 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The month indexes the table, so it must already be known to lie in 1..12.
int daysInMonth(int64_t year, int64_t month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Reads exactly `digits` digits at `at`, moving past them.
bool fixedNumber(std::string_view text, size_t& at, int digits, int64_t& value) {
    // The position never passes the end of the text, which keeps this unsigned subtraction from
    // wrapping.
    if (text.size() - at < static_cast<size_t>(digits))
        return false;
    value = 0;
    for (int i = 0; i < digits; ++i, ++at) {
        if (!isDigit(text[at]))
            return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

bool expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

}  // namespace

DegreesRead readMicrodegrees(std::string_view text, int32_t limitDegrees, int32_t& micro) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // One side of the point may be empty, as in "46." or ".5", but a lone point or sign holds no
    // number.
    if (whole.empty() && fraction.empty())
        return DegreesRead::Malformed;
    for (char c : whole)
        if (!isDigit(c))
            return DegreesRead::Malformed;
    for (char c : fraction)
        if (!isDigit(c))
            return DegreesRead::Malformed;

    int64_t degrees = 0;
    for (char c : whole) {
        degrees = degrees * 10 + (c - '0');
        // Tested after each digit, so a very long whole part is refused before it can overflow,
        // while leading zeros do no harm.
        if (degrees > limitDegrees)
            return DegreesRead::OutOfRange;
    }
    int64_t millionths = 0;
    // Missing places count as zeros: ".5" gives 500000.
    for (size_t i = 0; i < 6; ++i)
        millionths = millionths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    bool beyond = false;  // any digit past the sixth that is not zero
    for (size_t i = 6; i < fraction.size(); ++i) beyond |= fraction[i] != '0';
    // Judged before rounding: with a limit of 90, "90.0000000" passes, but "90.0000001" is out of
    // range although it would round to exactly 90000000.
    if (degrees == limitDegrees && (millionths > 0 || beyond))
        return DegreesRead::OutOfRange;
    // The seventh digit decides: 5 and above rounds the magnitude up, which is away from zero.
    const bool up = fraction.size() > 6 && fraction[6] >= '5';
    // The sign is applied last, so rounding works on the magnitude: "-114.2500005" gives 114000000
    // + 250000 + 1, stored as -114250001.
    const int64_t magnitude = degrees * 1000000 + millionths + up;
    micro = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return DegreesRead::Ok;
}

bool readIsoTime(std::string_view text, int64_t& millis) {
    text = trimmed(text);
    size_t at = 0;
    int64_t year, month, day, hour, minute, second = 0, fractionMillis = 0;
    if (!fixedNumber(text, at, 4, year) || !expect(text, at, '-') ||
        !fixedNumber(text, at, 2, month) || !expect(text, at, '-') ||
        !fixedNumber(text, at, 2, day))
        return false;
    if (at >= text.size() || (text[at] != 'T' && text[at] != 't' && text[at] != ' '))
        return false;
    ++at;
    if (!fixedNumber(text, at, 2, hour) || !expect(text, at, ':') ||
        !fixedNumber(text, at, 2, minute))
        return false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!fixedNumber(text, at, 2, second))
            return false;
        if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
            ++at;
            const size_t first = at;
            // The first digit is worth 100 ms, the next 10: ".25" adds 200 and 50.
            int64_t scale = 100;
            for (; at < text.size() && isDigit(text[at]); ++at, scale /= 10)
                fractionMillis += (text[at] - '0') * scale;  // past the thousandth, scale is 0
            if (at == first)
                return false;
        }
    }
    int64_t offsetMinutes = 0;
    if (at < text.size()) {
        const char zone = text[at++];
        if (zone == 'Z' || zone == 'z') {
            if (at != text.size())
                return false;
        } else if (zone == '+' || zone == '-') {
            int64_t zoneHours, zoneMinutes = 0;
            if (!fixedNumber(text, at, 2, zoneHours))
                return false;
            if (at < text.size()) {
                // The result is ignored because the colon is optional; the position moves only if
                // one is there.
                expect(text, at, ':');
                if (!fixedNumber(text, at, 2, zoneMinutes) || at != text.size())
                    return false;
            }
            if (zoneHours > 14 || zoneMinutes > 59)
                return false;
            offsetMinutes = (zone == '-' ? -1 : 1) * (zoneHours * 60 + zoneMinutes);
        } else {
            return false;
        }
    }
    // 24:00:00 ends a day in ISO 8601; 60 seconds is a leap second, counted as the next one.
    const bool endOfDay = hour == 24 && minute == 0 && second == 0 && fractionMillis == 0;
    // The month is tested first, since daysInMonth may be called only with a valid one.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        (hour > 23 && !endOfDay) || minute > 59 || second > 60)
        return false;
    // The offset is subtracted to reach UTC: 08:03-06:00 has an offset of -360 minutes and becomes
    // 14:03. Hour 24 and second 60 need no special case, as the sum carries them into the next day
    // or minute.
    const int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                            second - offsetMinutes * 60;
    millis = seconds * 1000 + fractionMillis;
    return true;
}

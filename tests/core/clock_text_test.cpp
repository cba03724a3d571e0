// The clock line from its inputs: the locale's time text, its 12-hour setting, the two clocks.
#include <gtest/gtest.h>

#include "ui/clock_text.h"

namespace {

constexpr uint64_t UTC = 133'500'000'000'000'000ull;  // an instant in 2024
constexpr int64_t MINUTE = 600'000'000;               // in 100-nanosecond units

uint64_t offsetBy(double minutes) {
    return static_cast<uint64_t>(static_cast<double>(UTC) + minutes * MINUTE);
}

struct Case {
    const char* what;
    uint32_t hour;
    uint32_t minute;
    const char16_t* formatted;  // null: the time format service failed
    char16_t twelveHour;
    double offsetMinutes;
    const char16_t* expected;
};

const Case CASES[] = {
    {"English (United States) in New York, winter", 15, 7, u"3:07 PM", u'0', -300,
     u"3:07 PM  UTC-05:00"},
    {"a 24-hour locale in Paris, winter", 15, 7, u"15:07", u'1', 60, u"15:07  UTC+01:00"},
    {"Cyrillic marker, 12-hour, just after midnight", 0, 5, u"12:05 ДП", u'0', 180,
     u"12:05 AM  UTC+03:00"},
    {"Cyrillic marker, 12-hour, half past noon", 12, 30, u"12:30 ПП", u'0', 180,
     u"12:30 PM  UTC+03:00"},
    {"Cyrillic marker, 12-hour, evening", 23, 59, u"11:59 ПП", u'0', 180, u"11:59 PM  UTC+03:00"},
    {"Cyrillic letter, 24-hour, keeps the leading zero", 9, 5, u"9:05 ч.", u'1', 180,
     u"09:05  UTC+03:00"},
    {"Cyrillic letter with no 12-hour setting counts as 24-hour", 9, 5, u"9:05 ч.", 0, 180,
     u"09:05  UTC+03:00"},
    {"Cyrillic Extended-B letter", 13, 0, u"13:00 \uA640", u'0', 0, u"1:00 PM  UTC+00:00"},
    {"Cyrillic Supplement letter (U+052F)", 8, 1, u"8:01 \u052F", u'1', 0, u"08:01  UTC+00:00"},
    {"just outside the Cyrillic ranges (U+0530)", 8, 1, u"8:01 \u0530", u'1', 0,
     u"8:01 \u0530  UTC+00:00"},
    {"Latin markers and separators stay untouched", 15, 7, u"3.07 p. m.", u'0', -360,
     u"3.07 p. m.  UTC-06:00"},
    {"Greek stays untouched", 15, 7, u"3:07 μμ", u'0', 120, u"3:07 μμ  UTC+02:00"},
    {"UTC itself has a plus sign", 10, 0, u"10:00", u'1', 0, u"10:00  UTC+00:00"},
    {"India", 20, 37, u"20:37", u'1', 330, u"20:37  UTC+05:30"},
    {"Nepal", 20, 52, u"20:52", u'1', 345, u"20:52  UTC+05:45"},
    {"Newfoundland in winter", 11, 37, u"11:37 AM", u'0', -210, u"11:37 AM  UTC-03:30"},
    {"Line Islands", 5, 0, u"05:00", u'1', 840, u"05:00  UTC+14:00"},
    {"Baker Island", 5, 0, u"05:00", u'1', -720, u"05:00  UTC-12:00"},
    {"a clock read a little apart still rounds to the zone", 20, 37, u"20:37", u'1', 330 - 0.25,
     u"20:37  UTC+05:30"},
    {"half a minute rounds away from zero (east)", 1, 0, u"01:00", u'1', 60.5, u"01:00  UTC+01:01"},
    {"half a minute rounds away from zero (west)", 1, 0, u"01:00", u'1', -210.5,
     u"01:00  UTC-03:31"},
    {"the time format fails: two-digit 24-hour time", 7, 4, nullptr, u'0', 120,
     u"07:04  UTC+02:00"},
    {"the time format fails at midnight", 0, 0, nullptr, u'1', -60, u"00:00  UTC-01:00"},
};

TEST(ClockText, ComposesTimeAndOffset) {
    for (const Case& c : CASES) {
        ClockReading reading = emptyClockReading();
        reading.hour = c.hour;
        reading.minute = c.minute;
        reading.formatted = c.formatted != nullptr;
        if (c.formatted) {
            const WideString text = c.formatted;
            std::copy(text.begin(), text.end(), reading.timeBuffer.begin());
        }
        reading.twelveHourSetting = c.twelveHour;
        reading.utcTicks = UTC;
        reading.localTicks = offsetBy(c.offsetMinutes);
        EXPECT_EQ(composeClockText(reading), WideString(c.expected)) << c.what;
    }
}

TEST(ClockText, CyrillicLeftAfterTheTextCountsToo) {
    // The whole buffer is looked at, not only the text up to its end.
    ClockReading reading = emptyClockReading();
    reading.hour = 14;
    reading.minute = 9;
    reading.formatted = true;
    const WideString text = u"14:09";
    std::copy(text.begin(), text.end(), reading.timeBuffer.begin());
    reading.timeBuffer[60] = u'Ж';
    reading.twelveHourSetting = u'1';
    reading.localTicks = reading.utcTicks = UTC;
    EXPECT_EQ(composeClockText(reading), u"14:09  UTC+00:00");
    reading.twelveHourSetting = u'0';
    EXPECT_EQ(composeClockText(reading), u"2:09 PM  UTC+00:00");
}

TEST(ClockText, OffsetKeepsOnlyTheLow32BitsOfMinutes) {
    // 2^32 + 90 minutes apart: the low 32 bits say +90.
    const uint64_t local = UTC + (4294967296ull + 90) * MINUTE;
    EXPECT_EQ(utcOffsetText(local, UTC), u"  UTC+01:30");
    EXPECT_EQ(utcOffsetText(0, 0), u"  UTC+00:00");
}

}  // namespace

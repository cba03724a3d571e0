#pragma once
// The clock line: local time without seconds in the user's format, then the offset from UTC.
#include <array>
#include <cstdint>

#include "platform/wide_text.h"

constexpr size_t CLOCK_TIME_BUFFER_LENGTH = 100;
constexpr uint32_t CLOCK_INTERVAL_MS = 15000;

// What the clock line is made from, as the system services leave it.
struct ClockReading {
    uint32_t hour;    // local, 0..23
    uint32_t minute;  // local
    bool formatted;   // the locale's short time is in timeBuffer
    std::array<char16_t, CLOCK_TIME_BUFFER_LENGTH> timeBuffer;  // zeroed, then filled
    char16_t twelveHourSetting;  // first character of the locale's LOCALE_ITIME; 0 when unknown
    uint64_t localTicks;         // 100-nanosecond counts of the same instant
    uint64_t utcTicks;
};

// A fresh reading with both buffers zeroed.
ClockReading emptyClockReading();

// "3:07 PM  UTC-05:00" and the like.
WideString composeClockText(const ClockReading& reading);

// Just the offset part, "  UTC+05:30", from the two counts.
WideString utcOffsetText(uint64_t localTicks, uint64_t utcTicks);

#include "ui/clock_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool isCyrillic(char16_t c) {
    return (c >= 0x0400 && c <= 0x052F) || (c >= 0xA640 && c <= 0xA69F);
}

// The formats are ASCII; this widens what snprintf made.
void writeAscii(char16_t* target, size_t capacity, const char* text) {
    size_t i = 0;
    for (; text[i] != 0 && i + 1 < capacity; ++i) target[i] = static_cast<unsigned char>(text[i]);
    target[i] = 0;
}

}  // namespace

ClockReading emptyClockReading() {
    ClockReading reading{};
    reading.timeBuffer.fill(0);
    return reading;
}

WideString utcOffsetText(uint64_t localTicks, uint64_t utcTicks) {
    const double difference = static_cast<double>(localTicks) - static_cast<double>(utcTicks);
    const double minutes = std::round(difference / 600000000.0);
    // Only the low 32 bits count; a difference this program can meet is far smaller.
    const int64_t whole = std::fabs(minutes) < 9.2e18 ? static_cast<int64_t>(minutes) : 0;
    const int32_t m = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
    const int64_t a = std::llabs(static_cast<int64_t>(m));
    char offset[24];
    std::snprintf(offset, sizeof offset, "  UTC%c%02d:%02d", m < 0 ? '-' : '+',
                  static_cast<int>(a / 60), static_cast<int>(a % 60));
    char16_t wide[24];
    writeAscii(wide, 24, offset);
    return WideString(wide);
}

WideString composeClockText(const ClockReading& reading) {
    std::array<char16_t, CLOCK_TIME_BUFFER_LENGTH> buffer = reading.timeBuffer;
    char text[CLOCK_TIME_BUFFER_LENGTH];
    if (!reading.formatted) {
        std::snprintf(text, sizeof text, "%02u:%02u", reading.hour, reading.minute);
        writeAscii(buffer.data(), buffer.size(), text);
    }
    for (char16_t c : buffer) {
        if (!isCyrillic(c))
            continue;
        // A Cyrillic marker or letter: the line uses digits and Latin markers instead.
        if (reading.twelveHourSetting == u'0') {
            std::snprintf(text, sizeof text, "%u:%02u %s", (reading.hour + 11) % 12 + 1,
                          reading.minute, reading.hour < 12 ? "AM" : "PM");
        } else {
            std::snprintf(text, sizeof text, "%02u:%02u", reading.hour, reading.minute);
        }
        writeAscii(buffer.data(), buffer.size(), text);
        break;
    }
    size_t length = 0;
    while (length < buffer.size() && buffer[length] != 0) ++length;
    return WideString(buffer.data(), length) + utcOffsetText(reading.localTicks, reading.utcTicks);
}

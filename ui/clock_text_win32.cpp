// The clock line from the real clocks and the user's locale.
#include "shell/clock_text_win32.h"

#include <windows.h>

#include "platform/win32/win_text.h"
#include "shell/clock_text.h"

namespace {
uint64_t ticksOf(const SYSTEMTIME& time) {
    FILETIME file{};
    SystemTimeToFileTime(&time, &file);
    return static_cast<uint64_t>(file.dwHighDateTime) << 32 | file.dwLowDateTime;
}
}  // namespace

WideString clockText() {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ClockReading reading = emptyClockReading();
    reading.hour = local.wHour;
    reading.minute = local.wMinute;
    reading.formatted = GetTimeFormatEx(nullptr, TIME_NOSECONDS, &local, nullptr,
                                        winText(reading.timeBuffer.data()),
                                        static_cast<int>(CLOCK_TIME_BUFFER_LENGTH)) != 0;
    wchar_t setting[4] = {};
    GetLocaleInfoEx(nullptr, LOCALE_ITIME, setting, 4);
    reading.twelveHourSetting = static_cast<char16_t>(setting[0]);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    reading.localTicks = ticksOf(local);
    reading.utcTicks = ticksOf(utc);
    return composeClockText(reading);
}

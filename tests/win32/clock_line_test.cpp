// The clock line from the real clocks, locale and time zone of the Wine prefix, and its
// refresh by the main window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ui/clock_text.h"
#include "ui/main_window_win32.h"
#include "tests/win32/main_window_fixture.h"

namespace {

using test_window::state;

using test_window::wideView;
using test_window::windowText;

// "+05:30" from the time zone service itself, for the current instant.
std::wstring zoneOffset() {
    TIME_ZONE_INFORMATION zone{};
    const DWORD kind = GetTimeZoneInformation(&zone);
    LONG bias = zone.Bias;
    if (kind == TIME_ZONE_ID_DAYLIGHT)
        bias += zone.DaylightBias;
    if (kind == TIME_ZONE_ID_STANDARD)
        bias += zone.StandardBias;
    const LONG minutes = -bias;
    wchar_t text[16];
    swprintf(text, 16, L"%lc%02ld:%02ld", minutes < 0 ? L'-' : L'+', labs(minutes) / 60,
             labs(minutes) % 60);
    return text;
}

std::wstring formattedNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[100] = {};
    GetTimeFormatEx(nullptr, TIME_NOSECONDS, &now, nullptr, text, 100);
    return text;
}

TEST(ClockLine, ShowsTheLocalTimeAndTheZoneOffset) {
    std::wstring before, line, after;
    for (int attempt = 0; attempt < 3; ++attempt) {  // a minute may turn in between
        before = formattedNow();
        line = wideView(clockText());
        after = formattedNow();
        if (before == after)
            break;
    }
    const std::wstring offset = zoneOffset();
    EXPECT_EQ(line, before + L"  UTC" + offset);
    const std::string expected = testEnv("WAYLEDGER_EXPECT_UTC_OFFSET");
    if (!expected.empty()) {
        EXPECT_EQ(offset, test_window::widen(expected));
    }
}

TEST(ClockLine, RefreshedByTimersTimeAndSettingChanges) {
    HWND window = test_window::mainWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"the clock timer", WM_TIMER, CLOCK_TIMER_ID},
        {"another timer id", WM_TIMER, 7},
        {"a change of the system time", WM_TIMECHANGE, 0},
        {"a change of the regional settings", WM_SETTINGCHANGE, 0},
    };
    for (const Case& c : cases) {
        SetWindowTextW(state().clockLabel, L"stale");
        EXPECT_EQ(SendMessageW(window, c.message, c.wParam, 0), 0) << c.what;
        EXPECT_EQ(windowText(state().clockLabel), wideView(clockText())) << c.what;
    }
}

}  // namespace

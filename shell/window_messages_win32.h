#pragma once
// The main window's private messages and its one timer.
#include <windows.h>

#include <cstdint>

// The notification-area icon's callbacks (from the shell).
constexpr UINT WM_APP_TRAY = WM_APP + 3;
// Posted by the save thread; lParam owns a heap WideString with the saved path, null or empty
// for a failure.
constexpr UINT WM_APP_SAVE_DONE = WM_APP + 4;
// Posted by the open thread; lParam owns the job with the file's result.
constexpr UINT WM_APP_OPEN_DONE = WM_APP + 5;

// Refreshes the clock line every CLOCK_INTERVAL_MS.
constexpr uintptr_t CLOCK_TIMER_ID = 1;
// Fires once when an open has run OPEN_STOP_HINT_DELAY_MS, to tell how to stop it.
constexpr uintptr_t OPEN_STOP_HINT_TIMER_ID = 2;
constexpr UINT OPEN_STOP_HINT_DELAY_MS = 1500;

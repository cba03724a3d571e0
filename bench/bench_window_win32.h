#pragma once
// The top-level window of the programs the start-up benchmark holds Wayledger against: a class
// of their own, the main window's style and client size at 96 dpi, shown at once.
#include <windows.h>

#include "ui/control_layout.h"
#include "ui/main_window_win32.h"

// Null when the class or the window cannot be made.
inline HWND showBenchWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title,
                            WNDPROC procedure, HBRUSH background) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    RECT outer = {0, 0, MAIN_CLIENT_WIDTH, MAIN_CLIENT_HEIGHT};
    AdjustWindowRectEx(&outer, MAIN_WINDOW_STYLE, FALSE, 0);
    HWND window = CreateWindowExW(0, className, title, MAIN_WINDOW_STYLE, CW_USEDEFAULT,
                                  CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, instance, nullptr);
    if (window)
        ShowWindow(window, SW_SHOW);
    return window;
}

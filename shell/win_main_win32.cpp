// Temporary entry: a window that opens and closes cleanly until the shell is built.
#include <windows.h>

#include "shell/app_state.h"

namespace {
LRESULT CALLBACK placeholderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    appState.instance = instance;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = placeholderProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"Wayledger.Main";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"Wayledger.Main", L"Wayledger", WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 780, 574, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

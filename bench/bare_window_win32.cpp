// The least a Win32 program does to show a window, for the start-up benchmark to hold
// Wayledger against: one window of the main window's style and size, painted in the header
// colour so that the same test sees it painted, and a message loop.
#include <windows.h>

#include "bench/bench_window_win32.h"

namespace {

constexpr wchar_t BARE_CLASS[] = L"Wayledger.BareWindow";

LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT client;
            GetClientRect(window, &client);
            HBRUSH brush = CreateSolidBrush(RGB(66, 44, 70));
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    HWND window = showBenchWindow(instance, BARE_CLASS, L"Bare window", bareProc, nullptr);
    if (!window)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

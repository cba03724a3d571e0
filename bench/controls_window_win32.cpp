// What the window system alone costs at start: a window of Wayledger's style and size with
// the same seventeen controls (the interface's own control table), the same four fonts, its
// resources (the manifest's common controls 6) and its notification-area icon (added and set
// to version 4, as the program does), and nothing of the program besides: no catalog, no
// search, no candidate, no clock, no painting but the header colour. The start-up benchmark
// holds Wayledger against it, and shows the bare window for the record.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "bench/bench_window_win32.h"
#include "ui/painting_win32.h"
#include "platform/win32/win_text.h"
#include "resources/resource_ids.h"
#include "ui/control_layout.h"
#include "ui/main_window_win32.h"
#include "ui/tray_icon_win32.h"
#include "ui/tray_rules.h"

namespace {

constexpr wchar_t CONTROLS_CLASS[] = L"Wayledger.ControlsWindow";

HFONT uiFont(int height, int weight) {
    return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

HFONT bodyFont, labelFont, totalFont;

void createControlsOnly(HWND window, HINSTANCE instance) {
    for (const ControlRow& row : MAIN_CONTROLS) {
        const int height = row.sectionLabel ? LABEL_HEIGHT : row.height;
        HWND control = CreateWindowExW(
            0, winText(row.className), winText(pick(row.text, UiLanguage::English)),
            row.style | WS_CHILD | WS_VISIBLE, row.x, row.y, row.width, height, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
        const HFONT font = row.sectionLabel || row.font == ControlFont::Label ? labelFont
                           : row.font == ControlFont::Total                   ? totalFont
                                                                              : bodyFont;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = WM_APP_TRAY;
    data.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(ICON_RESOURCE_ID));
    lstrcpynW(data.szTip, TRAY_TIP, 128);
    // The icon as the program sets it up: added, then asked for the version 4 behaviour.
    if (Shell_NotifyIconW(NIM_ADD, &data)) {
        data.uVersion = NOTIFYICON_VERSION_4;
        Shell_NotifyIconW(NIM_SETVERSION, &data);
    }
}

LRESULT CALLBACK controlsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            createControlsOnly(window, reinterpret_cast<CREATESTRUCTW*>(lParam)->hInstance);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            RECT header = {0, 0, MAIN_CLIENT_WIDTH, 77};
            HBRUSH brush = CreateSolidBrush(RGB(66, 44, 70));
            FillRect(dc, &header, brush);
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
    bodyFont = uiFont(16, FW_NORMAL);
    labelFont = uiFont(16, FW_SEMIBOLD);
    uiFont(36, FW_SEMIBOLD);
    totalFont = uiFont(32, FW_SEMIBOLD);
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    HWND window = showBenchWindow(instance, CONTROLS_CLASS, L"Controls window", controlsProc,
                                  CreateSolidBrush(BACKGROUND_COLOUR));
    if (!window)
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

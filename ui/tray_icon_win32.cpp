// The notification-area icon, its menu, and the window effects of the tray rules.
#include "ui/tray_icon_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "ui/popup_menu_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/main_window_win32.h"

namespace {

static_assert(sizeof(NOTIFYICONDATAW) == 976, "the complete record, through the balloon icon");
static_assert(TRAY_EVENT_CONTEXTMENU == WM_CONTEXTMENU && TRAY_EVENT_LBUTTONUP == WM_LBUTTONUP &&
              TRAY_EVENT_RBUTTONUP == WM_RBUTTONUP && TRAY_EVENT_SELECT == NIN_SELECT &&
              TRAY_EVENT_KEYSELECT == NIN_KEYSELECT);

void apply(MainWindow& w, const WindowDecision& decision) {
    HWND window = w.window;
    if (decision.setExitAfterSave)
        w.exitAfterSave = true;
    switch (decision.effect) {
        case WindowEffect::Hide:
            ShowWindow(window, SW_HIDE);
            break;
        case WindowEffect::Destroy:
            DestroyWindow(window);
            break;
        case WindowEffect::Restore:
            restoreWindow(window);
            break;
        case WindowEffect::Keep:
            break;
    }
}

// Tracks the icon's menu and answers the chosen item, 0 when it was dismissed.
UINT trackTrayMenu(MainWindow& w, WPARAM wParam) {
    HWND window = w.window;
    const MenuAnchor anchor = trayMenuAnchor(wParam, w.trayVersion4);
    POINT at = {anchor.x, anchor.y};
    if (anchor.useCursor)
        GetCursorPos(&at);
    // The menu closes properly when the user clicks elsewhere only while we are in front.
    SetForegroundWindow(window);
    const UINT item = showPopupMenu(TRAY_MENU_ITEMS, w.look.language, at, window);
    PostMessageW(window, WM_NULL, 0, 0);
    return item;
}

}  // namespace

bool trayIcon(MainWindow& w, DWORD operation) {
    HWND window = w.window;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = WM_APP_TRAY;
    data.hIcon = w.look.appIcon;
    lstrcpynW(data.szTip, TRAY_TIP, 128);
    const bool accepted = Shell_NotifyIconW(operation, &data) != FALSE;
    if (accepted && operation == NIM_ADD) {
        data.uVersion = NOTIFYICON_VERSION_4;
        w.trayVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    }
    return accepted;
}

void restoreWindow(HWND window) {
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void onTrayEvent(MainWindow& w, WPARAM wParam, LPARAM lParam) {
    HWND window = w.window;
    const uint32_t event = LOWORD(lParam);
    switch (trayEventAction(event, w.trayVersion4)) {
        case TrayEvent::Open:
            restoreWindow(window);
            return;
        case TrayEvent::ShowMenu:
            apply(w, trayMenuDecision(trackTrayMenu(w, wParam), w.saving));
            return;
        case TrayEvent::Ignore:
            return;
    }
}

void onCloseRequest(MainWindow& w) {
    if (!w.trayIconPresent)
        w.trayIconPresent = trayIcon(w, NIM_ADD);
    apply(w, closeDecision(w.trayIconPresent, w.saving));
}

bool onMinimise(MainWindow& w) {
    HWND window = w.window;
    if (minimiseDecision(w.trayIconPresent) != WindowEffect::Hide)
        return false;
    ShowWindow(window, SW_HIDE);
    return true;
}

void onTaskbarCreated(MainWindow& w) {
    w.trayIconPresent = trayIcon(w, NIM_ADD);
    apply(w, {taskbarCreatedDecision(w.trayIconPresent), false});
}

void onShownOrHidden(MainWindow& w, bool shown) {
    if (shown == w.shown)
        return;
    w.shown = shown;
    // Exit during a save hides the window and ends the program once the save reports back.
    // Whoever shows the window again (the icon's Open, a second start) has it back and may add
    // rows: that exit no longer stands. The save goes on and reports as usual.
    if (shown)
        w.exitAfterSave = false;
    followStateMapVisibility(w, shown);
}

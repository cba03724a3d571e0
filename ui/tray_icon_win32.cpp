// The notification-area icon, its menu, and the window effects of the tray rules.
#include "ui/tray_icon_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "ui/app_state_win32.h"
#include "ui/popup_menu_win32.h"
#include "ui/main_window_win32.h"

namespace {

static_assert(sizeof(NOTIFYICONDATAW) == 976, "the complete record, through the balloon icon");
static_assert(TRAY_EVENT_CONTEXTMENU == WM_CONTEXTMENU && TRAY_EVENT_LBUTTONUP == WM_LBUTTONUP &&
              TRAY_EVENT_RBUTTONUP == WM_RBUTTONUP && TRAY_EVENT_SELECT == NIN_SELECT &&
              TRAY_EVENT_KEYSELECT == NIN_KEYSELECT);

void apply(HWND window, const WindowDecision& decision) {
    if (decision.setExitAfterSave)
        appState.exitAfterSave = true;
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
UINT trackTrayMenu(HWND window, WPARAM wParam) {
    const MenuAnchor anchor = trayMenuAnchor(wParam, appState.trayVersion4);
    POINT at = {anchor.x, anchor.y};
    if (anchor.useCursor)
        GetCursorPos(&at);
    // The menu closes properly when the user clicks elsewhere only while we are in front.
    SetForegroundWindow(window);
    const UINT item = showPopupMenu(TRAY_MENU_ITEMS, appState.uiLanguage, at, window);
    PostMessageW(window, WM_NULL, 0, 0);
    return item;
}

}  // namespace

bool trayIcon(HWND window, DWORD operation) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window;
    data.uID = TRAY_ICON_ID;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;
    data.uCallbackMessage = WM_APP_TRAY;
    data.hIcon = appState.appIcon;
    lstrcpynW(data.szTip, TRAY_TIP, 128);
    const bool accepted = Shell_NotifyIconW(operation, &data) != FALSE;
    if (accepted && operation == NIM_ADD) {
        data.uVersion = NOTIFYICON_VERSION_4;
        appState.trayVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    }
    return accepted;
}

void restoreWindow(HWND window) {
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

void onTrayEvent(HWND window, WPARAM wParam, LPARAM lParam) {
    const uint32_t event = LOWORD(lParam);
    switch (trayEventAction(event, appState.trayVersion4)) {
        case TrayEvent::Open:
            restoreWindow(window);
            return;
        case TrayEvent::ShowMenu:
            apply(window, trayMenuDecision(trackTrayMenu(window, wParam), appState.saving));
            return;
        case TrayEvent::Ignore:
            return;
    }
}

void onCloseRequest(HWND window) {
    if (!appState.trayIconPresent)
        appState.trayIconPresent = trayIcon(window, NIM_ADD);
    apply(window, closeDecision(appState.trayIconPresent, appState.saving));
}

bool onMinimise(HWND window) {
    if (minimiseDecision(appState.trayIconPresent) != WindowEffect::Hide)
        return false;
    ShowWindow(window, SW_HIDE);
    return true;
}

void onTaskbarCreated(HWND window) {
    appState.trayIconPresent = trayIcon(window, NIM_ADD);
    apply(window, {taskbarCreatedDecision(appState.trayIconPresent), false});
}

void onWindowShown() {
    // Exit during a save hides the window and ends the program once the save reports back.
    // Whoever shows the window again (the icon's Open, a second start) has it back and may add
    // rows: that exit no longer stands. The save goes on and reports as usual.
    appState.exitAfterSave = false;
}

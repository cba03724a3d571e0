#pragma once
// The notification-area icon and what its events, closing and minimising do to the window.
#include <windows.h>
#include <shellapi.h>

#include "text/text_catalogue.h"
#include "ui/popup_menu_win32.h"
#include "ui/tray_rules.h"
#include "ui/window_state_win32.h"

// The icon's menu, in this order.
constexpr PopupMenuItem TRAY_MENU_ITEMS[] = {{TRAY_MENU_OPEN, TextId::TrayOpen},
                                             {TRAY_MENU_EXIT, TextId::TrayExit}};
constexpr wchar_t TRAY_TIP[] = L"Wayledger";

// NIM_ADD or NIM_DELETE; true when the shell accepted it. A successful add also asks for
// version-4 callbacks and records the answer in the window's trayVersion4.
bool trayIcon(MainWindow& w, DWORD operation);

// Shows and un-minimises the window and brings it to the front.
void restoreWindow(HWND window);

// WM_APP_TRAY.
void onTrayEvent(MainWindow& w, WPARAM wParam, LPARAM lParam);

// WM_CLOSE.
void onCloseRequest(MainWindow& w);

// WM_SIZE with SIZE_MINIMIZED; true when the window was hidden instead.
bool onMinimise(MainWindow& w);

// The registered "TaskbarCreated" message.
void onTaskbarCreated(MainWindow& w);

// WM_SHOWWINDOW and WM_WINDOWPOSCHANGED: whether the window is (being) shown. Its coming back,
// told by either, cancels an exit waiting for a save and brings back the map hidden with it.
void onShownOrHidden(MainWindow& w, bool shown);

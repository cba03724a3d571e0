// The "Selected sections" list's menu (right click, Shift+F10, the menu key) and Ctrl+C.
#include "sheet/sheet_menu_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <span>

#include "gpx/open_dialog_win32.h"
#include "sheet/report_clipboard_win32.h"
#include "shell/app_state_win32.h"
#include "shell/control_messages_win32.h"
#include "shell/popup_menu_win32.h"

namespace {

// Where a menu asked for from the keyboard opens: at the selected row, or just inside the
// list's top-left corner.
POINT keyboardMenuPoint(HWND list) {
    RECT row{};
    const int32_t selected = selectedListRow(list);
    POINT at{3, 3};
    if (selected >= 0 && listRowRect(list, selected, row))
        at = {row.left + 3, row.bottom};
    ClientToScreen(list, &at);
    return at;
}

bool isDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The menu key and Shift+F10 ask for the menu. It opens on the key going down; the default
// handling would open it again when the key comes up, so that is kept from it.
bool isMenuKey(WPARAM key) {
    return key == VK_APPS || (key == VK_F10 && isDown(VK_SHIFT));
}

// The list's own window procedure, that of its class: the commands are put in front of it
// by replacing the window's procedure. SetWindowSubclass is not used here: under Wine it
// keeps its data as a window property, which every message then looks up through the
// server, about 0.2 ms a message, so that adding the 79,290 rows of a large saved sheet took
// 15 s instead of about 0.1 s.
LRESULT listBoxDefault(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(list, GCLP_WNDPROC)), list,
                           message, wParam, lParam);
}

LRESULT CALLBACK sheetListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CONTEXTMENU:
            showSheetMenu(list, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (isMenuKey(wParam)) {
                showSheetMenu(list, -1);
                return 0;
            }
            if (message == WM_KEYDOWN && wParam == 'C' && isDown(VK_CONTROL)) {
                copyMileageReport();
                return 0;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (isMenuKey(wParam))
                return 0;
            break;
        case WM_CHAR:
            // Ctrl+C's character would start the list's type-ahead search.
            if (wParam == 0x03)
                return 0;
            break;
        default:
            break;
    }
    return listBoxDefault(list, message, wParam, lParam);
}

}  // namespace

void showSheetMenu(HWND list, LPARAM where) {
    POINT at = {static_cast<int16_t>(LOWORD(where)), static_cast<int16_t>(HIWORD(where))};
    if (static_cast<int32_t>(where) == -1)
        at = keyboardMenuPoint(list);
    // There is no report of an empty sheet.
    const UINT emptySheet[] = {SHEET_MENU_COPY_REPORT};
    const std::span<const UINT> greyed =
        appState.sheet.empty() ? std::span<const UINT>(emptySheet) : std::span<const UINT>();
    switch (showPopupMenu(SHEET_MENU_ITEMS, appState.uiLanguage, at, appState.mainWindow, greyed)) {
        case SHEET_MENU_COPY_REPORT:
            copyMileageReport();
            break;
        case SHEET_MENU_OPEN_SHEET:
            openSavedSheetDialog();
            break;
        default:
            break;
    }
}

void installSheetListCommands(HWND list) {
    if (list)
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sheetListProc));
}

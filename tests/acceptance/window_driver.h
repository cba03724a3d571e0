#pragma once
// Works the real Wayledger window from another process, the way a user's input reaches it:
// selections, typed characters, clicks, double clicks, tray callbacks and close requests.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/wide_text.h"
#include "tests/support/window_probe_win32.h"

using probe::listItemData;
using probe::listRows;
using probe::listSelection;
using probe::windowText;

struct WayledgerWindow {
    HWND main = nullptr;
    HWND control(int id) const { return GetDlgItem(main, id); }
};

// Polls until the program's main window exists (and is visible when asked); null on time-out.
HWND waitForMainWindow(DWORD timeoutMs, bool mustBeVisible);
// Polls `condition` every 20 ms until it holds or the time is up.
template <typename Condition>
bool waitUntil(DWORD timeoutMs, Condition condition) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(20);
    }
    return true;
}

void chooseComboItem(const WayledgerWindow& w, int id, int item);
void chooseListRow(const WayledgerWindow& w, int id, int row);
void doubleClickListRow(HWND list, int row);
void typeText(HWND edit, WideView text);
void clearEdit(HWND edit);
void clickButton(HWND button);
// A left click at `screen` through the system's input, as a user's mouse gives it: the
// window under the pointer takes it, hit-tested and activated as it comes.
void clickOnScreen(POINT screen);
void sendTrayEvent(const WayledgerWindow& w, UINT event);
// Opens the tray menu and picks item `position` (0 = Open, 1 = Exit) with the keyboard.
bool pickTrayMenuItem(const WayledgerWindow& w, int position);

// The screen, or the part of it in `area` (screen coordinates), as a 24-bit BMP file.
bool saveScreenshot(const std::wstring& path, const RECT* area = nullptr);
// Pixels of the main window's client area whose colour is exactly `colour`, inside `rect`.
int countClientPixels(HWND window, RECT rect, COLORREF colour);
// The same pixels, where they are in the window's client area, row by row.
std::vector<POINT> clientPixels(HWND window, RECT rect, COLORREF colour);

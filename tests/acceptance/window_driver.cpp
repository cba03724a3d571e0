#include "tests/acceptance/window_driver.h"

#include <cstdio>

#include "platform/win32/scope_objects.h"
#include "ui/main_window_win32.h"

HWND waitForMainWindow(DWORD timeoutMs, bool mustBeVisible) {
    HWND found = nullptr;
    waitUntil(timeoutMs, [&] {
        found = FindWindowW(L"Wayledger.Main", nullptr);
        return found && (!mustBeVisible || IsWindowVisible(found));
    });
    return found && (!mustBeVisible || IsWindowVisible(found)) ? found : nullptr;
}

// A selection made by code sends no notification; the parent hears of it as it would of a
// user's choice, through the control's own notification.
void chooseComboItem(const WayledgerWindow& w, int id, int item) {
    HWND combo = w.control(id);
    SendMessageW(combo, CB_SETCURSEL, item, 0);
    SendMessageW(w.main, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
}

void chooseListRow(const WayledgerWindow& w, int id, int row) {
    HWND list = w.control(id);
    SendMessageW(list, LB_SETCURSEL, row, 0);
    SendMessageW(w.main, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void doubleClickListRow(HWND list, int row) {
    SendMessageW(list, LB_SETTOPINDEX, row, 0);
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
}

void typeText(HWND edit, WideView text) {
    for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 1);
}

void clearEdit(HWND edit) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, WM_CHAR, 0x08, 1);
}

void clickButton(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

void clickOnScreen(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    INPUT presses[2]{};
    presses[0].type = INPUT_MOUSE;
    presses[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    presses[1].type = INPUT_MOUSE;
    presses[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, presses, sizeof(INPUT));
}

void sendTrayEvent(const WayledgerWindow& w, UINT event) {
    // Version-4 callbacks carry the anchor point in wParam; -1 asks for the cursor position.
    PostMessageW(w.main, WM_APP_TRAY, MAKEWPARAM(0xFFFF, 0xFFFF), MAKELPARAM(event, 1));
}

bool pickTrayMenuItem(const WayledgerWindow& w, int position) {
    sendTrayEvent(w, WM_CONTEXTMENU);
    HWND menu = nullptr;
    if (!waitUntil(10000, [&] {
            menu = FindWindowW(L"#32768", nullptr);
            return menu && IsWindowVisible(menu);
        }))
        return false;
    // The menu opens at the pointer, which may select an item: Home starts from the first.
    PostMessageW(menu, WM_KEYDOWN, VK_HOME, 0);
    for (int i = 0; i < position; ++i) PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 0);
    return true;
}

bool saveScreenshot(const std::wstring& path, const RECT* area) {
    const RECT whole = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT taken = whole;
    if (area && !IntersectRect(&taken, area, &whole))
        return false;
    const int width = taken.right - taken.left;
    const int height = taken.bottom - taken.top;
    const WindowDc screen(nullptr);
    const MemoryDc memory(screen.dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const OwnedBitmap bitmap(CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap)
        return false;
    const SelectedObject selected(memory.dc, bitmap.get());
    BitBlt(memory.dc, 0, 0, width, height, screen.dc, taken.left, taken.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = ((width * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info.bmiHeader);
    header.bfSize = header.bfOffBits + stride * height;
    bool ok = false;
    if (FILE* file = _wfopen(path.c_str(), L"wb")) {
        ok = fwrite(&header, sizeof(header), 1, file) == 1 &&
             fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, file) == 1 &&
             fwrite(bits, stride * height, 1, file) == 1;
        fclose(file);
    }
    return ok;
}

// Read from the screen rather than the window's DC: the window belongs to another process, and
// the screen is what the user sees.
std::vector<POINT> clientPixels(HWND window, RECT rect, COLORREF colour) {
    POINT origin{rect.left, rect.top};
    ClientToScreen(window, &origin);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const WindowDc screen(nullptr);
    const MemoryDc memory(screen.dc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const OwnedBitmap bitmap(CreateDIBSection(screen.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<POINT> found;
    if (!bitmap)
        return found;
    const SelectedObject selected(memory.dc, bitmap.get());
    BitBlt(memory.dc, 0, 0, width, height, screen.dc, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    const uint32_t wanted =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((pixels[y * width + x] & 0xFFFFFF) == wanted)
                found.push_back({rect.left + x, rect.top + y});
    return found;
}

int countClientPixels(HWND window, RECT rect, COLORREF colour) {
    return static_cast<int>(clientPixels(window, rect, colour).size());
}

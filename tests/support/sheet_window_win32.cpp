#include "platform/win32/win_text.h"
#include "ui/control_ids.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/window_probe_win32.h"

namespace {

constexpr wchar_t CLASS_NAME[] = L"Wayledger.TestSheet";

struct ControlRow {
    const wchar_t* className;
    int id;
    DWORD style;
    int x, y, width, height;
};

constexpr DWORD LIST_STYLE = WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
const ControlRow CONTROLS[] = {
    {L"EDIT", ID_SEARCH_EDIT, WS_BORDER | ES_AUTOHSCROLL, 24, 100, 330, 24},
    {L"LISTBOX", ID_RESULT_LIST, LIST_STYLE, 24, 130, 330, 180},
    {L"BUTTON", ID_ADD_BUTTON, BS_PUSHBUTTON, 383, 290, 120, 28},
    {L"LISTBOX", ID_SHEET_LIST, LIST_STYLE, 24, 340, 480, 120},
    {L"BUTTON", ID_REMOVE_BUTTON, BS_PUSHBUTTON, 520, 340, 120, 28},
    {L"BUTTON", ID_SAVE_BUTTON, BS_PUSHBUTTON, 520, 380, 200, 28},
    {L"STATIC", ID_LENGTH_LABEL, SS_LEFT, 383, 250, 200, 20},
    {L"STATIC", ID_SECTION_TITLE, SS_LEFT, 383, 80, 370, 20},
    {L"EDIT", ID_STATUS_TEXT, ES_READONLY | ES_AUTOHSCROLL, 24, 500, 730, 22},
    {L"STATIC", ID_TOTAL_LABEL, SS_LEFT, 520, 420, 200, 32},
};

void registerClassOnce(HINSTANCE instance) {
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassW(&windowClass);
    registered = true;
}

}  // namespace

SheetWindow::SheetWindow() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    look.instance = instance;
    registerClassOnce(instance);
    // A pop-up: under Xvfb there is no window manager, which Wine would wait for whenever an
    // overlapped window is shown.
    window = CreateWindowExW(0, CLASS_NAME, L"Wayledger test sheet", WS_POPUP, 0, 0, 780, 574,
                             nullptr, nullptr, instance, nullptr);
    state.window = window;
    for (const ControlRow& row : CONTROLS) {
        *controlHandle(state, row.id) = CreateWindowExW(
            0, row.className, L"", WS_CHILD | WS_VISIBLE | row.style, row.x, row.y, row.width,
            row.height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance,
            nullptr);
    }
}

SheetWindow::~SheetWindow() {
    DestroyWindow(window);
}

WideString windowText(HWND window) {
    return probe::windowText(window);
}

void setWindowText(HWND window, const WideString& text) {
    SetWindowTextW(window, winText(text));
}

std::vector<WideString> listRows(HWND list) {
    return probe::listRows(list);
}

std::vector<LRESULT> listItemData(HWND list) {
    std::vector<LRESULT> data;
    const int count = probe::listCount(list);
    for (int i = 0; i < count; ++i) data.push_back(probe::listItemData(list, i));
    return data;
}

int listSelection(HWND list) {
    return probe::listSelection(list);
}

bool isEnabled(HWND window) {
    return IsWindowEnabled(window) != FALSE;
}

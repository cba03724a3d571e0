// The "Selected sections" list: its rows, total and buttons, its menu (right click, Shift+F10,
// the menu key) and Ctrl+C, which put the mileage report on the clipboard in the user's
// number format.
#include "ui/sheet_list_win32.h"

#include <windows.h>

#include <vector>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "catalog/state_table.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "sheet/mileage_report.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/sheet_row_text.h"
#include "ui/control_messages_win32.h"
#include "ui/status_line_win32.h"
#include "ui/open_job_win32.h"
#include "ui/popup_menu_win32.h"
#include "ui/sheet_controls_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/main_window_win32.h"

void addCandidateToSheet(MainWindow& w) {
    // "Add section" is disabled in this case, but a double click on a result still comes here.
    if (w.results.candidate.index < 0 || !(w.results.candidate.miles > 0.0))
        return;
    if (static_cast<size_t>(w.results.candidate.index) >= w.catalog.roads.size())
        return;
    const RoadSection& section = w.catalog.roads[w.results.candidate.index];
    SheetEntry entry = w.results.candidate.stretch
                           ? stretchEntry(section, w.catalog.stateIndex,
                                          w.results.candidate.measure, *w.results.candidate.stretch)
                           : SheetEntry{section, w.catalog.stateIndex, w.results.candidate.miles};
    const WideString text = sheetRowText(entry);
    // Room for the entry first, so that once the row is in the list the entry follows it.
    w.sheet.reserve(w.sheet.size() + 1);
    const int32_t row = addListRow(w.sheetPanel.list, text);
    if (row < 0)
        return;
    w.sheet.push_back(std::move(entry));
    selectListRow(w.sheetPanel.list, row);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    followStateMapSheet(w);
}

void removeSelectedRow(SheetPanel& panel, MileageSheet& sheet, bool saving) {
    const int32_t row = selectedListRow(panel.list);
    if (row < 0 || static_cast<size_t>(row) >= sheet.size())
        return;
    deleteListRow(panel.list, row);
    sheet.erase(sheet.begin() + row);
    if (!sheet.empty()) {
        // The row that moved up into the gap, or the new last row.
        const size_t next = std::min(static_cast<size_t>(row), sheet.size() - 1);
        selectListRow(panel.list, static_cast<int32_t>(next));
    }
    refreshSheetControls(panel, sheet, saving);
}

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

// The messages after which the row under the mouse or the selected row may have changed.
bool movesRowTip(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_LBUTTONDOWN:
        case WM_KEYDOWN:
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_SIZE:
        case LB_SETCURSEL:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
            return true;
        default:
            return false;
    }
}

// Whether the list's commands take `message`; every other message, the rows a large open
// adds among them, goes straight to the class's procedure without looking up the window's
// object (each lookup a call into Wine's window manager, about 0.7 us a row).
bool isCommandMessage(UINT message, WPARAM wParam) {
    if (movesRowTip(message))
        return true;
    switch (message) {
        case WM_CONTEXTMENU:
            return true;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return isMenuKey(wParam) || (message == WM_KEYDOWN && wParam == 'C');
        case WM_CHAR:
            return wParam == 0x03;
        default:
            return false;
    }
}

// Pixels the list keeps left of a row's text, and as many on the right.
constexpr int ROW_TEXT_INSET = 2;

// Whether the list draws `text` cut off.
bool rowCutOff(HWND list, const WideString& text) {
    RECT client{};
    GetClientRect(list, &client);
    const WindowDc dc(list);
    if (!dc.dc)
        return false;
    HFONT font = controlFont(list);
    const SelectedObject selected(
        dc.dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc.dc, winText(text), static_cast<int>(text.size()), &size);
    return size.cx + 2 * ROW_TEXT_INSET > client.right;
}

void refreshRowTip(SheetPanel& panel) {
    if (!panel.rowTip)
        return;
    HWND list = panel.list;
    int32_t row = panel.hoveredRow;
    if (row < 0 && GetFocus() == list)
        row = selectedListRow(list);
    RECT rect{};
    const WideString text =
        row >= 0 && listRowRect(list, row, rect) ? listRowText(list, row) : WideString();
    if (text.empty() || !rowCutOff(list, text)) {
        if (panel.tipRow >= 0)
            hideTrackedToolTip(panel.rowTip, list, SHEET_ROW_TIP_ID);
        panel.tipRow = -1;
        return;
    }
    // Over the row, so that the whole text lies where the cut one does.
    POINT at = {rect.left, rect.top};
    ClientToScreen(list, &at);
    showTrackedToolTip(panel.rowTip, list, SHEET_ROW_TIP_ID, text, at);
    panel.tipRow = row;
}

// Follows the mouse: the row under it, and its leaving the list.
void trackRowUnderMouse(SheetPanel& panel, UINT message, LPARAM lParam) {
    if (message == WM_MOUSELEAVE) {
        panel.hoveredRow = -1;
        panel.mouseTracked = false;
        return;
    }
    if (message != WM_MOUSEMOVE)
        return;
    panel.hoveredRow = listRowAt(panel.list, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (!panel.mouseTracked) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = panel.list;
        panel.mouseTracked = TrackMouseEvent(&track) != FALSE;
    }
}

// The main window's object is its parent's.
LRESULT CALLBACK sheetListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isCommandMessage(message, wParam))
        return listBoxDefault(list, message, wParam, lParam);
    MainWindow* window = mainWindowOf(GetParent(list));
    if (!window)
        return listBoxDefault(list, message, wParam, lParam);
    MainWindow& w = *window;
    switch (message) {
        case WM_CONTEXTMENU:
            showSheetMenu(w, lParam);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (isMenuKey(wParam)) {
                showSheetMenu(w, -1);
                return 0;
            }
            if (message == WM_KEYDOWN && wParam == 'C' && isDown(VK_CONTROL)) {
                copyMileageReport(w.window, w.sheet, w.status);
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
            return 0;
        default:
            break;
    }
    const LRESULT result = listBoxDefault(list, message, wParam, lParam);
    if (movesRowTip(message)) {
        trackRowUnderMouse(w.sheetPanel, message, lParam);
        refreshRowTip(w.sheetPanel);
    }
    return result;
}

}  // namespace

void showSheetMenu(MainWindow& w, LPARAM where) {
    HWND list = w.sheetPanel.list;
    POINT at = {static_cast<int16_t>(LOWORD(where)), static_cast<int16_t>(HIWORD(where))};
    if (static_cast<int32_t>(where) == -1)
        at = keyboardMenuPoint(list);
    // There is no report of an empty sheet, and no row to show without a selected one.
    const int32_t selected = selectedListRow(list);
    std::vector<UINT> greyed;
    if (w.sheet.empty())
        greyed.push_back(SHEET_MENU_COPY_REPORT);
    if (selected < 0 || static_cast<size_t>(selected) >= w.sheet.size())
        greyed.push_back(SHEET_MENU_SHOW_ON_MAP);
    switch (showPopupMenu(SHEET_MENU_ITEMS, w.look.language, at, w.window, greyed)) {
        case SHEET_MENU_SHOW_ON_MAP:
            showSheetRowOnMap(w, static_cast<size_t>(selected));
            break;
        case SHEET_MENU_COPY_REPORT:
            copyMileageReport(w.window, w.sheet, w.status);
            break;
        case SHEET_MENU_OPEN_SHEET:
            openSavedSheetDialog(w);
            break;
        default:
            break;
    }
}

void installSheetListCommands(MainWindow& w) {
    if (!w.sheetPanel.list)
        return;
    SetWindowLongPtrW(w.sheetPanel.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sheetListProc));
    // Owned by the main window, which destroys it with itself.
    w.sheetPanel.rowTip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, w.window, nullptr, w.look.instance, nullptr);
    if (!w.sheetPanel.rowTip)
        return;
    addTrackedToolTip(w.sheetPanel.rowTip, w.sheetPanel.list, SHEET_ROW_TIP_ID);
    // In the list's font, so that the whole text reads as the cut one does.
    setControlFont(w.sheetPanel.rowTip, controlFont(w.sheetPanel.list));
}

namespace {

WideString sheetMiles(double miles) {
    return formatFixed(miles, 3);
}

bool putOnClipboard(HWND owner, const WideString& text) {
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    // Freed here unless the clipboard takes it.
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory.memory)
        return false;
    void* target = GlobalLock(memory.memory);
    if (!target)
        return false;
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory.memory);
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.open || !EmptyClipboard())
        return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.memory))
        return false;
    memory.release();
    return true;
}

}  // namespace

void copyMileageReport(HWND owner, const MileageSheet& sheet, const StatusLine& status) {
    if (sheet.empty())
        return;
    const WideString report =
        mileageReportText(sheet, StateTable, reportWords(status.look.language), sheetMiles);
    if (!putOnClipboard(owner, report)) {
        // Another program holds the clipboard; nothing else changes.
        showStatus(status, TextId::ClipboardBusy);
        return;
    }
    double total = 0.0;
    for (const SheetEntry& row : sheet) total += row.miles;
    showStatus(status, reportCopiedText(status.look.language, sheet.size(), sheetMiles(total)));
}

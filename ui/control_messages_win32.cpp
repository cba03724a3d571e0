#include "ui/control_messages_win32.h"

#include <commctrl.h>

#include "platform/win32/win_text.h"

namespace {

LRESULT send(HWND control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(control, message, wParam, lParam);
}

LPARAM textParameter(const WideString& text) {
    return reinterpret_cast<LPARAM>(winText(text));
}

}  // namespace

int32_t selectedListRow(HWND list) {
    const auto row = static_cast<int32_t>(send(list, LB_GETCURSEL));
    return row < 0 ? -1 : row;
}

LPARAM listRowData(HWND list, int32_t row) {
    return send(list, LB_GETITEMDATA, static_cast<WPARAM>(row));
}

int32_t addListRow(HWND list, const WideString& text) {
    const auto row = static_cast<int32_t>(send(list, LB_ADDSTRING, 0, textParameter(text)));
    return row < 0 ? -1 : row;
}

int32_t addListRow(HWND list, const char16_t* text) {
    const auto row =
        static_cast<int32_t>(send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winText(text))));
    return row < 0 ? -1 : row;
}

int32_t addListRow(HWND list, const WideString& text, LPARAM data) {
    return addListRow(list, text.c_str(), data);
}

int32_t addListRow(HWND list, const char16_t* text, LPARAM data) {
    const auto row =
        static_cast<int32_t>(send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(winText(text))));
    if (row < 0)
        return -1;
    send(list, LB_SETITEMDATA, static_cast<WPARAM>(row), data);
    return row;
}

bool listRowRect(HWND list, int32_t row, RECT& rect) {
    return send(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) !=
           LB_ERR;
}

void selectListRow(HWND list, int32_t row) {
    send(list, LB_SETCURSEL, static_cast<WPARAM>(row));
}

WideString listRowText(HWND list, int32_t row) {
    const auto length = send(list, LB_GETTEXTLEN, static_cast<WPARAM>(row));
    if (row < 0 || length == LB_ERR)
        return {};
    WideString text(static_cast<size_t>(length) + 1, u'\0');
    const auto read =
        send(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(read == LB_ERR ? 0 : static_cast<size_t>(read));
    return text;
}

int32_t listRowAt(HWND list, POINT client) {
    const auto found =
        static_cast<DWORD>(send(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y)));
    // The high word is set where the point lies outside every row.
    return HIWORD(found) != 0 ? -1 : static_cast<int32_t>(LOWORD(found));
}

void deleteListRow(HWND list, int32_t row) {
    send(list, LB_DELETESTRING, static_cast<WPARAM>(row));
}

void reserveListRows(HWND list, size_t rows, size_t unitsPerRow) {
    send(list, LB_INITSTORAGE, static_cast<WPARAM>(rows),
         static_cast<LPARAM>(rows * unitsPerRow * sizeof(wchar_t)));
}

void clearList(HWND list) {
    send(list, LB_RESETCONTENT);
}

void addComboRow(HWND combo, const WideString& text) {
    send(combo, CB_ADDSTRING, 0, textParameter(text));
}

void selectComboRow(HWND combo, int32_t row) {
    send(combo, CB_SETCURSEL, static_cast<WPARAM>(row));
}

int32_t selectedComboRow(HWND combo, int32_t rowCount) {
    // CB_ERR (-1) and anything else outside the rows is no selection; compared unsigned, so
    // a negative answer is out of range too.
    const LRESULT row = send(combo, CB_GETCURSEL);
    if (rowCount <= 0 || static_cast<uint64_t>(row) >= static_cast<uint64_t>(rowCount))
        return -1;
    return static_cast<int32_t>(row);
}

EditSelection editSelection(HWND edit) {
    DWORD start = 0, end = 0;
    send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

uint32_t editTextLimit(HWND edit) {
    return static_cast<uint32_t>(send(edit, EM_GETLIMITTEXT));
}

void setEditTextLimit(HWND edit, uint32_t limit) {
    send(edit, EM_SETLIMITTEXT, limit);
}

bool editCanUndo(HWND edit) {
    return send(edit, EM_CANUNDO) != 0;
}

void selectAllText(HWND edit) {
    send(edit, EM_SETSEL, 0, -1);
}

void copySelection(HWND edit) {
    send(edit, WM_COPY);
}

void pasteClipboard(HWND edit) {
    send(edit, WM_PASTE);
}

void setRedraw(HWND control, bool redraw) {
    send(control, WM_SETREDRAW, redraw ? TRUE : FALSE);
}

void setControlFont(HWND control, HFONT font) {
    send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HFONT controlFont(HWND control) {
    return reinterpret_cast<HFONT>(send(control, WM_GETFONT));
}

void removeToolTipArea(HWND tip, HWND owner, UINT_PTR id) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    send(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void relayToolTipMouse(HWND tip, HWND owner, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG relayed{};
    relayed.hwnd = owner;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    relayed.time = static_cast<DWORD>(GetMessageTime());
    send(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void addToolTipArea(HWND tip, HWND owner, UINT_PTR id, const RECT& rect, const WideString& text) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // No TTF_SUBCLASS: under Wine a subclassed main window pays for it in every message it
    // gets, hundreds of milliseconds a keystroke; the owner relays its mouse messages instead.
    tool.uFlags = 0;
    tool.hwnd = owner;
    tool.uId = id;
    tool.rect = rect;
    tool.hinst = nullptr;
    tool.lpszText = const_cast<wchar_t*>(winText(text));
    send(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void addTrackedToolTip(HWND tip, HWND owner, UINT_PTR id) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = const_cast<wchar_t*>(L"");
    send(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void showTrackedToolTip(HWND tip, HWND owner, UINT_PTR id, const WideString& text, POINT screen) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = const_cast<wchar_t*>(winText(text));
    send(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    send(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    send(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

void hideTrackedToolTip(HWND tip, HWND owner, UINT_PTR id) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    send(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

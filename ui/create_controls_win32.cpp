// The main window's child controls, made once while the window handles WM_CREATE.
#include "shell/create_controls_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>

#include "catalog/reload_catalog_win32.h"
#include "catalog/state_table.h"
#include "platform/win32/win_text.h"
#include "sheet/sheet_list_win32.h"
#include "sheet/sheet_menu_win32.h"
#include "shell/app_state_win32.h"
#include "shell/clock_text.h"
#include "shell/clock_text_win32.h"
#include "shell/control_ids.h"
#include "shell/control_layout.h"
#include "shell/control_messages_win32.h"
#include "shell/edit_menu_win32.h"
#include "shell/tray_icon_win32.h"
#include "shell/window_messages_win32.h"

// The control table is portable and spells the styles as numbers: they must be the real ones.
static_assert(control_style::STATE_COMBO == (CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP));
static_assert(control_style::SEARCH_EDIT == (ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP));
static_assert(control_style::LIST ==
              (LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP));
static_assert(control_style::END_ELLIPSIS == SS_ENDELLIPSIS);
static_assert(control_style::CENTER_IMAGE == SS_CENTERIMAGE);
static_assert(control_style::PUSH_BUTTON == (BS_PUSHBUTTON | WS_TABSTOP));
static_assert(control_style::STATUS_EDIT == (ES_MULTILINE | ES_READONLY | WS_TABSTOP));
static_assert(control_style::RIGHT == SS_RIGHT);

namespace {

HFONT fontOf(ControlFont font) {
    switch (font) {
        case ControlFont::Label:
            return appState.labelFont.get();
        case ControlFont::Total:
            return appState.totalFont.get();
        default:
            return appState.bodyFont.get();
    }
}

void fillStateCombo() {
    // Redraw off while the rows go in, or the box updates itself for each of them (about a
    // millisecond of the start under Wine). The window is not shown yet: its first paint
    // draws the box filled.
    setRedraw(appState.stateCombo, false);
    for (int i = 0; i < STATE_COUNT; ++i) addComboRow(appState.stateCombo, stateComboText(i));
    selectComboRow(appState.stateCombo, 0);
    setRedraw(appState.stateCombo, true);
}

}  // namespace

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 int x, int y, int width, int height) {
    // Each number is scaled on its own, so the right edge is scaled(x) + scaled(width).
    HWND child = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, scaled(x),
                                 scaled(y), scaled(width), scaled(height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 appState.instance, nullptr);
    setControlFont(child, appState.bodyFont.get());
    if (child && std::wcscmp(className, L"EDIT") == 0)
        SetWindowSubclass(child, editSubclassProc, EDIT_SUBCLASS_ID, 0);
    return child;
}

void createLabel(const wchar_t* text, int x, int y, int width) {
    HWND label = createChild(appState.mainWindow, L"STATIC", text, 0, 0, x, y, width, LABEL_HEIGHT);
    setControlFont(label, appState.labelFont.get());
}

void createControls(HWND window) {
    appState.mainWindow = window;
    for (const ControlRow& row : MAIN_CONTROLS) {
        const WideString text = row.textKind == ControlText::Clock
                                    ? clockText()
                                    : WideString(pick(row.text, appState.uiLanguage));
        if (row.sectionLabel) {
            createLabel(winText(text), row.x, row.y, row.width);
            continue;
        }
        HWND control = createChild(window, winText(row.className), winText(text), row.style, row.id,
                                   row.x, row.y, row.width, row.height);
        if (row.font != ControlFont::Body)
            setControlFont(control, fontOf(row.font));
        if (HWND* field = controlHandle(appState, row.id))
            *field = control;
        if (row.id == ID_STATE_COMBO)
            fillStateCombo();
        // Typing and pasting stop there; every edit compares the whole text with every name.
        if (row.id == ID_SEARCH_EDIT)
            setEditTextLimit(control, SEARCH_TEXT_LIMIT);
    }
    installSheetListCommands(appState.sheetList);
    DragAcceptFiles(window, TRUE);
    SetTimer(window, CLOCK_TIMER_ID, CLOCK_INTERVAL_MS, nullptr);
    reloadCatalog();
    refreshSheetControls();
    appState.trayIconPresent = trayIcon(window, NIM_ADD);
}

void refreshClockLine() {
    SetWindowTextW(appState.clockLabel, winText(clockText()));
}

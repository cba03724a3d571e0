// The main window's child controls, made once while the window handles WM_CREATE.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>

#include "catalog/road_catalog.h"
#include "shell/app_state.h"
#include "shell/clock_text.h"
#include "shell/control_layout.h"
#include "shell/edit_menu.h"
#include "shell/main_window.h"
#include "shell/tray_icon.h"
#include "sheet/mileage_sheet.h"

namespace {

HFONT fontOf(ControlFont font) {
    switch (font) {
        case ControlFont::Label:
            return appState.labelFont;
        case ControlFont::Total:
            return appState.totalFont;
        default:
            return appState.bodyFont;
    }
}

void setFont(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void fillStateCombo() {
    // Redraw off while the rows go in, or the box updates itself for each of them (about a
    // millisecond of the start under Wine). The window is not shown yet: its first paint
    // draws the box filled.
    SendMessageW(appState.stateCombo, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < STATE_COUNT; ++i)
        SendMessageW(appState.stateCombo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(winText(stateComboText(i))));
    SendMessageW(appState.stateCombo, CB_SETCURSEL, 0, 0);
    SendMessageW(appState.stateCombo, WM_SETREDRAW, TRUE, 0);
}

}  // namespace

HWND createChild(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, int id,
                 int x, int y, int width, int height) {
    // Each number is scaled on its own, so the right edge is scaled(x) + scaled(width).
    HWND child = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, scaled(x),
                                 scaled(y), scaled(width), scaled(height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 appState.instance, nullptr);
    setFont(child, appState.bodyFont);
    if (child && std::wcscmp(className, L"EDIT") == 0)
        SetWindowSubclass(child, editSubclassProc, EDIT_SUBCLASS_ID, 0);
    return child;
}

void createLabel(const wchar_t* text, int x, int y, int width) {
    HWND label = createChild(appState.mainWindow, L"STATIC", text, 0, 0, x, y, width, LABEL_HEIGHT);
    setFont(label, appState.labelFont);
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
            setFont(control, fontOf(row.font));
        if (row.handle)
            appState.*row.handle = control;
        if (row.id == ID_STATE_COMBO)
            fillStateCombo();
    }
    SetTimer(window, CLOCK_TIMER_ID, CLOCK_INTERVAL_MS, nullptr);
    reloadCatalog();
    refreshSheetControls();
    appState.trayIconPresent = trayIcon(window, NIM_ADD);
}

void refreshClockLine() {
    SetWindowTextW(appState.clockLabel, winText(clockText()));
}

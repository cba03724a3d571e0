// The main window's side of the state map.
#include "shell/state_map_link_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "catalog/reload_catalog_win32.h"
#include "paint/preview_panel.h"
#include "sheet/candidate_win32.h"
#include "sheet/sheet_list_win32.h"
#include "shell/app_state_win32.h"
#include "shell/control_ids.h"
#include "shell/control_messages_win32.h"
#include "ui/map_texts.h"
#include "ui/map_window_win32.h"

namespace {

constexpr UINT_PTR PREVIEW_TIP_ID = 1;

RECT previewPanelRect() {
    return {scaled(PREVIEW_PANEL_X), scaled(PREVIEW_PANEL_Y),
            scaled(PREVIEW_PANEL_X + PREVIEW_PANEL_WIDTH),
            scaled(PREVIEW_PANEL_Y + PREVIEW_PANEL_HEIGHT)};
}

MapFollowed followedNow() {
    return {appState.stateIndex, appState.resultPositions, appState.candidateIndex};
}

// The result row showing the section, as a click in the list would select it.
void pickSection(void*, uint32_t position) {
    const auto& rows = appState.resultPositions;
    const auto found = std::find(rows.begin(), rows.end(), position);
    if (found == rows.end())
        return;
    selectListRow(appState.resultList, static_cast<int32_t>(found - rows.begin()));
    updateCandidate();
}

void addCandidate(void*) {
    addCandidateToSheet();
}

void showMainWindow(void*) {
    HWND main = appState.mainWindow;
    if (IsIconic(main))
        ShowWindow(main, SW_RESTORE);
    SetForegroundWindow(main);
}

void mapClosed(void*) {
    appState.mapWindow = nullptr;
}

}  // namespace

void openStateMap() {
    MapWindowSetup setup;
    setup.instance = appState.instance;
    setup.owner = appState.mainWindow;
    setup.icon = appState.appIcon;
    setup.language = appState.uiLanguage;
    setup.dpiScale = appState.dpiScale;
    setup.catalog = &appState.catalog;
    setup.sheet = &appState.sheet;
    setup.callbacks = {nullptr, pickSection, addCandidate, showMainWindow, mapClosed};
    appState.mapWindow = openMapWindow(appState.mapWindow, setup, followedNow());
}

void followStateMap() {
    if (appState.mapWindow)
        mapFollow(appState.mapWindow, followedNow());
}

void followStateMapSheet() {
    if (appState.mapWindow)
        mapSheetChanged(appState.mapWindow);
}

void showSheetRowOnMap(size_t row) {
    if (row >= appState.sheet.size())
        return;
    const int32_t state = appState.sheet[row].stateIndex;
    if (state != appState.stateIndex) {
        // The map shows the main window's state: the row's state is chosen there first.
        selectComboRow(appState.stateCombo, state);
        appState.stateIndex = state;
        reloadCatalog();
    }
    openStateMap();
    if (appState.mapWindow)
        mapShowSheetRow(appState.mapWindow, row);
}

void followStateMapVisibility(bool shown) {
    if (appState.mapWindow)
        mapFollowOwnerVisibility(appState.mapWindow, shown);
}

bool takeMapShortcut(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != 'M' ||
        (GetKeyState(VK_CONTROL) & 0x8000) == 0 || (GetKeyState(VK_MENU) & 0x8000) != 0)
        return false;
    HWND main = appState.mainWindow;
    if (!main || (message.hwnd != main && !IsChild(main, message.hwnd)))
        return false;
    openStateMap();
    return true;
}

bool onPreviewPanel(POINT client) {
    const RECT panel = previewPanelRect();
    return PtInRect(&panel, client) != FALSE;
}

void installPreviewTip(HWND mainWindow) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mainWindow, nullptr,
                               appState.instance, nullptr);
    if (tip)
        addToolTipArea(tip, mainWindow, PREVIEW_TIP_ID, previewPanelRect(),
                       pick(MAP_PREVIEW_TIP_TEXT, appState.uiLanguage));
}

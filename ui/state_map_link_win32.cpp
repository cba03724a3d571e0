// The main window's side of the state map.
#include "ui/state_map_link_win32.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "paint/preview_panel.h"
#include "platform/win32/win_text.h"
#include "text/text_catalogue.h"
#include "ui/control_messages_win32.h"
#include "ui/map_window_win32.h"
#include "ui/results_win32.h"
#include "ui/sheet_list_win32.h"

namespace {

RECT previewPanelRect(const InterfaceLook& look) {
    return {scaled(look, PREVIEW_PANEL_X), scaled(look, PREVIEW_PANEL_Y),
            scaled(look, PREVIEW_PANEL_X + PREVIEW_PANEL_WIDTH),
            scaled(look, PREVIEW_PANEL_Y + PREVIEW_PANEL_HEIGHT)};
}

MapFollowed followedNow(const MainWindow& w) {
    return {w.results.resultPositions};
}

MainWindow& windowOf(void* context) {
    return *static_cast<MainWindow*>(context);
}

// The result row showing the section becomes the selection, as a click in the list makes it.
void answerPickedSection(void* context, uint32_t position) {
    MainWindow& w = windowOf(context);
    const auto& rows = w.results.resultPositions;
    auto found = std::find(rows.begin(), rows.end(), position);
    // A section outside the result is searched for by its name first, so that the list shows
    // it; the edit tells the window at once (EN_CHANGE), which refreshes the result.
    if (found == rows.end() && position < w.catalog.roads.size()) {
        SetWindowTextW(w.results.searchEdit, winText(w.catalog.roads[position].name));
        found = std::find(rows.begin(), rows.end(), position);
    }
    if (found == rows.end())
        return;
    selectListRow(w.results.resultList, static_cast<int32_t>(found - rows.begin()));
    updateCandidate(w);
    followStateMap(w);
}

void answerAddCandidate(void* context) {
    addCandidateToSheet(windowOf(context));
}

void answerChosenStretch(void* context, uint32_t a, uint32_t b) {
    MainWindow& w = windowOf(context);
    chooseCandidateStretch(w, stretchBetween(w.results.candidate.measure, a, b));
    followStateMap(w);
}

void answerStartedStretch(void* context, uint32_t point) {
    MainWindow& w = windowOf(context);
    startCandidateStretch(w, point);
    followStateMap(w);
}

void answerWholeSection(void* context) {
    MainWindow& w = windowOf(context);
    chooseCandidateStretch(w, std::nullopt);
    followStateMap(w);
}

void answerShowMainWindow(void* context) {
    HWND main = windowOf(context).window;
    if (IsIconic(main))
        ShowWindow(main, SW_RESTORE);
    SetForegroundWindow(main);
}

// A stretch's first point clicked on the map goes with the map: a map opened again starts
// with no click waiting.
void answerMapClosed(void* context) {
    MainWindow& w = windowOf(context);
    w.mapWindow = nullptr;
    w.results.candidate.stretchStart.reset();
}

}  // namespace

void openStateMap(MainWindow& w) {
    MapWindowSetup setup;
    setup.look = &w.look;
    setup.owner = w.window;
    setup.catalog = &w.catalog;
    setup.sheet = &w.sheet;
    setup.candidate = &w.results.candidate;
    setup.drives = &w.drives;
    setup.lastPlace = &w.mapPlace;
    setup.callbacks = {&w,
                       answerPickedSection,
                       answerAddCandidate,
                       answerChosenStretch,
                       answerStartedStretch,
                       answerWholeSection,
                       answerShowMainWindow,
                       answerMapClosed};
    w.mapWindow = openMapWindow(w.mapWindow, setup, followedNow(w));
}

void followStateMap(MainWindow& w) {
    if (w.mapWindow)
        mapFollow(w.mapWindow, followedNow(w));
}

void followStateMapSheet(MainWindow& w) {
    if (w.mapWindow)
        mapSheetChanged(w.mapWindow);
}

void showSheetRowOnMap(MainWindow& w, size_t row) {
    if (row >= w.sheet.size())
        return;
    const int32_t state = w.sheet[row].stateIndex;
    if (state < 0)
        return;  // a recorded part outside the 51 states: there is no state map of it
    if (state != w.catalog.stateIndex) {
        // The map shows the main window's state: the row's state is chosen there first.
        selectComboRow(w.stateCombo, state);
        w.catalog.stateIndex = state;
        reloadCatalog(w);
        followStateMap(w);
    }
    openStateMap(w);
    if (w.mapWindow)
        mapShowSheetRow(w.mapWindow, row);
}

void followStateMapVisibility(MainWindow& w, bool shown) {
    if (w.mapWindow)
        mapFollowOwnerVisibility(w.mapWindow, shown);
}

bool takeMapShortcut(const MSG& message, HWND mainWindow) {
    if (message.message != WM_KEYDOWN || message.wParam != 'M' ||
        (GetKeyState(VK_CONTROL) & 0x8000) == 0 || (GetKeyState(VK_MENU) & 0x8000) != 0)
        return false;
    if (!mainWindow || (message.hwnd != mainWindow && !IsChild(mainWindow, message.hwnd)))
        return false;
    MainWindow* w = mainWindowOf(mainWindow);
    if (!w)
        return false;
    openStateMap(*w);
    return true;
}

bool onPreviewPanel(const InterfaceLook& look, POINT client) {
    const RECT panel = previewPanelRect(look);
    return PtInRect(&panel, client) != FALSE;
}

bool cursorOnPreviewPanel(const MainWindow& w) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(w.window, &at);
    return onPreviewPanel(w.look, at);
}

void installPreviewTip(MainWindow& w) {
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, w.window, nullptr, w.look.instance, nullptr);
    w.previewTip = tip;
    if (tip)
        addToolTipArea(tip, w.window, PREVIEW_TIP_ID, previewPanelRect(w.look),
                       pick(TextId::MapPreviewTip, w.look.language));
}

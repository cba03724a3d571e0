// The result list and its candidate: the current state's catalog loaded, the list rebuilt
// from the search text, and the selected result decoded, measured, labelled and previewed.
#include "ui/results_win32.h"

#include <windows.h>

#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "paint/preview_panel.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "sheet/road_search.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "ui/app_state_win32.h"
#include "ui/control_layout.h"
#include "ui/control_messages_win32.h"
#include "ui/save_job_win32.h"
#include "ui/main_window_win32.h"

namespace {
constexpr LocalizedText CATALOG_FAILURE_TEXT = {u"The road catalog could not be read.",
                                                u"No se pudo leer el catálogo.",
                                                u"Lecture du catalogue impossible."};

bool statusShows(const char16_t* text) {
    const int length = GetWindowTextLengthW(appState.statusText);
    if (length <= 0)
        return false;
    WideString shown(static_cast<size_t>(length) + 1, u'\0');
    shown.resize(static_cast<size_t>(
        GetWindowTextW(appState.statusText, winText(shown.data()), length + 1)));
    return shown == text;
}
}  // namespace

void reloadCatalog() {
    const char16_t* failure = pick(CATALOG_FAILURE_TEXT, appState.uiLanguage);
    if (!loadStateCatalog(appState.stateIndex, pick(UNNAMED_ROAD_TEXT, appState.uiLanguage),
                          appState.catalog)) {
        showStatus(CATALOG_FAILURE_TEXT);
    } else if (statusShows(failure)) {
        // An earlier state's failure would read as this state's: the line shows the starting
        // text again, or the save's progress while one runs. A save's outcome, or anything
        // else, stays.
        showStatus(appState.saving ? SAVE_STARTED_TEXT : STATUS_START_TEXT);
    }
    refreshResults();
}

namespace {

WideString searchText() {
    const int length = GetWindowTextLengthW(appState.searchEdit);
    if (length <= 0)
        return {};
    WideString text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(appState.searchEdit, winText(text.data()), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void refreshResults() {
    const WideString query = searchText();
    HWND list = appState.resultList;
    // The list is painted once per refill, not once per row.
    setRedraw(list, false);
    clearList(list);
    const RoadCatalog& catalog = appState.catalog;
    // One buffer for every row's text: the list box copies it, so no row needs its own.
    WideString label;
    for (size_t p = 0; p < catalog.size(); ++p) {
        if (!sectionMatches(catalog[p].name, query))
            continue;
        label.clear();
        appendSectionLabel(label, catalog[p]);
        // A row the list refuses is left out; the walk goes on.
        addListRow(list, label, static_cast<LPARAM>(p));
    }
    selectListRow(list, 0);
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
    updateCandidate();
}

namespace {

constexpr LocalizedText NO_MATCH_TEXT = {u"No matching section", u"Ningún tramo coincide",
                                         u"Aucun tronçon correspondant"};

int32_t selectedCatalogPosition() {
    const int32_t row = selectedListRow(appState.resultList);
    if (row < 0)
        return -1;
    const auto position = static_cast<int32_t>(listRowData(appState.resultList, row));
    // Item data that does not name a section of this catalog is no candidate at all.
    if (position < 0 || static_cast<size_t>(position) >= appState.catalog.size())
        return -1;
    return position;
}

}  // namespace

void updateCandidate() {
    appState.candidateIndex = selectedCatalogPosition();
    appState.previewPoints.clear();
    appState.candidateMiles = 0.0;
    const bool present = appState.candidateIndex >= 0;
    // A section whose points decode to nothing holds a point out of range: it keeps its row
    // and title but gets no length, no preview and no way into the sheet.
    bool measured = false;
    if (present) {
        appState.previewPoints = decodePoints(appState.catalog[appState.candidateIndex]);
        measured = !appState.previewPoints.empty();
        appState.candidateMiles = routeLengthMiles(appState.previewPoints);
    }
    EnableWindow(appState.addButton, appState.candidateMiles > 0.0 ? TRUE : FALSE);
    const WideString length = measured ? milesText(appState.candidateMiles) : WideString(u"\u2014");
    SetWindowTextW(appState.lengthLabel, winText(length));
    const WideString title = present ? sectionLabel(appState.catalog[appState.candidateIndex])
                                     : WideString(pick(NO_MATCH_TEXT, appState.uiLanguage));
    SetWindowTextW(appState.sectionTitle, winText(title));
    const RECT preview = {scaled(PREVIEW_REDRAW_LEFT), scaled(PREVIEW_REDRAW_TOP),
                          scaled(PREVIEW_REDRAW_RIGHT), scaled(PREVIEW_REDRAW_BOTTOM)};
    InvalidateRect(appState.mainWindow, &preview, FALSE);
}

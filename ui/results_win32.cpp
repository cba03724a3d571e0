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
#include "sheet/sheet_row_text.h"
#include "sheet/stretch_text.h"
#include "ui/control_layout.h"
#include "ui/control_messages_win32.h"
#include "ui/save_job_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/main_window_win32.h"

namespace {

bool statusShows(const StatusLine& status, const char16_t* text) {
    const int length = GetWindowTextLengthW(status.edit);
    if (length <= 0)
        return false;
    WideString shown(static_cast<size_t>(length) + 1, u'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(status.edit, winText(shown.data()), length + 1)));
    return shown == text;
}
}  // namespace

void reloadCatalog(MainWindow& w) {
    const char16_t* failure = pick(TextId::CatalogFailure, w.look.language);
    if (!loadStateCatalog(w.catalog.stateIndex, pick(UNNAMED_ROAD_TEXT, w.look.language),
                          w.catalog.roads)) {
        showStatus(w.status, TextId::CatalogFailure);
    } else if (statusShows(w.status, failure)) {
        // An earlier state's failure would read as this state's: the line shows the starting
        // text again, or the save's progress while one runs. A save's outcome, or anything
        // else, stays.
        showStatus(w.status, w.saving ? TextId::SaveStarted : TextId::StatusStart);
    }
    refreshResults(w);
}

namespace {

WideString searchText(HWND searchEdit) {
    const int length = GetWindowTextLengthW(searchEdit);
    if (length <= 0)
        return {};
    WideString text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(searchEdit, winText(text.data()), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void refreshResults(MainWindow& w) {
    const NameQuery query = prepareNameQuery(searchText(w.results.searchEdit));
    HWND list = w.results.resultList;
    // The list is painted once per refill, not once per row.
    setRedraw(list, false);
    clearList(list);
    const RoadCatalog& catalog = w.catalog.roads;
    // One buffer for every row's text: the list box copies it, so no row needs its own.
    WideString label;
    w.results.resultPositions.clear();
    for (size_t p = 0; p < catalog.size(); ++p) {
        if (!sectionMatches(catalog[p].name, query))
            continue;
        label.clear();
        appendSectionLabel(label, catalog[p]);
        // A row the list refuses is left out; the walk goes on.
        if (addListRow(list, label, static_cast<LPARAM>(p)) >= 0)
            w.results.resultPositions.push_back(static_cast<uint32_t>(p));
    }
    selectListRow(list, 0);
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
    updateCandidate(w);
}

namespace {

int32_t selectedCatalogPosition(HWND resultList, const RoadCatalog& catalog) {
    const int32_t row = selectedListRow(resultList);
    if (row < 0)
        return -1;
    const auto position = static_cast<int32_t>(listRowData(resultList, row));
    // Item data that does not name a section of this catalog is no candidate at all.
    if (position < 0 || static_cast<size_t>(position) >= catalog.size())
        return -1;
    return position;
}

}  // namespace

void updateCandidate(MainWindow& w) {
    w.results.candidateIndex = selectedCatalogPosition(w.results.resultList, w.catalog.roads);
    w.results.previewPoints.clear();
    w.results.candidateMiles = 0.0;
    const bool present = w.results.candidateIndex >= 0;
    // A section whose points decode to nothing holds a point out of range: it keeps its row
    // and title but gets no length, no preview and no way into the sheet.
    if (present) {
        w.results.previewPoints = decodePoints(w.catalog.roads[w.results.candidateIndex]);
        w.results.candidateMiles = routeLengthMiles(w.results.previewPoints);
    }
    // The steps are measured once here, so that choosing a part of the section only sums them.
    w.results.candidateMeasure = measureSection(w.results.previewPoints);
    w.results.stretch.reset();
    EnableWindow(w.results.addButton, w.results.candidateMiles > 0.0 ? TRUE : FALSE);
    showCandidateTexts(w);
    const RECT preview = {scaled(w.look, PREVIEW_REDRAW_LEFT), scaled(w.look, PREVIEW_REDRAW_TOP),
                          scaled(w.look, PREVIEW_REDRAW_RIGHT),
                          scaled(w.look, PREVIEW_REDRAW_BOTTOM)};
    InvalidateRect(w.window, &preview, FALSE);
    followStateMap(w);
}

double stretchMiles(const ResultPanel& results) {
    return results.stretch ? stretchLengthMiles(results.candidateMeasure, results.stretch->first,
                                                results.stretch->last)
                           : 0.0;
}

void showCandidateTexts(MainWindow& w) {
    const ResultPanel& results = w.results;
    WideString title = results.candidateIndex >= 0
                           ? sectionLabel(w.catalog.roads[results.candidateIndex])
                           : WideString(pick(TextId::NoMatch, w.look.language));
    WideString length(u"\u2014");
    if (results.stretch) {
        // The fixed controls hold the short forms; the whole text is the length line's tip.
        title += stretchRowSuffix(*results.stretch);
        length = milesText(stretchMiles(results));
    } else if (!results.previewPoints.empty()) {
        length = milesText(results.candidateMiles);
    }
    SetWindowTextW(results.sectionTitle, winText(title));
    SetWindowTextW(results.lengthLabel, winText(length));
    if (!w.previewTip)
        return;
    removeToolTipArea(w.previewTip, w.window, LENGTH_TIP_ID);
    if (results.stretch) {
        RECT line{};
        GetWindowRect(results.lengthLabel, &line);
        MapWindowPoints(HWND_DESKTOP, w.window, reinterpret_cast<POINT*>(&line), 2);
        addToolTipArea(w.previewTip, w.window, LENGTH_TIP_ID, line,
                       stretchLengthText(w.look.language, stretchMiles(results), *results.stretch));
    }
}

void chooseCandidateStretch(MainWindow& w, std::optional<SectionStretch> stretch) {
    if (w.results.candidateIndex < 0 || w.results.previewPoints.empty())
        stretch.reset();
    w.results.stretch = stretch;
    showCandidateTexts(w);
    followStateMap(w);
}

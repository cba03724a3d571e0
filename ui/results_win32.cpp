// The result list and its candidate: the current state's catalog loaded, the list rebuilt
// from the search text, and the selected result decoded, measured, labelled and previewed.
#include "ui/results_win32.h"

#include <windows.h>

#include "catalog/unnamed_road.h"
#include "paint/preview_panel.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "platform/platform.h"
#include "sheet/result_rows.h"
#include "sheet/road_search.h"
#include "sheet/section_label.h"
#include "sheet/sheet_row_text.h"
#include "sheet/stretch_text.h"
#include "ui/control_messages_win32.h"
#include "ui/status_line_win32.h"

namespace {

// The preview panel is painted again: a new candidate, or a stretch of it chosen or dropped.
void invalidatePreview(const MainWindow& w) {
    const RECT preview = {scaled(w.look, PREVIEW_REDRAW_LEFT), scaled(w.look, PREVIEW_REDRAW_TOP),
                          scaled(w.look, PREVIEW_REDRAW_RIGHT),
                          scaled(w.look, PREVIEW_REDRAW_BOTTOM)};
    InvalidateRect(w.window, &preview, FALSE);
}

WideString searchText(HWND searchEdit) {
    const int length = GetWindowTextLengthW(searchEdit);
    if (length <= 0)
        return {};
    WideString text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(searchEdit, winText(text.data()), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Empties the list and adds the helper's rows as they come, the list painted once for all
// of them. A row the list refuses is left out; the rows go on.
void listResultRows(MainWindow& w, ResultRowsJob& job) {
    HWND list = w.results.resultList;
    setRedraw(list, false);
    clearList(list);
    w.results.resultPositions.clear();
    ResultRowChunk chunk;
    while (takeResultRows(job, chunk)) {
        for (size_t r = 0; r < chunk.positions.size(); ++r) {
            const uint32_t position = chunk.positions[r];
            if (addListRow(list, chunkLabel(chunk, r), static_cast<LPARAM>(position)) >= 0)
                w.results.resultPositions.push_back(position);
        }
    }
    finishResultRows(job);
    // A block refused at its end lists nothing, as if none of it had been read.
    if (!job.read && !w.results.resultPositions.empty()) {
        clearList(list);
        w.results.resultPositions.clear();
    }
    selectListRow(list, 0);
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
}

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

// The candidate is the selected row's section, whose course `measured` may already hold.
void takeCandidate(MainWindow& w, CandidateCourse& measured) {
    const int32_t position = selectedCatalogPosition(w.results.resultList, w.catalog.roads);
    CandidateCourse course = position == measured.position
                                 ? std::move(measured)
                                 : measureCandidate(w.catalog.roads, position);
    w.results.candidate.index = course.position;
    // A section whose points decode to nothing holds a point out of range: it keeps its row
    // and title but gets no length, no preview and no way into the sheet.
    w.results.candidate.previewPoints = std::move(course.points);
    w.results.candidate.miles = courseMiles(course);
    // The steps are measured once here, so that choosing a part of the section only sums them.
    w.results.candidate.measure = std::move(course.measure);
    w.results.candidate.stretch.reset();
    w.results.candidate.stretchStart.reset();
    EnableWindow(w.results.addButton, w.results.candidate.miles > 0.0 ? TRUE : FALSE);
    showCandidateTexts(w);
    invalidatePreview(w);
}

}  // namespace

// The state's block is read, its names tested and its labels made on a helper thread while
// this one empties the list and adds the rows; the first row's course is measured there too.
void reloadCatalog(MainWindow& w) {
    const NameQuery query = prepareNameQuery(searchText(w.results.searchEdit));
    ResultRowsJob job(w.results.rowsHelper);
    // The catalog being replaced goes with the job, which frees it off this thread.
    job.retired.swap(w.catalog.roads);
    startStateRows(job, platform::catalogContainer(), w.catalog.stateIndex,
                   pick(UNNAMED_ROAD_TEXT, w.look.language), query);
    listResultRows(w, job);
    w.catalog.roads.swap(job.catalog);
    if (!job.read) {
        showStatus(w.status, TextId::CatalogFailure);
    } else if (statusShows(w.status, TextId::CatalogFailure)) {
        // An earlier state's failure would read as this state's: the line shows the starting
        // text again, or the save's progress while one runs. A save's outcome, or anything
        // else, stays.
        showStatus(w.status, w.saving ? TextId::SaveStarted : TextId::StatusStart);
    }
    takeCandidate(w, job.first);
}

// The names are tested and the labels made on a helper thread while this one empties the
// list and adds the rows.
void refreshResults(MainWindow& w) {
    const NameQuery query = prepareNameQuery(searchText(w.results.searchEdit));
    ResultRowsJob job(w.results.rowsHelper);
    startResultRows(job, w.catalog.roads, query);
    listResultRows(w, job);
    takeCandidate(w, job.first);
}

void updateCandidate(MainWindow& w) {
    CandidateCourse none;
    takeCandidate(w, none);
}

void showCandidateTexts(MainWindow& w) {
    const ResultPanel& results = w.results;
    WideString title = results.candidate.index >= 0
                           ? sectionLabel(w.catalog.roads[results.candidate.index])
                           : WideString(pick(TextId::NoMatch, w.look.language));
    WideString length(u"\u2014");
    if (results.candidate.stretch) {
        // The fixed controls hold the short forms; the whole text is the length line's tip.
        title += stretchRowSuffix(*results.candidate.stretch);
        length = milesText(stretchMiles(results.candidate));
    } else if (!results.candidate.previewPoints.empty()) {
        length = milesText(results.candidate.miles);
    }
    SetWindowTextW(results.sectionTitle, winText(title));
    SetWindowTextW(results.lengthLabel, winText(length));
    if (!w.previewTip)
        return;
    removeToolTipArea(w.previewTip, w.window, LENGTH_TIP_ID);
    if (results.candidate.stretch) {
        RECT line{};
        GetWindowRect(results.lengthLabel, &line);
        MapWindowPoints(HWND_DESKTOP, w.window, reinterpret_cast<POINT*>(&line), 2);
        addToolTipArea(w.previewTip, w.window, LENGTH_TIP_ID, line,
                       stretchLengthText(w.look.language, stretchMiles(results.candidate),
                                         *results.candidate.stretch));
    }
}

void chooseCandidateStretch(MainWindow& w, std::optional<SectionStretch> stretch) {
    if (w.results.candidate.index < 0 || w.results.candidate.previewPoints.empty())
        stretch.reset();
    w.results.candidate.stretch = stretch;
    w.results.candidate.stretchStart.reset();
    showCandidateTexts(w);
    invalidatePreview(w);
}

void startCandidateStretch(MainWindow& w, uint32_t point) {
    CandidateChoice& candidate = w.results.candidate;
    const bool within = candidate.index >= 0 && point < candidate.previewPoints.size();
    const bool hadStretch = candidate.stretch.has_value();
    candidate.stretch.reset();
    candidate.stretchStart = within ? std::optional<uint32_t>(point) : std::nullopt;
    if (hadStretch) {
        showCandidateTexts(w);
        invalidatePreview(w);
    }
}

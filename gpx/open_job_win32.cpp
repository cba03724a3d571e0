// Saved sheets are read on a background thread, one file at a time: the thread gets the path
// and the catalog container, which never changes, and hands its result back in a posted
// message whose record has exactly one owner at a time.
#include "gpx/open_job_win32.h"

#include <windows.h>

#include <memory>
#include <span>
#include <thread>

#include "gpx/saved_sheet_file_win32.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_sheet_text.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/sheet_list_win32.h"
#include "sheet/sheet_row_text.h"
#include "shell/app_state_win32.h"
#include "shell/control_messages_win32.h"
#include "shell/status_line_win32.h"
#include "shell/window_messages_win32.h"

namespace {

struct OpenJob {
    WideString path;
    std::span<const uint8_t> container;
    HWND notifyWindow = nullptr;
    SavedSheetResult result;
    size_t rowsAdded = 0;  // of result.rows, by the slices so far
};

void runOpenJob(OpenJob* job) {
    std::unique_ptr<OpenJob> owned(job);
    try {
        owned->result = readSavedSheetFile(owned->path, owned->container);
    } catch (...) {
        // Out of memory on the way: nothing is added, the file is reported unreadable.
        owned->result = SavedSheetResult{};
        owned->result.problem = SavedSheetProblem::Unreadable;
    }
    if (PostMessageW(owned->notifyWindow, WM_APP_OPEN_DONE, 0,
                     reinterpret_cast<LPARAM>(owned.get())))
        owned.release();
}

// The outcomes of the files opened since the queue was last empty, one line each, so that
// a refused file among several dropped is still told when the next one opens.
WideString& runOutcomes() {
    static WideString outcomes;
    return outcomes;
}

// The outcomes so far and, on a line of its own, `text`.
void showAfterOutcomes(const WideString& text) {
    const WideString& done = runOutcomes();
    showStatus(done.empty() ? text : done + u"\r\n" + text);
}

void recordOutcome(const WideString& text) {
    showAfterOutcomes(text);
    WideString& done = runOutcomes();
    done = done.empty() ? text : done + u"\r\n" + text;
}

void startNextOpen() {
    if (appState.opening || appState.openQueue.empty())
        return;
    auto job = std::make_unique<OpenJob>();
    job->path = std::move(appState.openQueue.front());
    appState.openQueue.erase(appState.openQueue.begin());
    job->container = platform::catalogContainer();
    job->notifyWindow = appState.mainWindow;
    showAfterOutcomes(openingText(appState.uiLanguage, fileNameOf(job->path)));
    appState.opening = true;
    try {
        std::thread(runOpenJob, job.get()).detach();
        job.release();  // the thread owns it now
    } catch (...) {
        appState.opening = false;
        job->result.problem = SavedSheetProblem::Unreadable;
        recordOutcome(openedText(appState.uiLanguage, fileNameOf(job->path), job->result));
        startNextOpen();
    }
}

// The longest the window spends adding rows before it answers the messages that came
// meanwhile: well within one frame.
constexpr double ROW_SLICE_SECONDS = 0.005;

double secondsNow() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The file's rows go to the end of the sheet, list row first, as rows added by hand: from
// where the last slice stopped, for at most one slice of time, with the list's redraw off and
// one invalidation. True when every row is in (or the list refused one, which ends the adding).
bool appendRowsSlice(OpenJob& job) {
    const MileageSheet& rows = job.result.rows;
    HWND list = appState.sheetList;
    if (job.rowsAdded == 0) {
        appState.sheet.reserve(appState.sheet.size() + rows.size());
        reserveListRows(list, rows.size(), 48);
    }
    const double start = secondsNow();
    setRedraw(list, false);
    int32_t last = -1;
    bool refused = false;
    while (job.rowsAdded < rows.size()) {
        const int32_t index = addListRow(list, sheetRowText(rows[job.rowsAdded]));
        if (index < 0) {
            refused = true;
            break;
        }
        appState.sheet.push_back(rows[job.rowsAdded]);
        ++job.rowsAdded;
        last = index;
        if (job.rowsAdded % 16 == 0 && secondsNow() - start > ROW_SLICE_SECONDS)
            break;
    }
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
    if (last >= 0)
        selectListRow(list, last);
    refreshSheetControls();
    return refused || job.rowsAdded == rows.size();
}

}  // namespace

void queueSheetOpen(const WideString& path) {
    if (path.empty())
        return;
    if (!appState.opening && appState.openQueue.empty())
        runOutcomes().clear();
    appState.openQueue.push_back(path);
    startNextOpen();
}

LRESULT onOpenDone(LPARAM lParam) {
    std::unique_ptr<OpenJob> job(reinterpret_cast<OpenJob*>(lParam));
    if (job && job->result.problem == SavedSheetProblem::None && !appendRowsSlice(*job)) {
        // The rest in later slices, after the messages that came meanwhile; without a message
        // to come back with, all of it now.
        if (PostMessageW(appState.mainWindow, WM_APP_OPEN_DONE, 0,
                         reinterpret_cast<LPARAM>(job.get()))) {
            job.release();
            return 0;
        }
        while (!appendRowsSlice(*job)) {
        }
    }
    appState.opening = false;
    if (job)
        recordOutcome(openedText(appState.uiLanguage, fileNameOf(job->path), job->result));
    startNextOpen();
    return 0;
}

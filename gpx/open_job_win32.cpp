// Saved sheets are read on a background thread, one file at a time: the thread gets the path
// and the catalog container, which never changes, and hands its result back in a posted
// message whose record has exactly one owner at a time.
#include "gpx/open_job_win32.h"

#include <windows.h>

#include <memory>
#include <span>
#include <thread>

#include "gpx/open_job_testing_win32.h"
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

struct OpenJob {
    WideString path;
    std::span<const uint8_t> container;
    HWND notifyWindow = nullptr;
    uint64_t serial = 0;
    SavedSheetResult result;
};

SavedSheetResult (*readSheetForOpen)(const WideString& path,
                                     std::span<const uint8_t> container) = readSavedSheetFile;

namespace {

void runOpenJob(OpenJob* job) {
    std::unique_ptr<OpenJob> owned(job);
    try {
        owned->result = readSheetForOpen(owned->path, owned->container);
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
    job->serial = ++appState.openSerial;
    appState.openingPath = job->path;
    showAfterOutcomes(openingText(appState.uiLanguage, fileNameOf(job->path)));
    SetTimer(appState.mainWindow, OPEN_STOP_HINT_TIMER_ID, OPEN_STOP_HINT_DELAY_MS, nullptr);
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

// Every row of the file goes to the end of the sheet, list row first, as a row added by hand.
void appendRows(const MileageSheet& rows) {
    appState.sheet.reserve(appState.sheet.size() + rows.size());
    int32_t last = -1;
    for (const SheetEntry& row : rows) {
        const int32_t index = addListRow(appState.sheetList, sheetRowText(row));
        if (index < 0)
            break;
        appState.sheet.push_back(row);
        last = index;
    }
    if (last >= 0)
        selectListRow(appState.sheetList, last);
    refreshSheetControls();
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
    const std::unique_ptr<OpenJob> job(reinterpret_cast<OpenJob*>(lParam));
    if (!job || !appState.opening || job->serial != appState.openSerial)
        return 0;  // a read the user stopped
    appState.opening = false;
    if (job->result.problem == SavedSheetProblem::None)
        appendRows(job->result.rows);
    recordOutcome(openedText(appState.uiLanguage, fileNameOf(job->path), job->result));
    startNextOpen();
    return 0;
}

void stopHangingOpen() {
    if (!appState.opening)
        return;
    appState.opening = false;
    ++appState.openSerial;
    recordOutcome(openingStoppedText(appState.uiLanguage, fileNameOf(appState.openingPath)));
    startNextOpen();
}

void onOpenStopHintTimer(HWND window) {
    KillTimer(window, OPEN_STOP_HINT_TIMER_ID);
    if (appState.opening)
        showAfterOutcomes(
            openingStopHintText(appState.uiLanguage, fileNameOf(appState.openingPath)));
}

// The save on its own thread: a private copy of the sheet goes out, the saved path comes
// back in a posted message whose string has exactly one owner at a time.
#include "ui/save_job_win32.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "ui/save_job_testing_win32.h"
#include "gpx/save_to_documents.h"
#include "ui/sheet_controls_win32.h"
#include "ui/status_line_win32.h"
#include "ui/main_window_win32.h"

namespace {

// std::thread reaches CreateThread through the run time's thread start (default security and
// stack, no flags); detaching closes the thread's handle at once. It is never joined.
void startDetachedThread(SaveJob* job) {
    std::thread(runSaveJob, job).detach();
}

}  // namespace

void (*startSaveThread)(SaveJob* job) = startDetachedThread;

void startSaveJob(MainWindow& w) {
    if (w.sheet.empty() || w.saving)
        return;
    w.saving = true;
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    showStatus(w.status, TextId::SaveStarted);
    try {
        auto job = std::make_unique<SaveJob>();
        job->rows = w.sheet;
        job->notifyWindow = w.window;
        startSaveThread(job.get());
        job.release();  // the thread owns it now
    } catch (...) {
        // Out of memory or no thread: the job, if made, goes with its owner here, and the
        // window is reset as after any failed save. Should even that message not fit in the
        // queue, the reset happens now, so that Save does not stay disabled for good.
        if (!PostMessageW(w.window, WM_APP_SAVE_DONE, 0, 0))
            onSaveDone(w, 0);
    }
}

void runSaveJob(SaveJob* job) {
    const std::unique_ptr<SaveJob> owned(job);
    SaveOutcome* result = nullptr;
    try {
        result = new SaveOutcome(saveSheetToDocuments(owned->rows));
    } catch (...) {
        // Out of memory on the way: reported as a failed save, never past this thread.
        result = nullptr;
    }
    // The last visible act of the thread; the outcome goes with the message, or stays here
    // when the message cannot be posted.
    if (!PostMessageW(owned->notifyWindow, WM_APP_SAVE_DONE, 0, reinterpret_cast<LPARAM>(result)))
        delete result;
}

LRESULT onSaveDone(MainWindow& w, LPARAM lParam) {
    const std::unique_ptr<SaveOutcome> outcome(reinterpret_cast<SaveOutcome*>(lParam));
    w.saving = false;
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    if (outcome && !outcome->path.empty()) {
        showStatus(w.status, outcome->path);
    } else {
        // The system's words are read here, on the window's thread, in its language.
        SaveOutcome unknown;
        unknown.failedStep = SaveStep::Start;
        showStatus(w.status, saveFailedText(w.look.language, outcome ? *outcome : unknown));
    }
    // The exit stands only while the window stays hidden: one the user has back, however it
    // came back, keeps the program.
    if (w.exitAfterSave && !IsWindowVisible(w.window))
        DestroyWindow(w.window);
    w.exitAfterSave = false;
    return 0;
}

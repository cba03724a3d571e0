// The save on its own thread: a private copy of the sheet goes out, the saved path comes
// back in a posted message whose string has exactly one owner at a time.
#include "ui/save_job_win32.h"

#include <windows.h>

#include <memory>
#include <thread>

#include "ui/save_job_testing_win32.h"
#include "gpx/save_to_documents.h"
#include "ui/sheet_list_win32.h"
#include "ui/app_state_win32.h"
#include "ui/main_window_win32.h"

namespace {

constexpr LocalizedText SAVE_FAILED_TEXT = {
    u"Could not save the GPX file. Check Documents access and free space.",
    u"No se pudo guardar el GPX. Comprueba el espacio y el acceso a Documentos.",
    u"\u00c9chec de l\u2019enregistrement GPX. V\u00e9rifiez l\u2019espace et l\u2019acc\u00e8s "
    u"\u00e0 Documents.",
};

// std::thread reaches CreateThread through the run time's thread start (default security and
// stack, no flags); detaching closes the thread's handle at once. It is never joined.
void startDetachedThread(SaveJob* job) {
    std::thread(runSaveJob, job).detach();
}

}  // namespace

void (*startSaveThread)(SaveJob* job) = startDetachedThread;

void startSaveJob() {
    if (appState.sheet.empty() || appState.saving)
        return;
    appState.saving = true;
    refreshSheetControls();
    showStatus(SAVE_STARTED_TEXT);
    try {
        auto job = std::make_unique<SaveJob>();
        job->rows = appState.sheet;
        job->notifyWindow = appState.mainWindow;
        startSaveThread(job.get());
        job.release();  // the thread owns it now
    } catch (...) {
        // Out of memory or no thread: the job, if made, goes with its owner here, and the
        // window is reset as after any failed save. Should even that message not fit in the
        // queue, the reset happens now, so that Save does not stay disabled for good.
        if (!PostMessageW(appState.mainWindow, WM_APP_SAVE_DONE, 0, 0))
            onSaveDone(0);
    }
}

void runSaveJob(SaveJob* job) {
    const std::unique_ptr<SaveJob> owned(job);
    WideString* result = nullptr;
    try {
        result = new WideString(saveSheetToDocuments(owned->rows));
    } catch (...) {
        // Out of memory on the way: reported as a failed save, never past this thread.
        result = nullptr;
    }
    // The last visible act of the thread; the string goes with the message, or stays here
    // when the message cannot be posted.
    if (!PostMessageW(owned->notifyWindow, WM_APP_SAVE_DONE, 0, reinterpret_cast<LPARAM>(result)))
        delete result;
}

LRESULT onSaveDone(LPARAM lParam) {
    const std::unique_ptr<WideString> path(reinterpret_cast<WideString*>(lParam));
    appState.saving = false;
    refreshSheetControls();
    if (path && !path->empty())
        showStatus(*path);
    else
        showStatus(SAVE_FAILED_TEXT);
    if (appState.exitAfterSave)
        DestroyWindow(appState.mainWindow);
    return 0;
}

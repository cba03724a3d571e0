#pragma once
// Saving runs on its own thread with a private copy of the sheet and reports back by message.
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "shell/app_state.h"

// The status line while a save runs.
constexpr LocalizedText SAVE_STARTED_TEXT = {
    u"Saving tracks\u2026",
    u"Guardando trazados\u2026",
    u"Enregistrement des trac\u00e9s\u2026",
};

struct SaveJob {
    MileageSheet rows;
    HWND notifyWindow = nullptr;
};

#ifdef _WIN32
void startSaveJob();
void runSaveJob(SaveJob* job);
LRESULT onSaveDone(LPARAM lParam);
#endif

#pragma once
// Saving runs on its own thread with a private copy of the sheet and reports back by message.
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "shell/app_state.h"

struct SaveJob {
    MileageSheet rows;
    HWND notifyWindow = nullptr;
};

#ifdef _WIN32
void startSaveJob();
void runSaveJob(SaveJob* job);
LRESULT onSaveDone(LPARAM lParam);
#endif

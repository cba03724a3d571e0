#pragma once
// Saving runs on its own thread with a private copy of the sheet and reports back by message.
#include <windows.h>

#include "text/text_catalogue.h"
#include "sheet/mileage_sheet.h"
#include "ui/window_state_win32.h"

struct SaveJob {
    MileageSheet rows;
    HWND notifyWindow = nullptr;
};

// "Save GPX to Documents": marks the save as running and hands a copy of the sheet to a new
// thread; a failure to start ends as a failed save.
void startSaveJob(MainWindow& w);

// The save thread's body: owns `job`, writes the file and posts WM_APP_SAVE_DONE with the path.
void runSaveJob(SaveJob* job);

// WM_APP_SAVE_DONE: takes the path from lParam, re-enables Save and shows the outcome.
LRESULT onSaveDone(MainWindow& w, LPARAM lParam);

#pragma once
// A save whose thread is held back: the window sees a save running until the test starts the
// job's thread (startSaveThread(job)) or ends the save itself.
#include "ui/save_job_testing_win32.h"

// Runs `press` (a click on Save, or a direct start) with the save's thread held back and
// returns the job it would have started, or null when none was.
template <class Press>
SaveJob* pressWithSaveHeld(Press press) {
    static SaveJob* held;
    held = nullptr;
    void (*const realStart)(SaveJob*) = startSaveThread;
    startSaveThread = [](SaveJob* job) { held = job; };
    press();
    startSaveThread = realStart;
    return held;
}

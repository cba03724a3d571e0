#pragma once
// How startSaveJob starts its thread. Tests put in a starter that fails, to show what the
// user sees when no thread can be made; the program never changes it.
#include "ui/save_job_win32.h"

// Starts a detached thread that runs runSaveJob(job), or throws (std::system_error) when no
// thread can be created; the job then still belongs to the caller.
extern void (*startSaveThread)(SaveJob* job);

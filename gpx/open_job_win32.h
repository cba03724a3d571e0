#pragma once
// Opening saved sheets: the files come from the Open dialog, a drop on the window, the command
// line or a second start; each is read on a background thread, one at a time, in the order
// given, and its rows are added at the end of the sheet when every track matched.
#include <windows.h>

#include "platform/wide_text.h"

// Queues the file; starts reading it at once unless another open is running.
void queueSheetOpen(const WideString& path);

// WM_APP_OPEN_DONE, the background read has ended: adds its rows or shows why not, then
// starts the next file. The result of a read the user stopped is dropped.
LRESULT onOpenDone(LPARAM lParam);

// Escape: a read that does not end (a file on a drive that stopped answering) is given up, told
// as stopped, and the next file starts; its thread is left to end on its own.
void stopHangingOpen();

// OPEN_STOP_HINT_TIMER_ID: an open still running is told with how to stop it.
void onOpenStopHintTimer(HWND window);

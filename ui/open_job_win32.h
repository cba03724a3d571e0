#pragma once
// Opening saved sheets: the files come from the Open dialog, a drop on the window, the command
// line or a second start; each is read on a background thread, one at a time, in the order
// given, and its rows are added at the end of the sheet when every track matched.
#include <windows.h>

#include "platform/wide_text.h"

// Queues the file; starts reading it at once unless another open is running.
void queueSheetOpen(const WideString& path);

// WM_APP_OPEN_DONE, the background read has ended: adds its rows or shows why not, then
// starts the next file.
LRESULT onOpenDone(LPARAM lParam);

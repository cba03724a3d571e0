#pragma once
// The main window's status line: the one line where outcomes and failures are shown, in the
// look's language.
#include "platform/wide_text.h"
#include "text/text_catalogue.h"
#include "ui/window_state_win32.h"

// A text of the program's own, in the status line's language.
void showStatus(const StatusLine& status, TextId text);
// A text made at run time (the path of a saved file).
void showStatus(const StatusLine& status, const WideString& text);
// Whether the line shows this text of the program's own now.
bool statusShows(const StatusLine& status, TextId text);

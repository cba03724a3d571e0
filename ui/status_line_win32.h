#pragma once
// The status box: the one line where outcomes and failures are shown.
#include "platform/localized_text.h"
#include "platform/wide_text.h"

// A text of the program's own, in the interface language.
void showStatus(const LocalizedText& text);

// A text made at run time (the path of a saved file).
void showStatus(const WideString& text);

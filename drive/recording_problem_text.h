#pragma once
// What the user reads of a recording the reader refused: the reason, and the line.
#include <cstdint>

#include "drive/recording_reader.h"
#include "platform/wide_text.h"
#include "text/text_catalogue.h"

// "a coordinate is out of range (…) (line 12)"; without the line when the problem lies at
// none. A sheet Wayledger saved is never a recording: its reason is the saved-sheet reader's,
// and here it reads as a changed sheet.
WideString recordingProblemText(RecordingProblem problem, uint64_t line, UiLanguage language);

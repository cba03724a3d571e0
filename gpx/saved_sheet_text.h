#pragma once
// What the status line says while a saved sheet is opened and when it is done.
#include <cstddef>

#include "gpx/saved_sheet_reader.h"
#include "text/text_catalogue.h"
#include "platform/wide_text.h"

// The last part of a path, after its last backslash or slash.
WideView fileNameOf(WideView path);

// "Opening trip.gpx…" (the file name shortened)
WideString openingText(UiLanguage language, WideView fileName);

// "Opening trip.gpx… Press Esc to stop opening it.", shown when an open takes long.
WideString openingStopHintText(UiLanguage language, WideView fileName);

// "Not opened: trip.gpx: " and `reason` and a full stop (the file name shortened).
WideString notOpenedText(UiLanguage language, WideView fileName, WideView reason);

// "Not opened: trip.gpx: opening stopped.", after Esc stopped an open that did not end.
WideString openingStoppedText(UiLanguage language, WideView fileName);

// "3 sections opened from trip.gpx." on success, with "; 2 were on the sheet already" before
// the full stop when `alreadyOnSheet` of them were; otherwise why nothing was opened, naming
// the first track that failed.
WideString openedText(UiLanguage language, WideView fileName, const SavedSheetResult& result,
                      size_t alreadyOnSheet = 0);

// Track names and file names in the status line are cut to this many characters and an
// ellipsis: a handed-over name may be tens of thousands of characters long.
constexpr size_t STATUS_TRACK_NAME_MAX = 80;
constexpr size_t STATUS_FILE_NAME_MAX = 80;

// `text` itself, or its first `longest` characters and an ellipsis when it is longer.
WideString shortenedText(WideView text, size_t longest);

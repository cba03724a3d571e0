#pragma once
// How the open job reads its file. Tests put in a read that waits until they let it go, to
// show what the user sees of a read that does not end; the program never changes it.
#include <cstdint>
#include <span>

#include "gpx/saved_sheet_reader.h"
#include "platform/wide_text.h"

// Runs on the open job's thread; readSavedSheetFile unless a test changed it.
extern SavedSheetResult (*readSheetForOpen)(const WideString& path,
                                            std::span<const uint8_t> container);

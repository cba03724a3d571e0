#pragma once
// A saved sheet read from its file in chunks, with the system's words when that fails.
#include <cstdint>
#include <span>

#include "gpx/saved_sheet_reader.h"
#include "platform/wide_text.h"

// Reads the file at `path` as a saved sheet of `container`; a file that cannot be opened or
// read comes back Unreadable with the system's reason, and anything but a file on a disk
// (a device, a pipe) NotAFile, before any read.
SavedSheetResult readSavedSheetFile(const WideString& path, std::span<const uint8_t> container);

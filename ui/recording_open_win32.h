#pragma once
// Reading a file that is no saved sheet as a recorded drive, on the open job's thread: the
// file in chunks of SAVED_SHEET_CHUNK bytes through the recording reader, its progress told
// as it goes, then cleaned and cut at the state lines into one sheet row per part.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "text/text_catalogue.h"

struct RecordingOpen {
    // The file carries Wayledger's own marks (its creator, its track names): a saved sheet,
    // changed or damaged, never a recording; the saved-sheet reader's reason stands.
    bool savedSheet = false;
    bool refused = false;
    MileageSheet rows;  // in driving order, when taken
    WideString status;  // what the status line says of it, taken or refused
};

// Reads the file at `path`; `percent` follows how much of it has been read. `stop` set ends
// the read early (nothing is taken then).
RecordingOpen readRecordingFile(const WideString& path, UiLanguage language,
                                std::atomic<uint32_t>& percent, const std::atomic<bool>& stop);

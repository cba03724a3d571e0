#pragma once
// Reading a file that is no saved sheet as a recorded drive, on the open job's thread: the
// file in chunks of SAVED_SHEET_CHUNK bytes through the recording reader, its progress told
// as it goes, then matched to the catalog's sections: a stretch row for each part on a section,
// and the parts on no road cleaned and cut at the state lines, one recorded row each.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "matching/road_networks.h"
#include "paint/map_drive.h"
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
    // When taken: the drive's own line and what it was matched to, for the map.
    std::shared_ptr<const MapDrive> drive;
};

// Reads the file at `path` and matches it against `networks` (null: no catalog to match
// against, one recorded row per state part). `percent` follows how much of the file has been
// read, then, with `matching` set, how much of the drive has been matched. `stop` set ends the
// read or the match early (nothing is taken then).
RecordingOpen readRecordingFile(const WideString& path, UiLanguage language,
                                const RoadNetworks* networks, std::atomic<uint32_t>& percent,
                                std::atomic<bool>& matching, const std::atomic<bool>& stop);

#pragma once
// What the status line says once a recording is on the sheet: its miles, the states it runs
// through with the miles in each, its points and the gaps that were bridged.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drive/drive_cleaning.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "text/text_catalogue.h"

struct DriveStateMiles {
    int32_t state = 0;  // row of StateTable
    double miles = 0.0;
};

struct RecordedDriveSummary {
    std::vector<DriveStateMiles> states;  // in the order the drive first enters them
    double outsideMiles = 0.0;            // of the parts outside the 51 states
    bool outside = false;                 // whether any part is
    double miles = 0.0;                   // every part's, summed in driving order
    size_t points = 0;                    // as the recording holds them
    BridgedGaps gaps;
};

// The summary of a drive's rows (one per part, in driving order), its points and its gaps.
RecordedDriveSummary summarizeDrive(std::span<const SheetEntry> parts, size_t points,
                                    const BridgedGaps& gaps);

// "Recorded drive: 412.630 mi in 2 states (ID 120.417, MT 292.213), 3,093 points, 1 gap of 6
// min bridged (4.1 mi)." Miles with `decimal` as their separator, the points grouped by
// `thousands`.
WideString recordedDriveText(UiLanguage language, const RecordedDriveSummary& summary,
                             WideView decimal, WideView thousands);

// "Recorded: Lolo Pass 2015-07-02": the title of a drive's rows, its name (the track's, else
// the file's) and the date of its first point where it has one.
WideString recordedDriveTitle(UiLanguage language, WideView name, WideView firstDate);

#pragma once
// A recording, read, made into sheet rows: its points cleaned of noise and parks, cut at the
// state lines, and one row per part of the drive in one state, in driving order.
#include <cstddef>
#include <vector>

#include "drive/drive_cleaning.h"
#include "drive/recorded_drive_text.h"
#include "drive/recorded_points.h"
#include "drive/state_line_resource.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

struct RecordedDriveRows {
    MileageSheet rows;  // one per state part, each titled `title`, its miles over its points
    RecordedDriveSummary summary;
};

// The rows of a drive of `points` (in file order) and what the status line says of it.
RecordedDriveRows recordedDriveRows(const RecordedPoints& points, const StateLines& lines,
                                    WideView title);

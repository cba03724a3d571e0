#pragma once
// A matched drive as the sheet takes it: a stretch row for each stretch, exactly the row the
// map makes for that part of its section, and a recorded row for each part on no road; and the
// status line that tells what the match gave.
#include <functional>

#include "catalog/road_catalog.h"
#include "matching/drive_match.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "text/text_catalogue.h"

// The rows in driving order. `catalogOf(state)` gives the state's catalog as the program loaded
// it (the stretches' sections are copied from it); recorded rows are titled `title`. A part
// outside the 51 states has no row of a state and is left out here: the caller tells it.
MileageSheet matchedSheetRows(const DriveMatch& match, const RoadNetworks& networks,
                              const std::function<const RoadCatalog&(int)>& catalogOf,
                              WideView title);

// "412.6 mi in 2 states, 96% on catalog roads, 14 rows", the miles in the user's decimal
// separator; the share is rounded down, so that 100% means every mile.
WideString matchStatusText(const DriveMatch& match, size_t rows, UiLanguage language);

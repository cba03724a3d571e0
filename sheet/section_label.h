#pragma once
// How a section is named to the user: its name, two spaces, "#" and its section number; and
// how a sheet row is, a recorded part by its title.
#include "catalog/road_catalog.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

WideString sectionLabel(const RoadSection& section);

// Appends `sectionLabel` of `section` to `text`; lets a refill reuse one buffer for every row.
void appendSectionLabel(WideString& text, const RoadSection& section);

// The row's name: its section's label, or a recorded part's title ("Recorded: Lolo Pass
// 2015-07-02"), which has no section number.
void appendRowLabel(WideString& text, const SheetEntry& row);
WideString rowLabel(const SheetEntry& row);

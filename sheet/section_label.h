#pragma once
// How a section is named to the user: its name, two spaces, "#" and its section number.
#include "catalog/road_catalog.h"
#include "platform/wide_text.h"

WideString sectionLabel(const RoadSection& section);

// Appends `sectionLabel` of `section` to `text`; lets a refill reuse one buffer for every row.
void appendSectionLabel(WideString& text, const RoadSection& section);

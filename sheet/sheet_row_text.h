#pragma once
// The row text of the "Selected sections" list.
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

// "AL   12.345 mi   ·   Main St  #12", a stretch followed by "   (mi 12.100–15.314)", a
// recorded part "ID   120.417 mi   ·   Recorded: Lolo Pass 2015-07-02": made once when the
// row is added.
WideString sheetRowText(const SheetEntry& entry);

// The same text at the end of `text`, which may hold other rows' texts before it: a large open
// makes many rows' texts into one buffer.
void appendSheetRowText(WideString& text, const SheetEntry& entry);

// "   (mi 12.100–15.314)": where a stretch lies along its section, as its row and the chosen
// section's title tell it.
WideString stretchRowSuffix(const SectionStretch& stretch);

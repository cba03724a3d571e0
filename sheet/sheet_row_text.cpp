#include "sheet/mileage_sheet.h"

// "AL   12.345 mi   ·   Main St  #12": made once when the row is added.
WideString sheetRowText(const SheetEntry& entry) {
    WideString text = StateTable[entry.stateIndex].postalCode;
    text += u"   ";
    text += formatFixed(entry.miles, 3);
    text += u" mi   \u00B7   ";
    text += sectionLabel(entry.section);
    return text;
}

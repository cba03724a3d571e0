#include "sheet/sheet_row_text.h"

#include "sheet/number_text.h"
#include "sheet/section_label.h"

WideString sheetRowText(const SheetEntry& entry) {
    WideString text = StateTable[entry.stateIndex].postalCode;
    text += u"   ";
    text += formatFixed(entry.miles, 3);
    text += u" mi   \u00B7   ";
    text += sectionLabel(entry.section);
    return text;
}

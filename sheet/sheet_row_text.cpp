#include "sheet/sheet_row_text.h"

#include "sheet/number_text.h"
#include "sheet/section_label.h"

WideString sheetRowText(const SheetEntry& entry) {
    WideString text = StateTable[entry.stateIndex].postalCode;
    text += u"   ";
    text += formatFixed(entry.miles, 3);
    text += u" mi   \u00B7   ";
    text += sectionLabel(entry.section);
    if (entry.stretch)
        text += stretchRowSuffix(*entry.stretch);
    return text;
}

WideString stretchRowSuffix(const SectionStretch& stretch) {
    // A part of the section: where it lies along it, in the unit the row already shows.
    WideString text = u"   (mi ";
    text += formatFixed(stretch.startMile, 3);
    text += u"\u2013";
    text += formatFixed(stretch.endMile, 3);
    text += u")";
    return text;
}

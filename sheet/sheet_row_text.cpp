#include "sheet/sheet_row_text.h"

#include "sheet/number_text.h"
#include "sheet/section_label.h"

namespace {

// The units of a whole section's row besides its name: the postal code, the length of up to
// nine digits with its separator, the spaces and the dot, the section number.
constexpr size_t ROW_TEXT_UNITS_BESIDES_NAME = 48;

}  // namespace

void appendSheetRowText(WideString& text, const SheetEntry& entry) {
    text += rowStateCode(entry.stateIndex);
    text += u"   ";
    text += formatFixed(entry.miles, 3);
    text += u" mi   \u00B7   ";
    appendRowLabel(text, entry);
    if (entry.stretch)
        text += stretchRowSuffix(*entry.stretch);
}

WideString sheetRowText(const SheetEntry& entry) {
    WideString text;
    // Once, instead of growing as the parts are put in.
    text.reserve(ROW_TEXT_UNITS_BESIDES_NAME +
                 (entry.recorded ? entry.recorded->title.size() : entry.section.name.size()));
    appendSheetRowText(text, entry);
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

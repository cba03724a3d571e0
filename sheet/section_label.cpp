#include "sheet/section_label.h"

#include "sheet/number_text.h"

// The name as stored, two spaces, "#" and the section number, as in the result rows.
void appendSectionLabel(WideString& text, const RoadSection& section) {
    text += section.name;
    text += u"  #";
    text += decimalText(static_cast<uint32_t>(section.sectionNumber));
}

WideString sectionLabel(const RoadSection& section) {
    WideString label;
    appendSectionLabel(label, section);
    return label;
}

void appendRowLabel(WideString& text, const SheetEntry& row) {
    if (row.recorded)
        text += row.recorded->title;
    else
        appendSectionLabel(text, row.section);
}

WideString rowLabel(const SheetEntry& row) {
    WideString label;
    appendRowLabel(label, row);
    return label;
}

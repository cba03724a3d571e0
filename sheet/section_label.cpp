#include "sheet/mileage_sheet.h"

// The name as stored, two spaces, "#" and the section number, as in the result rows.
WideString sectionLabel(const RoadSection& section) {
    return section.name + u"  #" + decimalText(static_cast<uint32_t>(section.sectionNumber));
}

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/wide_print.h"

namespace {

TEST(SheetRowText, PostalCodeLengthDotAndLabel) {
    struct Case {
        int32_t stateIndex;
        const char16_t* name;
        int32_t number;
        double miles;
        const char16_t* classic;  // with a full stop as the separator
    };
    const Case cases[] = {
        {0, u"Main St", 12, 12.345, u"AL   12.345 mi   \u00B7   Main St  #12"},
        {5, u"Peña Blvd", 3, 0.0004, u"CO   0.000 mi   \u00B7   Peña Blvd  #3"},
        {8, u"", 1, 12436.815417395579, u"DC   12436.815 mi   \u00B7     #1"},
        {50, u"Unnamed road", 13789, 1.5, u"WY   1.500 mi   \u00B7   Unnamed road  #13789"},
        // In single precision the length would read 16384.002.
        {43, u"Long Way", 2, 16384.0011, u"TX   16384.001 mi   \u00B7   Long Way  #2"},
    };
    for (const Case& c : cases) {
        SheetEntry entry;
        entry.section.name = c.name;
        entry.section.sectionNumber = c.number;
        entry.stateIndex = c.stateIndex;
        entry.miles = c.miles;
        EXPECT_EQ(utf8(sheetRowText(entry)),
                  utf8(replaceDecimalPoint(c.classic, platform::decimalSeparator())));
    }
}

}  // namespace

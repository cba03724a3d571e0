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
        std::optional<SectionStretch> stretch = std::nullopt;
        const char16_t* recordedTitle = nullptr;  // a recorded part's row, then
    };
    const Case cases[] = {
        {0, u"Main St", 12, 12.345, u"AL   12.345 mi   \u00B7   Main St  #12"},
        {5, u"Peña Blvd", 3, 0.0004, u"CO   0.000 mi   \u00B7   Peña Blvd  #3"},
        {8, u"", 1, 12436.815417395579, u"DC   12436.815 mi   \u00B7     #1"},
        {50, u"Unnamed road", 13789, 1.5, u"WY   1.500 mi   \u00B7   Unnamed road  #13789"},
        // In single precision the length would read 16384.002.
        {43, u"Long Way", 2, 16384.0011, u"TX   16384.001 mi   \u00B7   Long Way  #2"},
        // A name longer than the room kept for it, and a stretch after it.
        {43, u"Farm to Market Road 1960 Business Route East Service Road", 40961, 3.214,
         u"TX   3.214 mi   \u00B7   Farm to Market Road 1960 Business Route East Service Road  "
         u"#40961   (mi 12.100\u201315.314)",
         SectionStretch{3, 9, 12.1, 15.314, 20.0}},
        // A recorded part: its title, no section number.
        {12, u"", 0, 120.4174, u"ID   120.417 mi   \u00B7   Recorded: Lolo Pass 2015-07-02",
         std::nullopt, u"Recorded: Lolo Pass 2015-07-02"},
        {OUTSIDE_THE_STATES_ROW, u"", 0, 4.1, u"--   4.100 mi   \u00B7   Recorded: Ferry",
         std::nullopt, u"Recorded: Ferry"},
    };
    for (const Case& c : cases) {
        SheetEntry entry;
        entry.section.name = c.name;
        entry.section.sectionNumber = c.number;
        entry.stateIndex = c.stateIndex;
        entry.miles = c.miles;
        entry.stretch = c.stretch;
        if (c.recordedTitle)
            entry.recorded = std::make_shared<RecordedCourse>(RecordedCourse{c.recordedTitle, {}});
        const WideString expected = replaceDecimalPoint(c.classic, platform::decimalSeparator());
        EXPECT_EQ(utf8(sheetRowText(entry)), utf8(expected));
        // Appended after other rows' texts, as a large open makes them, the same text follows
        // them untouched.
        WideString texts = u"MI   1.000 mi   \u00B7   A  #1";
        texts += u'\0';
        const WideString before = texts;
        appendSheetRowText(texts, entry);
        EXPECT_EQ(utf8(texts), utf8(before + expected));
    }
}

}  // namespace

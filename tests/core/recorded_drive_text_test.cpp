// What the status line says of a recorded drive once its parts are on the sheet.
#include <gtest/gtest.h>

#include "drive/recorded_drive_text.h"
#include "sheet/mileage_sheet.h"
#include "tests/support/wide_print.h"

namespace {

// These are row state indexes, which the expected texts below read back as ID for 12 and MT for
// 26, so a change of order in the state table would have to be followed here.
constexpr int IDAHO = 12;
constexpr int MONTANA = 26;

// Sets only the state and the miles, as the numbers of points and gaps reach summarizeDrive as
// arguments of their own and not through the rows.
SheetEntry part(int32_t state, double miles) {
    SheetEntry row;
    row.stateIndex = state;
    row.miles = miles;
    return row;
}

// Every case runs through summarizeDrive and then recordedDriveText, so the summing per state, the
// order and the wording are checked in one go.
TEST(RecordedDriveText, StatesInDrivingOrderPointsAndGapsInEachLanguage) {
    // Montana, Idaho, back into Montana: Montana is named first and once, its two parts summed.
    const MileageSheet lolo = {part(MONTANA, 200.0), part(IDAHO, 120.417), part(MONTANA, 92.213)};
    const MileageSheet oneState = {part(IDAHO, 12.5)};
    // The Idaho parts on both sides of the outside part are summed to 11.000 and count as one
    // state; the 2.250 stays apart, and the leading total of 13.250 holds both.
    const MileageSheet withOutside = {part(IDAHO, 10.0), part(OUTSIDE_THE_STATES_ROW, 2.25),
                                      part(IDAHO, 1.0)};
    // With no state in the drive, the text has to drop the state count and the bracketed list
    // altogether.
    const MileageSheet allOutside = {part(OUTSIDE_THE_STATES_ROW, 2.25)};
    struct Case {
        const char* what;
        MileageSheet parts;
        // 999 is the largest number written without a thousands separator and 1000 the smallest
        // with one; 1 asks for the singular "punto".
        size_t points;
        // The values are count, minutes and miles: {1, 6.2, 4.12} reads as 1 gap of 6 min and 4.1
        // mi. Zero minutes leave the time out, and 9.25, an exact tie, must come out as 9,2.
        BridgedGaps gaps;
        UiLanguage language;
        // The separators are passed beside the language and not derived from it, so each case
        // names both.
        const char16_t* decimal;
        const char16_t* thousands;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"two states, one gap",
         lolo,
         3093,
         {1, 6.2, 4.12},
         UiLanguage::English,
         u".",
         u",",
         u"Recorded drive: 412.630 mi in 2 states (MT 292.213, ID 120.417), 3,093 points, 1 gap "
         u"of 6 min bridged (4.1 mi)."},
        {"Spanish, two gaps",
         lolo,
         1234567,
         {2, 14.0, 9.25},
         UiLanguage::Spanish,
         u",",
         u".",
         u"Trayecto grabado: 412,630 mi en 2 estados (MT 292,213, ID 120,417), 1.234.567 puntos, "
         u"2 huecos de 14 min salvados (9,2 mi)."},
        {"French, no gaps",
         oneState,
         999,
         {},
         UiLanguage::French,
         u",",
         u"\u202F",
         u"Trajet enregistr\u00e9\u00a0: 12,500 mi dans 1 \u00c9tat (ID 12,500), 999 points, "
         u"sans trou."},
        {"a gap without times",
         oneState,
         1000,
         {1, 0.0, 3.0},
         UiLanguage::English,
         u".",
         u",",
         u"Recorded drive: 12.500 mi in 1 state (ID 12.500), 1,000 points, 1 gap bridged (3.0 "
         u"mi)."},
        {"a part outside the states",
         withOutside,
         2,
         {},
         UiLanguage::English,
         u".",
         u",",
         u"Recorded drive: 13.250 mi in 1 state (ID 11.000) and 2.250 mi outside the 51 states, "
         u"2 points, no gaps."},
        {"nothing but outside",
         allOutside,
         1,
         {},
         UiLanguage::Spanish,
         u",",
         u".",
         u"Trayecto grabado: 2,250 mi fuera de los 51 estados, 1 punto, sin huecos."},
    };
    for (const Case& c : cases) {
        const RecordedDriveSummary summary = summarizeDrive(c.parts, c.points, c.gaps);
        EXPECT_EQ(utf8(recordedDriveText(c.language, summary, c.decimal, c.thousands)),
                  utf8(c.expected))
            << c.what;
    }
}

TEST(RecordedDriveText, TitleFromTheNameAndTheFirstDate) {
    EXPECT_EQ(utf8(recordedDriveTitle(UiLanguage::English, u"Lolo Pass", u"2015-07-02")),
              "Recorded: Lolo Pass 2015-07-02");
    // An empty date must leave no space behind the name.
    EXPECT_EQ(utf8(recordedDriveTitle(UiLanguage::French, u"trace.csv", u"")),
              "Enregistr\u00e9\u00a0: trace.csv");
}

}  // namespace

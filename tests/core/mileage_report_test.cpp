// The mileage report's text: rows, the per-state summary, the total, the cells kept whole.
#include <gtest/gtest.h>

#include <cstdio>

#include "catalog/state_table.h"
#include "sheet/mileage_report.h"
#include "sheet/number_text.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;
constexpr int WYOMING = 50;

SheetEntry row(int state, const char16_t* name, int32_t number, double miles) {
    SheetEntry entry;
    entry.section.name = name;
    entry.section.sectionNumber = number;
    entry.stateIndex = state;
    entry.miles = miles;
    return entry;
}

WideString classicMiles(double miles) {
    char text[80];
    std::snprintf(text, sizeof text, "%.3f", miles);
    return WideString(text, text + std::char_traits<char>::length(text));
}

WideString commaMiles(double miles) {
    return replaceDecimalPoint(classicMiles(miles), u",");
}

TEST(MileageReport, RowsSummaryAndTotalInEachLanguage) {
    // Two Colorado rows around an Alabama one: the summary still lists Alabama first, and
    // Colorado's 0.0004 + 0.0004 is rounded once, as the total is.
    const MileageSheet rows = {row(COLORADO, u"Peña & Co Blvd", 3, 0.0004),
                               row(ALABAMA, u"Main St", 12, 12.3456),
                               row(COLORADO, u"<Unnamed> road", 7, 0.0004)};
    struct Case {
        const char* what;
        UiLanguage language;
        MilesNumber miles;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"English, full stop", UiLanguage::English, classicMiles,
         u"State\tRoad section\tMiles\r\n"
         u"CO\tPeña & Co Blvd  #3\t0.000\r\n"
         u"AL\tMain St  #12\t12.346\r\n"
         u"CO\t<Unnamed> road  #7\t0.000\r\n"
         u"\r\n"
         u"State\tName\tMiles\r\n"
         u"AL\tAlabama\t12.346\r\n"
         u"CO\tColorado\t0.001\r\n"
         u"Total\t\t12.346\r\n"},
        {"Spanish, comma", UiLanguage::Spanish, commaMiles,
         u"Estado\tTramo\tMillas\r\n"
         u"CO\tPeña & Co Blvd  #3\t0,000\r\n"
         u"AL\tMain St  #12\t12,346\r\n"
         u"CO\t<Unnamed> road  #7\t0,000\r\n"
         u"\r\n"
         u"Estado\tNombre\tMillas\r\n"
         u"AL\tAlabama\t12,346\r\n"
         u"CO\tColorado\t0,001\r\n"
         u"Total\t\t12,346\r\n"},
        {"French, comma", UiLanguage::French, commaMiles,
         u"État\tTronçon\tMilles\r\n"
         u"CO\tPeña & Co Blvd  #3\t0,000\r\n"
         u"AL\tMain St  #12\t12,346\r\n"
         u"CO\t<Unnamed> road  #7\t0,000\r\n"
         u"\r\n"
         u"État\tNom\tMilles\r\n"
         u"AL\tAlabama\t12,346\r\n"
         u"CO\tColorado\t0,001\r\n"
         u"Total\t\t12,346\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(mileageReportText(rows, StateTable, reportWords(c.language), c.miles)),
                  utf8(c.expected))
            << c.what;
}

// Control characters never break a row or a column, and a name that a spreadsheet would take
// for a formula, or whose quotes would end a quoted cell, is pasted as the text it is.
TEST(MileageReport, EveryNameIsPastedAsText) {
    struct Case {
        const char* what;
        const char16_t* name;
        const char16_t* cell;
    };
    const Case cases[] = {
        {"tab", u"A\tB", u"A B  #1"},
        {"line feed", u"A\nB", u"A B  #1"},
        {"carriage return and line feed", u"A\r\nB", u"A  B  #1"},
        {"other controls are kept",
         u"A\x01"
         u"B",
         u"A\x01"
         u"B  #1"},
        {"a formula", u"=SUM(A1:A9)", u"'=SUM(A1:A9)  #1"},
        {"a plus", u"+1 Loop", u"'+1 Loop  #1"},
        {"a minus", u"-Spur", u"'-Spur  #1"},
        {"an at sign", u"@Ave", u"'@Ave  #1"},
        {"a tab before a formula", u"\t=1", u" =1  #1"},
        {"those signs later in a name", u"A=B+C-D@E", u"A=B+C-D@E  #1"},
        {"double quotes", u"Old \"Post\" Rd", u"\"Old \"\"Post\"\" Rd  #1\""},
        {"a leading double quote", u"\"A", u"\"\"\"A  #1\""},
        {"a formula with quotes", u"=HYPERLINK(\"x\")", u"\"'=HYPERLINK(\"\"x\"\")  #1\""},
    };
    for (const Case& c : cases) {
        const MileageSheet rows = {row(WYOMING, c.name, 1, 1.0)};
        const WideString text =
            mileageReportText(rows, StateTable, reportWords(UiLanguage::English), classicMiles);
        const WideString expected = WideString(u"State\tRoad section\tMiles\r\nWY\t") + c.cell +
                                    u"\t1.000\r\n\r\nState\tName\tMiles\r\n"
                                    u"WY\tWyoming\t1.000\r\nTotal\t\t1.000\r\n";
        EXPECT_EQ(utf8(text), utf8(expected)) << c.what;
    }
}

// The total is the sum of the unrounded lengths, rounded once: neither the rounded rows nor
// the rounded states add up to it.
TEST(MileageReport, TheTotalIsRoundedOnce) {
    struct Case {
        const char* what;
        MileageSheet rows;
        const char16_t* summary;
    };
    const Case cases[] = {
        {"one row in each of two states",
         {row(ALABAMA, u"A", 1, 0.0004), row(COLORADO, u"B", 1, 0.0004)},
         u"AL\tAlabama\t0.000\r\nCO\tColorado\t0.000\r\nTotal\t\t0.001\r\n"},
        {"two rows in each of two states",
         {row(ALABAMA, u"A", 1, 0.0002), row(COLORADO, u"B", 1, 0.0002),
          row(ALABAMA, u"A", 2, 0.0002), row(COLORADO, u"B", 2, 0.0002)},
         u"AL\tAlabama\t0.000\r\nCO\tColorado\t0.000\r\nTotal\t\t0.001\r\n"},
        {"rounded up in both states, not twice in the total",
         {row(ALABAMA, u"A", 1, 0.0006), row(COLORADO, u"B", 1, 0.0006)},
         u"AL\tAlabama\t0.001\r\nCO\tColorado\t0.001\r\nTotal\t\t0.001\r\n"},
    };
    for (const Case& c : cases) {
        const WideString text =
            mileageReportText(c.rows, StateTable, reportWords(UiLanguage::English), classicMiles);
        const WideString summary = WideString(u"State\tName\tMiles\r\n") + c.summary;
        ASSERT_GE(text.size(), summary.size()) << c.what;
        EXPECT_EQ(utf8(text.substr(text.size() - summary.size())), utf8(summary)) << c.what;
    }
}

TEST(MileageReport, EveryStateInTableOrderWhateverTheSheetOrder) {
    MileageSheet rows;
    for (int state = STATE_COUNT - 1; state >= 0; --state)
        rows.push_back(row(state, u"Road", state + 1, 1.0));
    const WideString text =
        mileageReportText(rows, StateTable, reportWords(UiLanguage::English), classicMiles);
    const size_t summary = text.find(u"State\tName\tMiles\r\n");
    ASSERT_NE(summary, WideString::npos);
    size_t at = summary;
    for (const StateInfo& state : StateTable) {
        const WideString line =
            WideString(u"\r\n") + state.postalCode + u"\t" + state.englishName + u"\t1.000\r\n";
        const size_t found = text.find(line, at);
        ASSERT_NE(found, WideString::npos) << utf8(state.postalCode);
        at = found + 1;
    }
    EXPECT_NE(text.find(u"Total\t\t51.000\r\n", at), WideString::npos);
}

// A recorded drive's parts are rows like any other: named by their title, with no section
// number, and the summary becomes the drive's miles per state beside the sections', its miles
// outside every state on a line of their own.
TEST(MileageReport, RecordedPartsGiveTheMilesPerState) {
    auto recorded = [](int state, const char16_t* title, double miles) {
        SheetEntry entry = recordedEntry(state, title, {});
        entry.miles = miles;
        return entry;
    };
    constexpr int IDAHO = 12;
    constexpr int MONTANA = 26;
    const MileageSheet rows = {recorded(IDAHO, u"Recorded: Lolo Pass 2015-07-02", 120.4174),
                               recorded(MONTANA, u"Recorded: Lolo Pass 2015-07-02", 292.2126),
                               recorded(OUTSIDE_THE_STATES_ROW, u"Recorded: Lolo Pass", 4.1),
                               row(IDAHO, u"US 12", 4, 10.0),
                               recorded(IDAHO, u"=Recorded: \"Lolo\"\t2015", 0.0004)};
    EXPECT_EQ(
        utf8(mileageReportText(rows, StateTable, reportWords(UiLanguage::English), classicMiles)),
        utf8(u"State\tRoad section\tMiles\r\n"
             u"ID\tRecorded: Lolo Pass 2015-07-02\t120.417\r\n"
             u"MT\tRecorded: Lolo Pass 2015-07-02\t292.213\r\n"
             u"\tRecorded: Lolo Pass\t4.100\r\n"
             u"ID\tUS 12  #4\t10.000\r\n"
             u"ID\t\"'=Recorded: \"\"Lolo\"\" 2015\"\t0.000\r\n"
             u"\r\n"
             u"State\tName\tMiles\r\n"
             u"ID\tIdaho\t130.418\r\n"
             u"MT\tMontana\t292.213\r\n"
             u"\tOutside the 51 states\t4.100\r\n"
             u"Total\t\t426.730\r\n"));
}

TEST(MileageReport, CopiedStatusCountsSectionsAndShowsTheTotal) {
    struct Case {
        UiLanguage language;
        size_t sections;
        const char16_t* total;
        const char16_t* expected;
    };
    const Case cases[] = {
        {UiLanguage::English, 3, u"116.458", u"Mileage report copied: 3 sections, 116.458 mi."},
        {UiLanguage::English, 1, u"0.500", u"Mileage report copied: 1 section, 0.500 mi."},
        {UiLanguage::Spanish, 2, u"1,500", u"Informe de distancias copiado: 2 tramos, 1,500 mi."},
        {UiLanguage::Spanish, 1, u"1,500", u"Informe de distancias copiado: 1 tramo, 1,500 mi."},
        {UiLanguage::French, 12, u"7,250",
         u"Relevé des distances copié\u00a0: 12 tronçons, 7,250 mi."},
        {UiLanguage::French, 1, u"7,250",
         u"Relevé des distances copié\u00a0: 1 tronçon, 7,250 mi."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(reportCopiedText(c.language, c.sections, c.total)), utf8(c.expected));
}

}  // namespace

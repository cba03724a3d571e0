// Lengths in the user's locale under Wine. CTest runs these once per locale with LC_ALL set
// and WAYLEDGER_EXPECTED_DECIMAL naming the separator that locale must give.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "ui/sheet_list_win32.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"

namespace {

std::string expectedSeparator() {
    return testEnv("WAYLEDGER_EXPECTED_DECIMAL");
}

// "69.093 mi" with the expected separator in place of the full stop.
std::string inLocale(std::string classic) {
    const size_t point = classic.find('.');
    if (point != std::string::npos)
        classic.replace(point, 1, expectedSeparator());
    return classic;
}

TEST(LocaleSeparator, TextsUseTheSeparatorOfTheUserLocale) {
    if (expectedSeparator().empty())
        GTEST_SKIP() << "run by the per-locale tests";
    EXPECT_EQ(utf8(platform::decimalSeparator()), expectedSeparator());
    struct Case {
        double miles;
        const char* classic;
    };
    const Case cases[] = {{69.093418985531, "69.093 mi"},
                          {138.17631444161117, "138.176 mi"},
                          {12436.815417395579, "12436.815 mi"},
                          {1.5, "1.500 mi"},
                          {0.0005, "0.001 mi"},
                          {16384.0011, "16384.001 mi"},  // 16384.002 in single precision
                          {0.0, "0.000 mi"}};
    for (const Case& c : cases) EXPECT_EQ(utf8(milesText(c.miles)), inLocale(c.classic));
    EXPECT_EQ(utf8(formatFixed(7.25, 0)), "7");
}

TEST(LocaleSeparator, ControlsShowLengthsInTheUserLocale) {
    if (expectedSeparator().empty())
        GTEST_SKIP() << "run by the per-locale tests";
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads =
        fixtureCatalog(0, {{"North", {{0, 0}, {0, 1000000}}}, {"Round", {{0, 0}, {180000000, 0}}}});
    refreshResults(w);
    EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), inLocale("69.093 mi"));
    addCandidateToSheet(w);
    SendMessageW(w.results.resultList, LB_SETCURSEL, 1, 0);
    updateCandidate(w);
    EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), inLocale("12436.815 mi"));
    addCandidateToSheet(w);
    const std::vector<WideString> rows = listRows(w.sheetPanel.list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(utf8(rows[0]), inLocale("AL   69.093 mi   \u00B7   North  #1"));
    EXPECT_EQ(utf8(rows[1]), inLocale("AL   12436.815 mi   \u00B7   Round  #2"));
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), inLocale("12505.909 mi"));
}

}  // namespace

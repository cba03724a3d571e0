// updateCandidate on the real result list: the selected row's section, measured and labelled.
#include <gtest/gtest.h>

#include "catalog/point_decoder.h"
#include "platform/platform.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "ui/sheet_list_win32.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/wide_print.h"

namespace {

std::string userText(const char16_t* classic) {
    return utf8(replaceDecimalPoint(classic, platform::decimalSeparator()));
}

// Sections whose courses are given in whole microdegrees (longitude, latitude).
RoadCatalog measuredCatalog() {
    return fixtureCatalog(
        0, {{"North", {{0, 0}, {0, 1000000}}},
            {"North then east", {{0, 0}, {0, 1000000}, {1000000, 1000000}}},
            {"Half way round", {{0, 0}, {180000000, 0}}},
            {"Standing still",
             {{-104900000, 39700000}, {-104900000, 39700000}, {-104900000, 39700000}}},
            // As one damaged byte leaves it: a latitude of -468 degrees.
            {"Damaged", {{-150000000, 61000000}, {-150000100, -468871307}}}});
}

void select(MainWindow& w, int row) {
    SendMessageW(w.results.resultList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    updateCandidate(w);
}

TEST(Candidate, SelectedSectionIsMeasuredAndLabelled) {
    struct Case {
        int row;
        double miles;
        const char16_t* length;
        const char* title;
        bool addable;
        bool drawn;  // the preview holds the section's points
    };
    const Case cases[] = {
        {0, 69.093418985531, u"69.093 mi", "North  #1", true, true},
        {1, 138.17631444161117, u"138.176 mi", "North then east  #2", true, true},
        {2, 12436.815417395579, u"12436.815 mi", "Half way round  #3", true, true},
        {3, 0.0, u"0.000 mi", "Standing still  #4", false, true},
        {4, 0.0, u"\u2014", "Damaged  #5", false, false},
        {0, 69.093418985531, u"69.093 mi", "North  #1", true, true},
    };
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = measuredCatalog();
    refreshResults(w);
    for (const Case& c : cases) {
        select(w, c.row);
        EXPECT_EQ(w.results.candidate.index, c.row);
        EXPECT_EQ(w.results.candidate.miles, c.miles) << c.title;
        EXPECT_EQ(w.results.candidate.previewPoints.size(),
                  c.drawn ? w.catalog.roads[c.row].pointCount : 0u)
            << c.title;
        EXPECT_EQ(routeLengthMiles(w.results.candidate.previewPoints), c.miles);
        EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), userText(c.length));
        EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), c.title);
        EXPECT_EQ(isEnabled(w.results.addButton), c.addable) << c.title;
        // A double click on the row comes to the sheet whether or not Add is enabled.
        addCandidateToSheet(w);
        EXPECT_EQ(w.sheet.empty(), !c.addable) << c.title;
        w.sheet.clear();
        SendMessageW(w.sheetPanel.list, LB_RESETCONTENT, 0, 0);
    }
}

TEST(Candidate, PreviewPointsAreTheDecodedCourse) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = measuredCatalog();
    refreshResults(w);
    select(w, 1);
    const std::vector<GeoPoint> decoded = decodePoints(w.catalog.roads[1]);
    ASSERT_EQ(w.results.candidate.previewPoints.size(), decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        EXPECT_EQ(w.results.candidate.previewPoints[i].longitude, decoded[i].longitude);
        EXPECT_EQ(w.results.candidate.previewPoints[i].latitude, decoded[i].latitude);
    }
}

TEST(Candidate, RowsAreLinkedByTheirItemData) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = measuredCatalog();
    setWindowText(w.results.searchEdit, u"still");
    refreshResults(w);
    EXPECT_EQ(w.results.candidate.index, 3);
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "Standing still  #4");
    EXPECT_FALSE(isEnabled(w.results.addButton));
}

TEST(Candidate, NoSelectionOrStrayItemDataMeansNoCandidate) {
    struct Case {
        const char* what;
        LRESULT itemData;  // given to row 0 before it is read; -2 leaves no row selected
    };
    const Case cases[] = {{"no row selected", -2},
                          {"beyond the catalog", 5},
                          {"far beyond", 1000000},
                          {"negative", -5}};
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        w.catalog.roads = measuredCatalog();
        refreshResults(w);
        ASSERT_EQ(w.results.candidate.index, 0);
        if (c.itemData == -2)
            SendMessageW(w.results.resultList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        else
            SendMessageW(w.results.resultList, LB_SETITEMDATA, 0, c.itemData);
        updateCandidate(w);
        EXPECT_EQ(w.results.candidate.index, -1) << c.what;
        EXPECT_EQ(w.results.candidate.miles, 0.0) << c.what;
        EXPECT_TRUE(w.results.candidate.previewPoints.empty()) << c.what;
        EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), "\u2014") << c.what;
        EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "No matching section") << c.what;
        EXPECT_FALSE(isEnabled(w.results.addButton)) << c.what;
    }
}

TEST(Candidate, InvalidatesOnlyThePreviewPanel) {
    struct Case {
        double scale;
        RECT expected;
    };
    const Case cases[] = {{1.0, {383, 106, 754, 244}}, {1.5, {575, 159, 1131, 366}}};
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        sheet.look.dpiScale = c.scale;
        SetWindowPos(w.window, nullptr, 0, 0, 1400, 900, SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(w.window, SW_SHOWNOACTIVATE);
        w.catalog.roads = measuredCatalog();
        refreshResults(w);
        UpdateWindow(w.window);
        ValidateRect(w.window, nullptr);
        updateCandidate(w);
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(w.window, &update, FALSE)) << c.scale;
        EXPECT_EQ(update.left, c.expected.left) << c.scale;
        EXPECT_EQ(update.top, c.expected.top) << c.scale;
        EXPECT_EQ(update.right, c.expected.right) << c.scale;
        EXPECT_EQ(update.bottom, c.expected.bottom) << c.scale;
    }
}

}  // namespace

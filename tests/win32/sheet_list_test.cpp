// The "Selected sections" list, its total and the Remove and Save buttons on real controls.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "ui/sheet_controls_win32.h"
#include "ui/sheet_list_win32.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;

std::string userText(const char16_t* classic) {
    return utf8(replaceDecimalPoint(classic, platform::decimalSeparator()));
}

std::vector<std::string> sheetRows(MainWindow& w) {
    std::vector<std::string> rows;
    for (const WideString& row : listRows(w.sheetPanel.list)) rows.push_back(utf8(row));
    return rows;
}

// Makes catalog position `position` the candidate with the given length, as a selection in
// the result list would.
void makeCandidate(MainWindow& w, int position, double miles) {
    w.results.candidate.index = position;
    w.results.candidate.miles = miles;
}

void loadAlabama(MainWindow& w) {
    w.catalog.stateIndex = ALABAMA;
    w.catalog.roads = fixtureCatalog(ALABAMA, {{"Main St", courseNorth(-86300000, 32400000, 1000)},
                                               {"Dexter Ave", courseNorth(-86300000, 32300000, 50)},
                                               {"Court St", courseNorth(-86300000, 32300000, 20)}});
}

TEST(SheetList, EmptySheetShowsZeroAndDisablesBoth) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"0.000 mi"));
    EXPECT_FALSE(isEnabled(w.sheetPanel.removeButton));
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
}

TEST(SheetList, AddingTheSameCandidateTwiceGivesTwoRows) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadAlabama(w);
    makeCandidate(w, 0, 12.345);
    addCandidateToSheet(w);
    addCandidateToSheet(w);
    const std::string row = userText(u"AL   12.345 mi   \u00B7   Main St  #1");
    EXPECT_EQ(sheetRows(w), (std::vector<std::string>{row, row}));
    ASSERT_EQ(w.sheet.size(), 2u);
    for (const SheetEntry& entry : w.sheet) {
        EXPECT_EQ(utf8(entry.section.name), "Main St");
        EXPECT_EQ(entry.section.packedPoints, w.catalog.roads[0].packedPoints);
        EXPECT_EQ(entry.section.pointCount, w.catalog.roads[0].pointCount);
        EXPECT_EQ(entry.section.sectionNumber, 1);
        EXPECT_EQ(entry.stateIndex, ALABAMA);
        EXPECT_EQ(entry.miles, 12.345);
    }
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"24.690 mi"));
    EXPECT_EQ(listSelection(w.sheetPanel.list), 1);
    EXPECT_TRUE(isEnabled(w.sheetPanel.removeButton));
    EXPECT_TRUE(isEnabled(w.sheetPanel.saveButton));
    EXPECT_EQ(w.results.candidate.index, 0);  // the candidate stays and can be added again
}

TEST(SheetList, RowsKeepTheirOwnState) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadAlabama(w);
    makeCandidate(w, 1, 3.5);
    addCandidateToSheet(w);
    const std::string first = userText(u"AL   3.500 mi   \u00B7   Dexter Ave  #2");

    w.catalog.stateIndex = COLORADO;
    w.catalog.roads =
        fixtureCatalog(COLORADO, {{"Peña Blvd", courseNorth(-104700000, 39800000, 500)}});
    makeCandidate(w, 0, 11.25);
    addCandidateToSheet(w);
    EXPECT_EQ(sheetRows(w), (std::vector<std::string>{
                                first, userText(u"CO   11.250 mi   \u00B7   Peña Blvd  #1")}));
    EXPECT_EQ(w.sheet[0].stateIndex, ALABAMA);
    EXPECT_EQ(utf8(w.sheet[0].section.name), "Dexter Ave");
    EXPECT_EQ(w.sheet[1].stateIndex, COLORADO);
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"14.750 mi"));
}

TEST(SheetList, TotalIsTheSumOfUnroundedLengths) {
    struct Case {
        const char* what;
        double miles;  // of each of two rows
        const char16_t* row;
        const char16_t* total;
    };
    const Case cases[] = {
        {"rows that read 0.000", 0.0004, u"AL   0.000 mi   \u00B7   Court St  #3", u"0.001 mi"},
        // Summed or shown in single precision the total would read 16384.002.
        {"a total beyond single precision", 8192.00055, u"AL   8192.001 mi   \u00B7   Court St  #3",
         u"16384.001 mi"},
    };
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        loadAlabama(w);
        makeCandidate(w, 2, c.miles);
        addCandidateToSheet(w);
        addCandidateToSheet(w);
        const std::string row = userText(c.row);
        EXPECT_EQ(sheetRows(w), (std::vector<std::string>{row, row})) << c.what;
        EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(c.total)) << c.what;
    }
}

TEST(SheetList, NothingIsAddedWithoutAMeasurableCandidate) {
    struct Case {
        const char* what;
        int32_t candidate;
        double miles;
    };
    const Case cases[] = {{"no candidate", -1, 0.0},
                          {"length zero", 0, 0.0},
                          {"negative length", 0, -1.0},
                          {"position beyond the catalog", 3, 1.0}};
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        loadAlabama(w);
        refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
        makeCandidate(w, c.candidate, c.miles);
        addCandidateToSheet(w);
        EXPECT_TRUE(sheetRows(w).empty()) << c.what;
        EXPECT_TRUE(w.sheet.empty()) << c.what;
        EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"0.000 mi")) << c.what;
        EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton)) << c.what;
    }
}

TEST(SheetList, RealCandidateFromTheResultList) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads =
        fixtureCatalog(ALABAMA, {{"North", {{0, 0}, {0, 1000000}}}, {"Still", {{5, 5}, {5, 5}}}});
    refreshResults(w);
    addCandidateToSheet(w);
    EXPECT_EQ(sheetRows(w),
              std::vector<std::string>{userText(u"AL   69.093 mi   \u00B7   North  #1")});
    EXPECT_EQ(w.sheet[0].miles, 69.093418985531);
    SendMessageW(w.results.resultList, LB_SETCURSEL, 1, 0);
    updateCandidate(w);
    addCandidateToSheet(w);  // a double click on a section of length 0 adds nothing
    EXPECT_EQ(w.sheet.size(), 1u);
}

void fillThree(MainWindow& w) {
    loadAlabama(w);
    for (int position = 0; position < 3; ++position) {
        makeCandidate(w, position, 1.0 + position);
        addCandidateToSheet(w);
    }
}

std::vector<std::string> names(MainWindow& w) {
    std::vector<std::string> out;
    for (const SheetEntry& entry : w.sheet) out.push_back(utf8(entry.section.name));
    return out;
}

TEST(SheetList, RemovalSelectsTheRowThatTakesItsPlace) {
    struct Case {
        const char* what;
        int removed;
        std::vector<std::string> left;
        int selected;
        const char16_t* total;
    };
    const Case cases[] = {
        {"first", 0, {"Dexter Ave", "Court St"}, 0, u"5.000 mi"},
        {"middle", 1, {"Main St", "Court St"}, 1, u"4.000 mi"},
        {"last", 2, {"Main St", "Dexter Ave"}, 1, u"3.000 mi"},
    };
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        fillThree(w);
        SendMessageW(w.sheetPanel.list, LB_SETCURSEL, static_cast<WPARAM>(c.removed), 0);
        removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
        EXPECT_EQ(names(w), c.left) << c.what;
        ASSERT_EQ(sheetRows(w).size(), 2u) << c.what;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(sheetRows(w)[i], utf8(sheetRowText(w.sheet[i]))) << c.what;
        EXPECT_EQ(listSelection(w.sheetPanel.list), c.selected) << c.what;
        EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(c.total)) << c.what;
        EXPECT_TRUE(isEnabled(w.sheetPanel.removeButton)) << c.what;
        EXPECT_TRUE(isEnabled(w.sheetPanel.saveButton)) << c.what;
    }
}

TEST(SheetList, RemovingTheOnlyRowEmptiesEverything) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadAlabama(w);
    makeCandidate(w, 0, 2.0);
    addCandidateToSheet(w);
    removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
    EXPECT_TRUE(sheetRows(w).empty());
    EXPECT_TRUE(w.sheet.empty());
    EXPECT_EQ(listSelection(w.sheetPanel.list), LB_ERR);
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"0.000 mi"));
    EXPECT_FALSE(isEnabled(w.sheetPanel.removeButton));
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
}

TEST(SheetList, RemovingWithoutASelectionDoesNothing) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    fillThree(w);
    SendMessageW(w.sheetPanel.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    EXPECT_FALSE(isEnabled(w.sheetPanel.removeButton));
    removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
    EXPECT_EQ(w.sheet.size(), 3u);
    EXPECT_EQ(sheetRows(w).size(), 3u);
}

TEST(SheetList, RemoveFollowsTheSelection) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    fillThree(w);
    EXPECT_TRUE(isEnabled(w.sheetPanel.removeButton));
    SendMessageW(w.sheetPanel.list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    EXPECT_FALSE(isEnabled(w.sheetPanel.removeButton));
    SendMessageW(w.sheetPanel.list, LB_SETCURSEL, 1, 0);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    EXPECT_TRUE(isEnabled(w.sheetPanel.removeButton));
}

TEST(SheetList, SaveStaysDisabledWhileSaving) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadAlabama(w);
    w.saving = true;
    makeCandidate(w, 0, 2.0);
    addCandidateToSheet(w);
    addCandidateToSheet(w);
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
    EXPECT_TRUE(isEnabled(w.sheetPanel.removeButton));
    removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
    w.saving = false;
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    EXPECT_TRUE(isEnabled(w.sheetPanel.saveButton));
    removeSelectedRow(w.sheetPanel, w.sheet, w.saving);
    EXPECT_FALSE(isEnabled(w.sheetPanel.saveButton));
}

// A sheet list that refuses every new row.
LRESULT CALLBACK refusingList(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_ADDSTRING)
        return LB_ERRSPACE;
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(list, GWLP_USERDATA)), list,
                           message, wParam, lParam);
}

TEST(SheetList, RefusedRowLeavesTheSheetUnchanged) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    fillThree(w);
    const LONG_PTR original = SetWindowLongPtrW(w.sheetPanel.list, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(&refusingList));
    SetWindowLongPtrW(w.sheetPanel.list, GWLP_USERDATA, original);
    makeCandidate(w, 0, 9.0);
    addCandidateToSheet(w);
    EXPECT_EQ(w.sheet.size(), 3u);
    EXPECT_EQ(sheetRows(w).size(), 3u);
    EXPECT_EQ(listSelection(w.sheetPanel.list), 2);
    EXPECT_EQ(utf8(windowText(w.sheetPanel.totalLabel)), userText(u"6.000 mi"));
}

}  // namespace

// The "Selected sections" list, its total and the Remove and Save buttons on real controls.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "ui/sheet_list_win32.h"
#include "sheet/sheet_row_text.h"
#include "ui/app_state_win32.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;

std::string userText(const char16_t* classic) {
    return utf8(replaceDecimalPoint(classic, platform::decimalSeparator()));
}

std::vector<std::string> sheetRows() {
    std::vector<std::string> rows;
    for (const WideString& row : listRows(appState.sheetList)) rows.push_back(utf8(row));
    return rows;
}

// Makes catalog position `position` the candidate with the given length, as a selection in
// the result list would.
void makeCandidate(int position, double miles) {
    appState.candidateIndex = position;
    appState.candidateMiles = miles;
}

void loadAlabama() {
    appState.stateIndex = ALABAMA;
    appState.catalog =
        fixtureCatalog(ALABAMA, {{"Main St", courseNorth(-86300000, 32400000, 1000)},
                                 {"Dexter Ave", courseNorth(-86300000, 32300000, 50)},
                                 {"Court St", courseNorth(-86300000, 32300000, 20)}});
}

TEST(SheetList, EmptySheetShowsZeroAndDisablesBoth) {
    SheetWindow sheet;
    refreshSheetControls();
    EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"0.000 mi"));
    EXPECT_FALSE(isEnabled(appState.removeButton));
    EXPECT_FALSE(isEnabled(appState.saveButton));
}

TEST(SheetList, AddingTheSameCandidateTwiceGivesTwoRows) {
    SheetWindow sheet;
    loadAlabama();
    makeCandidate(0, 12.345);
    addCandidateToSheet();
    addCandidateToSheet();
    const std::string row = userText(u"AL   12.345 mi   \u00B7   Main St  #1");
    EXPECT_EQ(sheetRows(), (std::vector<std::string>{row, row}));
    ASSERT_EQ(appState.sheet.size(), 2u);
    for (const SheetEntry& entry : appState.sheet) {
        EXPECT_EQ(utf8(entry.section.name), "Main St");
        EXPECT_EQ(entry.section.packedPoints, appState.catalog[0].packedPoints);
        EXPECT_EQ(entry.section.pointCount, appState.catalog[0].pointCount);
        EXPECT_EQ(entry.section.sectionNumber, 1);
        EXPECT_EQ(entry.stateIndex, ALABAMA);
        EXPECT_EQ(entry.miles, 12.345);
    }
    EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"24.690 mi"));
    EXPECT_EQ(listSelection(appState.sheetList), 1);
    EXPECT_TRUE(isEnabled(appState.removeButton));
    EXPECT_TRUE(isEnabled(appState.saveButton));
    EXPECT_EQ(appState.candidateIndex, 0);  // the candidate stays and can be added again
}

TEST(SheetList, RowsKeepTheirOwnState) {
    SheetWindow sheet;
    loadAlabama();
    makeCandidate(1, 3.5);
    addCandidateToSheet();
    const std::string first = userText(u"AL   3.500 mi   \u00B7   Dexter Ave  #2");

    appState.stateIndex = COLORADO;
    appState.catalog =
        fixtureCatalog(COLORADO, {{"Peña Blvd", courseNorth(-104700000, 39800000, 500)}});
    makeCandidate(0, 11.25);
    addCandidateToSheet();
    EXPECT_EQ(sheetRows(), (std::vector<std::string>{
                               first, userText(u"CO   11.250 mi   \u00B7   Peña Blvd  #1")}));
    EXPECT_EQ(appState.sheet[0].stateIndex, ALABAMA);
    EXPECT_EQ(utf8(appState.sheet[0].section.name), "Dexter Ave");
    EXPECT_EQ(appState.sheet[1].stateIndex, COLORADO);
    EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"14.750 mi"));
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
        loadAlabama();
        makeCandidate(2, c.miles);
        addCandidateToSheet();
        addCandidateToSheet();
        const std::string row = userText(c.row);
        EXPECT_EQ(sheetRows(), (std::vector<std::string>{row, row})) << c.what;
        EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(c.total)) << c.what;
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
        loadAlabama();
        refreshSheetControls();
        makeCandidate(c.candidate, c.miles);
        addCandidateToSheet();
        EXPECT_TRUE(sheetRows().empty()) << c.what;
        EXPECT_TRUE(appState.sheet.empty()) << c.what;
        EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"0.000 mi")) << c.what;
        EXPECT_FALSE(isEnabled(appState.saveButton)) << c.what;
    }
}

TEST(SheetList, RealCandidateFromTheResultList) {
    SheetWindow sheet;
    appState.catalog =
        fixtureCatalog(ALABAMA, {{"North", {{0, 0}, {0, 1000000}}}, {"Still", {{5, 5}, {5, 5}}}});
    refreshResults();
    addCandidateToSheet();
    EXPECT_EQ(sheetRows(),
              std::vector<std::string>{userText(u"AL   69.093 mi   \u00B7   North  #1")});
    EXPECT_EQ(appState.sheet[0].miles, 69.093418985531);
    SendMessageW(appState.resultList, LB_SETCURSEL, 1, 0);
    updateCandidate();
    addCandidateToSheet();  // a double click on a section of length 0 adds nothing
    EXPECT_EQ(appState.sheet.size(), 1u);
}

void fillThree() {
    loadAlabama();
    for (int position = 0; position < 3; ++position) {
        makeCandidate(position, 1.0 + position);
        addCandidateToSheet();
    }
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const SheetEntry& entry : appState.sheet) out.push_back(utf8(entry.section.name));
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
        fillThree();
        SendMessageW(appState.sheetList, LB_SETCURSEL, static_cast<WPARAM>(c.removed), 0);
        removeSelectedRow();
        EXPECT_EQ(names(), c.left) << c.what;
        ASSERT_EQ(sheetRows().size(), 2u) << c.what;
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(sheetRows()[i], utf8(sheetRowText(appState.sheet[i]))) << c.what;
        EXPECT_EQ(listSelection(appState.sheetList), c.selected) << c.what;
        EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(c.total)) << c.what;
        EXPECT_TRUE(isEnabled(appState.removeButton)) << c.what;
        EXPECT_TRUE(isEnabled(appState.saveButton)) << c.what;
    }
}

TEST(SheetList, RemovingTheOnlyRowEmptiesEverything) {
    SheetWindow sheet;
    loadAlabama();
    makeCandidate(0, 2.0);
    addCandidateToSheet();
    removeSelectedRow();
    EXPECT_TRUE(sheetRows().empty());
    EXPECT_TRUE(appState.sheet.empty());
    EXPECT_EQ(listSelection(appState.sheetList), LB_ERR);
    EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"0.000 mi"));
    EXPECT_FALSE(isEnabled(appState.removeButton));
    EXPECT_FALSE(isEnabled(appState.saveButton));
}

TEST(SheetList, RemovingWithoutASelectionDoesNothing) {
    SheetWindow sheet;
    fillThree();
    SendMessageW(appState.sheetList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    refreshSheetControls();
    EXPECT_FALSE(isEnabled(appState.removeButton));
    removeSelectedRow();
    EXPECT_EQ(appState.sheet.size(), 3u);
    EXPECT_EQ(sheetRows().size(), 3u);
}

TEST(SheetList, RemoveFollowsTheSelection) {
    SheetWindow sheet;
    fillThree();
    EXPECT_TRUE(isEnabled(appState.removeButton));
    SendMessageW(appState.sheetList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    refreshSheetControls();
    EXPECT_FALSE(isEnabled(appState.removeButton));
    SendMessageW(appState.sheetList, LB_SETCURSEL, 1, 0);
    refreshSheetControls();
    EXPECT_TRUE(isEnabled(appState.removeButton));
}

TEST(SheetList, SaveStaysDisabledWhileSaving) {
    SheetWindow sheet;
    loadAlabama();
    appState.saving = true;
    makeCandidate(0, 2.0);
    addCandidateToSheet();
    addCandidateToSheet();
    EXPECT_FALSE(isEnabled(appState.saveButton));
    EXPECT_TRUE(isEnabled(appState.removeButton));
    removeSelectedRow();
    EXPECT_FALSE(isEnabled(appState.saveButton));
    appState.saving = false;
    refreshSheetControls();
    EXPECT_TRUE(isEnabled(appState.saveButton));
    removeSelectedRow();
    EXPECT_FALSE(isEnabled(appState.saveButton));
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
    fillThree();
    const LONG_PTR original = SetWindowLongPtrW(appState.sheetList, GWLP_WNDPROC,
                                                reinterpret_cast<LONG_PTR>(&refusingList));
    SetWindowLongPtrW(appState.sheetList, GWLP_USERDATA, original);
    makeCandidate(0, 9.0);
    addCandidateToSheet();
    EXPECT_EQ(appState.sheet.size(), 3u);
    EXPECT_EQ(sheetRows().size(), 3u);
    EXPECT_EQ(listSelection(appState.sheetList), 2);
    EXPECT_EQ(utf8(windowText(appState.totalLabel)), userText(u"6.000 mi"));
}

}  // namespace

// A sheet row the list cuts off shows its whole text over itself, hovered or selected, on the
// real main window: a part of Dalton Hwy, whose place along the section runs past the list's
// right edge in every language, beside the whole section, which fits.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

#include "sheet/section_stretch.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/window_probe_win32.h"
#include "tests/support/wide_print.h"
#include "tests/win32/main_window_fixture.h"
#include "ui/control_messages_win32.h"
#include "ui/results_win32.h"
#include "ui/sheet_list_win32.h"

namespace {

using test_window::pump;
using test_window::state;

class SheetRowTip : public ::testing::Test {
  protected:
    void TearDown() override { test_window::destroyMainWindow(); }
};

void moveMouseOver(HWND list, int32_t row) {
    RECT rect{};
    ASSERT_TRUE(listRowRect(list, row, rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageW(list, WM_MOUSEMOVE, 0, at);
    pump();
}

TEST_F(SheetRowTip, ACutRowShowsItsWholeTextHoveredOrSelected) {
    ASSERT_TRUE(test_window::freshMainWindow());
    if (state().catalog.roads.empty())
        GTEST_SKIP() << "no catalog";
    ASSERT_TRUE(test_window::daltonCandidate());
    MainWindow& w = state();
    addCandidateToSheet(w);  // row 0: the whole section, which fits
    chooseCandidateStretch(w, stretchBetween(w.results.candidate.measure, 1200, 4100));
    addCandidateToSheet(w);  // row 1: a part of it, cut off
    ASSERT_EQ(w.sheet.size(), 2u);
    HWND list = w.sheetPanel.list, tip = w.sheetPanel.rowTip;
    ASSERT_TRUE(tip);
    const WideString whole = sheetRowText(w.sheet[0]), part = sheetRowText(w.sheet[1]);
    SetFocus(list);

    struct Step {
        const char* what;
        bool hover;  // a mouse move over `row`, else its selection
        int32_t row;
        const WideString* shown;  // null: no tooltip
    };
    const Step steps[] = {
        {"the part selected", false, 1, &part},
        {"the whole section selected", false, 0, nullptr},
        {"the part hovered", true, 1, &part},
        {"the whole section hovered", true, 0, nullptr},
        {"the part hovered again", true, 1, &part},
    };
    for (const Step& s : steps) {
        if (s.hover) {
            moveMouseOver(list, s.row);
        } else {
            SendMessageW(list, WM_MOUSELEAVE, 0, 0);
            selectListRow(list, s.row);
            pump();
        }
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, s.shown != nullptr) << s.what;
        if (!s.shown)
            continue;
        EXPECT_EQ(utf8(probe::windowText(tip)), utf8(*s.shown)) << s.what;
        // Over the row: its top left corner near the row's.
        RECT row{}, shown{};
        ASSERT_TRUE(listRowRect(list, s.row, row));
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
        GetWindowRect(tip, &shown);
        EXPECT_LE(std::abs(shown.top - row.top), row.bottom - row.top) << s.what;
        EXPECT_GT(shown.right - shown.left, row.right - row.left) << s.what;
    }
    // The list losing the focus takes a selected row's tooltip away.
    SendMessageW(list, WM_MOUSELEAVE, 0, 0);
    selectListRow(list, 1);
    pump();
    EXPECT_TRUE(IsWindowVisible(tip));
    SetFocus(w.results.searchEdit);
    pump();
    EXPECT_FALSE(IsWindowVisible(tip));
}

}  // namespace

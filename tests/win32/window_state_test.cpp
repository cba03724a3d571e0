// A window's records: the look's scale, which field keeps which control, and the object each
// main window owns.
#include <gtest/gtest.h>

#include "tests/win32/main_window_fixture.h"
#include "ui/control_ids.h"
#include "ui/window_state_win32.h"

namespace {

TEST(Scaled, FollowsTheLooksScale) {
    // Until start-up reads the system DPI, lengths stay in 96-dpi units.
    InterfaceLook look;
    EXPECT_EQ(scaled(look, 780), 780);
    look.dpiScale = 1.25;
    EXPECT_EQ(scaled(look, 77), 96);
    EXPECT_EQ(scaled(look, 80), 100);
}

TEST(MainWindowState, EachControlIdNamesItsField) {
    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheet;
    MainWindow state(look, catalog, sheet);
    struct Case {
        int id;
        HWND* field;
    };
    const Case cases[] = {
        {ID_STATE_COMBO, &state.stateCombo},
        {ID_SEARCH_EDIT, &state.results.searchEdit},
        {ID_RESULT_LIST, &state.results.resultList},
        {ID_ADD_BUTTON, &state.results.addButton},
        {ID_SHEET_LIST, &state.sheetPanel.list},
        {ID_REMOVE_BUTTON, &state.sheetPanel.removeButton},
        {ID_SAVE_BUTTON, &state.sheetPanel.saveButton},
        {ID_LENGTH_LABEL, &state.results.lengthLabel},
        {ID_SECTION_TITLE, &state.results.sectionTitle},
        {ID_STATUS_TEXT, &state.status.edit},
        {ID_TOTAL_LABEL, &state.sheetPanel.totalLabel},
        {ID_CLOCK_LABEL, &state.clockLabel},
    };
    for (const Case& c : cases) EXPECT_EQ(controlHandle(state, c.id), c.field) << c.id;
    for (int id : {0, 100, 113, -1}) EXPECT_EQ(controlHandle(state, id), nullptr) << id;
}

TEST(MainWindowState, EachWindowOwnsItsObjectOverTheRecordsItWasGiven) {
    // Two main windows side by side: each has its own object, its own controls, and refers to
    // the catalog and sheet it was made with; a row added in one is not in the other.
    test_window::TestMainWindow first;
    test_window::TestMainWindow second;
    ASSERT_TRUE(first.window && second.window);
    MainWindow* a = mainWindowOf(first.window);
    MainWindow* b = mainWindowOf(second.window);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->window, first.window);
    EXPECT_EQ(&a->catalog, &first.catalog);
    EXPECT_EQ(&b->sheet, &second.sheet);
    EXPECT_EQ(&a->look, &b->look);  // the one look of the process
    EXPECT_NE(a->sheetPanel.list, b->sheetPanel.list);
    ASSERT_FALSE(first.catalog.roads.empty());
    SendMessageW(first.window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(a->results.addButton));
    EXPECT_EQ(first.sheet.size(), 1u);
    EXPECT_TRUE(second.sheet.empty());
    // The object goes with its window.
    DestroyWindow(first.window);
    EXPECT_EQ(mainWindowOf(first.window), nullptr);
    EXPECT_EQ(mainWindowOf(second.window), b);
}

}  // namespace

// The application's record: its scale, and which field keeps which control.
#include <gtest/gtest.h>

#include "ui/app_state_win32.h"
#include "ui/control_ids.h"

namespace {

TEST(Scaled, FollowsTheApplicationScale) {
    // Until start-up reads the system DPI, lengths stay in 96-dpi units.
    appState = AppState{};
    EXPECT_EQ(scaled(780), 780);
    appState.dpiScale = 1.25;
    EXPECT_EQ(scaled(77), 96);
    EXPECT_EQ(scaled(80), 100);
    appState.dpiScale = 1.0;
}

TEST(AppState, EachControlIdNamesItsField) {
    struct Case {
        int id;
        HWND AppState::*field;
    };
    const Case cases[] = {
        {ID_STATE_COMBO, &AppState::stateCombo},     {ID_SEARCH_EDIT, &AppState::searchEdit},
        {ID_RESULT_LIST, &AppState::resultList},     {ID_ADD_BUTTON, &AppState::addButton},
        {ID_SHEET_LIST, &AppState::sheetList},       {ID_REMOVE_BUTTON, &AppState::removeButton},
        {ID_SAVE_BUTTON, &AppState::saveButton},     {ID_LENGTH_LABEL, &AppState::lengthLabel},
        {ID_SECTION_TITLE, &AppState::sectionTitle}, {ID_STATUS_TEXT, &AppState::statusText},
        {ID_TOTAL_LABEL, &AppState::totalLabel},     {ID_CLOCK_LABEL, &AppState::clockLabel},
    };
    AppState state;
    for (const Case& c : cases) EXPECT_EQ(controlHandle(state, c.id), &(state.*c.field)) << c.id;
    for (int id : {0, 100, 113, -1}) EXPECT_EQ(controlHandle(state, id), nullptr) << id;
}

}  // namespace

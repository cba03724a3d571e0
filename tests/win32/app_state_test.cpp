// The application's record: how it starts, its scale, which field keeps which control, and
// the private message numbers.
#include <gtest/gtest.h>

#include "shell/app_state_win32.h"
#include "shell/control_ids.h"
#include "shell/window_messages_win32.h"

namespace {

TEST(Scaled, FollowsTheApplicationScale) {
    const double before = appState.dpiScale;
    appState.dpiScale = 1.25;
    EXPECT_EQ(scaled(77), 96);
    EXPECT_EQ(scaled(80), 100);
    appState.dpiScale = before;
}

TEST(AppState, StartsAsDocumented) {
    const AppState fresh;
    EXPECT_EQ(fresh.dpiScale, 1.0);
    EXPECT_EQ(fresh.candidateIndex, -1);
    EXPECT_EQ(fresh.uiLanguage, UiLanguage::English);
    EXPECT_EQ(fresh.stateIndex, 0);
    EXPECT_FALSE(fresh.saving || fresh.exitAfterSave || fresh.trayIconPresent ||
                 fresh.trayVersion4);
    EXPECT_EQ(WM_APP_TRAY, 0x8003u);
    EXPECT_EQ(WM_APP_SAVE_DONE, 0x8004u);
    EXPECT_EQ(CLOCK_TIMER_ID, 1u);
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

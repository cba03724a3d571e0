#include "ui/app_state_win32.h"

#include "platform/scaling.h"
#include "ui/control_ids.h"

AppState appState;

int32_t scaled(double v) {
    return scaledBy(appState.dpiScale, v);
}

HWND* controlHandle(AppState& state, int id) {
    switch (id) {
        case ID_STATE_COMBO:
            return &state.stateCombo;
        case ID_SEARCH_EDIT:
            return &state.searchEdit;
        case ID_RESULT_LIST:
            return &state.resultList;
        case ID_ADD_BUTTON:
            return &state.addButton;
        case ID_SHEET_LIST:
            return &state.sheetList;
        case ID_REMOVE_BUTTON:
            return &state.removeButton;
        case ID_SAVE_BUTTON:
            return &state.saveButton;
        case ID_LENGTH_LABEL:
            return &state.lengthLabel;
        case ID_SECTION_TITLE:
            return &state.sectionTitle;
        case ID_STATUS_TEXT:
            return &state.statusText;
        case ID_TOTAL_LABEL:
            return &state.totalLabel;
        case ID_CLOCK_LABEL:
            return &state.clockLabel;
        default:
            return nullptr;
    }
}

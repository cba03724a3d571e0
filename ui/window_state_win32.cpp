#include "ui/window_state_win32.h"

#include "platform/scaling.h"
#include "sheet/section_stretch.h"
#include "ui/control_ids.h"
#include "ui/window_object_win32.h"

double stretchMiles(const CandidateChoice& candidate) {
    return candidate.stretch ? stretchLengthMiles(candidate.measure, candidate.stretch->first,
                                                  candidate.stretch->last)
                             : 0.0;
}

int32_t scaled(const InterfaceLook& look, double v) {
    return scaledBy(look.dpiScale, v);
}

HWND* controlHandle(MainWindow& state, int id) {
    switch (id) {
        case ID_STATE_COMBO:
            return &state.stateCombo;
        case ID_SEARCH_EDIT:
            return &state.results.searchEdit;
        case ID_RESULT_LIST:
            return &state.results.resultList;
        case ID_ADD_BUTTON:
            return &state.results.addButton;
        case ID_SHEET_LIST:
            return &state.sheetPanel.list;
        case ID_REMOVE_BUTTON:
            return &state.sheetPanel.removeButton;
        case ID_SAVE_BUTTON:
            return &state.sheetPanel.saveButton;
        case ID_LENGTH_LABEL:
            return &state.results.lengthLabel;
        case ID_SECTION_TITLE:
            return &state.results.sectionTitle;
        case ID_STATUS_TEXT:
            return &state.status.edit;
        case ID_TOTAL_LABEL:
            return &state.sheetPanel.totalLabel;
        case ID_CLOCK_LABEL:
            return &state.clockLabel;
        default:
            return nullptr;
    }
}

MainWindow* mainWindowOf(HWND window) {
    return windowObject<MainWindow>(window);
}

// The "Selected sections" list, its total and the buttons that depend on it.
#include "sheet/sheet_list_win32.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/win_text.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/sheet_row_text.h"
#include "shell/app_state_win32.h"
#include "shell/control_messages_win32.h"
#include "shell/state_map_link_win32.h"

void addCandidateToSheet() {
    // "Add section" is disabled in this case, but a double click on a result still comes here.
    if (appState.candidateIndex < 0 || !(appState.candidateMiles > 0.0))
        return;
    if (static_cast<size_t>(appState.candidateIndex) >= appState.catalog.size())
        return;
    SheetEntry entry{appState.catalog[appState.candidateIndex], appState.stateIndex,
                     appState.candidateMiles};
    const WideString text = sheetRowText(entry);
    // Room for the entry first, so that once the row is in the list the entry follows it.
    appState.sheet.reserve(appState.sheet.size() + 1);
    const int32_t row = addListRow(appState.sheetList, text);
    if (row < 0)
        return;
    appState.sheet.push_back(std::move(entry));
    selectListRow(appState.sheetList, row);
    refreshSheetControls();
    followStateMapSheet();
}

void removeSelectedRow() {
    const int32_t row = selectedListRow(appState.sheetList);
    if (row < 0 || static_cast<size_t>(row) >= appState.sheet.size())
        return;
    deleteListRow(appState.sheetList, row);
    appState.sheet.erase(appState.sheet.begin() + row);
    if (!appState.sheet.empty()) {
        // The row that moved up into the gap, or the new last row.
        const size_t next = std::min(static_cast<size_t>(row), appState.sheet.size() - 1);
        selectListRow(appState.sheetList, static_cast<int32_t>(next));
    }
    refreshSheetControls();
    followStateMapSheet();
}

void refreshSheetControls() {
    // The sum of the unrounded lengths, rounded once.
    double total = 0.0;
    for (const SheetEntry& entry : appState.sheet) total += entry.miles;
    SetWindowTextW(appState.totalLabel, winText(milesText(total)));
    EnableWindow(appState.saveButton, !appState.sheet.empty() && !appState.saving ? TRUE : FALSE);
    EnableWindow(appState.removeButton, selectedListRow(appState.sheetList) >= 0 ? TRUE : FALSE);
}

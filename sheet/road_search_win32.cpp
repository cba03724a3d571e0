// Rebuilds the result list from the search text and the current state's catalog.
#include "sheet/road_search_win32.h"

#include <windows.h>

#include "platform/win32/win_text.h"
#include "sheet/candidate_win32.h"
#include "sheet/road_search.h"
#include "sheet/section_label.h"
#include "shell/app_state_win32.h"
#include "shell/control_messages_win32.h"

namespace {

WideString searchText() {
    const int length = GetWindowTextLengthW(appState.searchEdit);
    if (length <= 0)
        return {};
    WideString text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(appState.searchEdit, winText(text.data()), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void refreshResults() {
    const WideString query = searchText();
    HWND list = appState.resultList;
    // The list is painted once per refill, not once per row.
    setRedraw(list, false);
    clearList(list);
    const RoadCatalog& catalog = appState.catalog;
    // One buffer for every row's text: the list box copies it, so no row needs its own.
    WideString label;
    appState.resultPositions.clear();
    for (size_t p = 0; p < catalog.size(); ++p) {
        if (!sectionMatches(catalog[p].name, query))
            continue;
        label.clear();
        appendSectionLabel(label, catalog[p]);
        // A row the list refuses is left out; the walk goes on.
        if (addListRow(list, label, static_cast<LPARAM>(p)) >= 0)
            appState.resultPositions.push_back(static_cast<uint32_t>(p));
    }
    selectListRow(list, 0);
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
    updateCandidate();
}

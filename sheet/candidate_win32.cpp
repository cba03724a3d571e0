// The selected result becomes the candidate: decoded, measured, labelled and previewed.
#include "sheet/candidate_win32.h"

#include <windows.h>

#include "catalog/point_decoder.h"
#include "paint/preview_panel.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "shell/app_state_win32.h"
#include "shell/control_messages_win32.h"
#include "shell/state_map_link_win32.h"

namespace {

constexpr LocalizedText NO_MATCH_TEXT = {u"No matching section", u"Ningún tramo coincide",
                                         u"Aucun tronçon correspondant"};

int32_t selectedCatalogPosition() {
    const int32_t row = selectedListRow(appState.resultList);
    if (row < 0)
        return -1;
    const auto position = static_cast<int32_t>(listRowData(appState.resultList, row));
    // Item data that does not name a section of this catalog is no candidate at all.
    if (position < 0 || static_cast<size_t>(position) >= appState.catalog.size())
        return -1;
    return position;
}

}  // namespace

void updateCandidate() {
    appState.candidateIndex = selectedCatalogPosition();
    appState.previewPoints.clear();
    appState.candidateMiles = 0.0;
    const bool present = appState.candidateIndex >= 0;
    // A section whose points decode to nothing holds a point out of range: it keeps its row
    // and title but gets no length, no preview and no way into the sheet.
    bool measured = false;
    if (present) {
        appState.previewPoints = decodePoints(appState.catalog[appState.candidateIndex]);
        measured = !appState.previewPoints.empty();
        appState.candidateMiles = routeLengthMiles(appState.previewPoints);
    }
    EnableWindow(appState.addButton, appState.candidateMiles > 0.0 ? TRUE : FALSE);
    const WideString length = measured ? milesText(appState.candidateMiles) : WideString(u"\u2014");
    SetWindowTextW(appState.lengthLabel, winText(length));
    const WideString title = present ? sectionLabel(appState.catalog[appState.candidateIndex])
                                     : WideString(pick(NO_MATCH_TEXT, appState.uiLanguage));
    SetWindowTextW(appState.sectionTitle, winText(title));
    const RECT preview = {scaled(PREVIEW_REDRAW_LEFT), scaled(PREVIEW_REDRAW_TOP),
                          scaled(PREVIEW_REDRAW_RIGHT), scaled(PREVIEW_REDRAW_BOTTOM)};
    InvalidateRect(appState.mainWindow, &preview, FALSE);
    followStateMap();
}

#include "catalog/reload_catalog_win32.h"

#include "catalog/catalog_loader.h"
#include "catalog/unnamed_road.h"
#include "gpx/save_job_win32.h"
#include "platform/win32/win_text.h"
#include "sheet/road_search_win32.h"
#include "shell/app_state_win32.h"
#include "shell/control_layout.h"
#include "shell/status_line_win32.h"

namespace {
constexpr LocalizedText CATALOG_FAILURE_TEXT = {u"The road catalog could not be read.",
                                                u"No se pudo leer el catálogo.",
                                                u"Lecture du catalogue impossible."};

bool statusShows(const char16_t* text) {
    const int length = GetWindowTextLengthW(appState.statusText);
    if (length <= 0)
        return false;
    WideString shown(static_cast<size_t>(length) + 1, u'\0');
    shown.resize(static_cast<size_t>(
        GetWindowTextW(appState.statusText, winText(shown.data()), length + 1)));
    return shown == text;
}
}  // namespace

void reloadCatalog() {
    const char16_t* failure = pick(CATALOG_FAILURE_TEXT, appState.uiLanguage);
    if (!loadStateCatalog(appState.stateIndex, pick(UNNAMED_ROAD_TEXT, appState.uiLanguage),
                          appState.catalog)) {
        showStatus(CATALOG_FAILURE_TEXT);
    } else if (statusShows(failure)) {
        // An earlier state's failure would read as this state's: the line shows the starting
        // text again, or the save's progress while one runs. A save's outcome, or anything
        // else, stays.
        showStatus(appState.saving ? SAVE_STARTED_TEXT : STATUS_START_TEXT);
    }
    refreshResults();
}

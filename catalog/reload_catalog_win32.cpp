#include "catalog/reload_catalog_win32.h"

#include "catalog/catalog_loader.h"
#include "catalog/unnamed_road.h"
#include "sheet/road_search_win32.h"
#include "shell/app_state_win32.h"
#include "shell/status_line_win32.h"

namespace {
constexpr LocalizedText CATALOG_FAILURE_TEXT = {u"The road catalog could not be read.",
                                                u"No se pudo leer el catálogo.",
                                                u"Lecture du catalogue impossible."};
}

void reloadCatalog() {
    if (!loadStateCatalog(appState.stateIndex, pick(UNNAMED_ROAD_TEXT, appState.uiLanguage),
                          appState.catalog))
        showStatus(CATALOG_FAILURE_TEXT);
    refreshResults();
}

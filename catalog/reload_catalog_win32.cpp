#include "catalog/road_catalog.h"
#include "shell/app_state.h"
#include "sheet/mileage_sheet.h"

namespace {
constexpr LocalizedText CATALOG_FAILURE_TEXT = {u"The road catalog could not be read.",
                                                u"No se pudo leer el catálogo.",
                                                u"Lecture du catalogue impossible."};
}

void reloadCatalog() {
    if (!loadStateCatalog(appState.stateIndex, appState.catalog))
        SetWindowTextW(appState.statusText,
                       winText(pick(CATALOG_FAILURE_TEXT, appState.uiLanguage)));
    refreshResults();
}

#pragma once
// The state map: a top-level window owned by the main window that draws the loaded state's
// sections, the search result, the candidate and the sheet's rows over the county outlines.
// It reads the catalog and the sheet the main window owns and changes nothing of them; what
// it asks of the main window goes through MapWindowCallbacks.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>

#include "catalog/road_catalog.h"
#include "text/text_catalogue.h"
#include "sheet/mileage_sheet.h"
#include "ui/window_state_win32.h"

constexpr wchar_t MAP_WINDOW_CLASS[] = L"Wayledger.Map";

// What the map asks of the main window. Each function gets `context` back.
struct MapWindowCallbacks {
    void* context = nullptr;
    // The section at this catalog position becomes the selected result row and the candidate,
    // as a click in the result list makes it.
    void (*pickSection)(void* context, uint32_t catalogPosition) = nullptr;
    // The candidate goes into the sheet, as "Add section" puts it there.
    void (*addCandidate)(void* context) = nullptr;
    // Two points of the candidate, by their place in its stored order, were clicked: the part
    // between them becomes the stretch (none when they are the same point).
    void (*chooseStretch)(void* context, uint32_t a, uint32_t b) = nullptr;
    // Back to the whole section.
    void (*wholeSection)(void* context) = nullptr;
    // The main window comes to the front.
    void (*showMainWindow)(void* context) = nullptr;
    // The map window is going away; its handle must not be used again.
    void (*mapClosed)(void* context) = nullptr;
};

// What the main window shows right now, which the map follows.
struct MapFollowed {
    std::span<const uint32_t> results;        // catalog positions of the result list's rows
    int32_t candidate = -1;                   // catalog position, -1 for none
    std::optional<SectionStretch> stretch;    // the chosen part of the candidate
    double stretchMiles = 0.0;                // its length over its own points
    const SectionMeasure* measure = nullptr;  // the candidate's; outlives the map
};

// Everything the map is made with. The look, the loaded catalog and the sheet are shared with
// the main window and must outlive the map window.
struct MapWindowSetup {
    const InterfaceLook* look = nullptr;
    HWND owner = nullptr;
    const LoadedCatalog* catalog = nullptr;
    const MileageSheet* sheet = nullptr;
    MapWindowCallbacks callbacks;
};

// Opens the map fitted to the state, or brings the open one (`existing`, may be null) to the
// front. Answers the map window, null when it could not be made.
HWND openMapWindow(HWND existing, const MapWindowSetup& setup, const MapFollowed& followed);

// Follows what the main window shows: another state (or the catalog loaded again) is drawn
// fitted; a new result recoloured; a new candidate highlighted and brought into view when it
// lies outside.
void mapFollow(HWND map, const MapFollowed& followed);
// The sheet's rows changed: recoloured.
void mapSheetChanged(HWND map);
// The view fitted to a row of the sheet of the loaded state ("Show on map").
void mapShowSheetRow(HWND map, size_t row);
// The main window was hidden (to the tray) or shown again: the map goes and comes with it,
// when it was showing.
void mapFollowOwnerVisibility(HWND map, bool ownerShown);

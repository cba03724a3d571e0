#pragma once
// What the state map is made with and what it asks of the main window: the records it reads,
// which the main window owns, and the callbacks through which it asks for a change.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "catalog/road_catalog.h"
#include "paint/map_drive.h"
#include "sheet/mileage_sheet.h"
#include "ui/window_state_win32.h"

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
    // The first point of a new stretch was clicked; it waits for the second.
    void (*startStretch)(void* context, uint32_t point) = nullptr;
    // Back to the whole section.
    void (*wholeSection)(void* context) = nullptr;
    // The main window comes to the front.
    void (*showMainWindow)(void* context) = nullptr;
    // The map window is going away; its handle must not be used again.
    void (*mapClosed)(void* context) = nullptr;
};

// What the main window shows right now besides the candidate, which the map follows.
struct MapFollowed {
    std::span<const uint32_t> results;  // catalog positions of the result list's rows
};

// Everything the map is made with. The look, the loaded catalog, the sheet and the candidate
// are the main window's and must outlive the map window.
struct MapWindowSetup {
    const InterfaceLook* look = nullptr;
    HWND owner = nullptr;
    const LoadedCatalog* catalog = nullptr;
    const MileageSheet* sheet = nullptr;
    const CandidateChoice* candidate = nullptr;  // read for every drawing and text
    // The drives opened in this run, drawn with what they were matched to; told with the
    // sheet's changes (mapSheetChanged).
    const std::vector<std::shared_ptr<const MapDrive>>* drives = nullptr;
    MapWindowCallbacks callbacks;
    // Where the map was when it last closed in this run, kept by the main window; the map
    // opens there again and writes it when it closes. Null: the first place every time.
    RECT* lastPlace = nullptr;
};

#pragma once
// The state map: a top-level window owned by the main window that draws the loaded state's
// sections, the search result, the candidate and the sheet's rows over the county outlines.
// It reads the catalog, the sheet and the candidate the main window owns and changes nothing of
// them; what it asks of the main window goes through MapWindowCallbacks.
#include <windows.h>

#include <cstddef>

#include "ui/map_window_setup_win32.h"

constexpr wchar_t MAP_WINDOW_CLASS[] = L"Wayledger.Map";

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

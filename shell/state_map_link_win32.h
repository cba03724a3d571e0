#pragma once
// The main window's side of the state map: opening it, keeping it in step with the state, the
// result, the candidate and the sheet, and what the map asks back.
#include <cstddef>

// Ctrl+M and a click on the preview: opens the map, or brings the open one to the front.
void openStateMap();
// After a new state, result or candidate.
void followStateMap();
// After the sheet's rows changed.
void followStateMapSheet();
// "Show on map" for a row of the sheet: the map opens (on that row's state) fitted to it.
void showSheetRowOnMap(size_t row);
// The main window was hidden to the tray or shown again.
void followStateMapVisibility(bool shown);

#include <windows.h>

// Ctrl+M pressed in the main window or one of its controls: the map is opened and the key is
// taken (its character, a carriage return, must not reach the focused control).
bool takeMapShortcut(const MSG& message);
// Whether the client point lies on the preview panel, which opens the map when clicked.
bool onPreviewPanel(POINT client);
// The preview panel's tooltip, which says what a click there does.
void installPreviewTip(HWND mainWindow);

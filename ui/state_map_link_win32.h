#pragma once
// The main window's side of the state map: opening it, keeping it in step with the state, the
// result, the candidate and the sheet, and what the map asks back.
#include <windows.h>

#include <cstddef>

#include "ui/window_state_win32.h"

// Ctrl+M and a click on the preview: opens the map, or brings the open one to the front.
void openStateMap(MainWindow& w);
// After a new state, result or candidate.
void followStateMap(MainWindow& w);
// After the sheet's rows changed.
void followStateMapSheet(MainWindow& w);
// "Show on map" for a row of the sheet: the row's state is chosen in the main window when
// another is loaded, and the map opens fitted to the row's section.
void showSheetRowOnMap(MainWindow& w, size_t row);
// The main window was hidden to the tray or shown again.
void followStateMapVisibility(MainWindow& w, bool shown);

// Ctrl+M pressed in the main window or one of its controls: the map is opened and the key is
// taken (its character, a carriage return, must not reach the focused control).
bool takeMapShortcut(const MSG& message, HWND mainWindow);
// Whether the client point lies on the preview panel, which opens the map when clicked.
bool onPreviewPanel(const InterfaceLook& look, POINT client);
// Whether the mouse is over the preview panel now.
bool cursorOnPreviewPanel(const MainWindow& w);
// The preview panel's tooltip, which says what a click there does.
void installPreviewTip(MainWindow& w);

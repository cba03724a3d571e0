#pragma once
// The state map's input: the mouse and the keys on the map, and the views they and the main
// window ask for. A change of the candidate is asked of the main window, which has the map
// follow it.
#include <windows.h>

#include <cstdint>
#include <span>

#include "ui/map_window_state_win32.h"

// The view fitted to section `line` (none for a line not drawn), the line clear of the
// legend and the scale bar.
void fitLine(MapWindow& map, int32_t line);
// The view fitted to a box of the state's plane, as a section is (none for an empty box),
// with the points `keptClear` out from under the legend and the scale bar.
void fitBox(MapWindow& map, const PlaneBox& box, std::span<const PlanePoint> keptClear);
// A line outside the view comes into it: moved to the middle when it fits at this scale,
// fitted otherwise.
void bringIntoView(MapWindow& map, int32_t line);

// The window's mouse and key messages, at client point `at`.
void onButtonDown(MapWindow& map, POINT at);
void onMouseMove(MapWindow& map, POINT at);
void onButtonUp(MapWindow& map, POINT at);
void onDoubleClick(MapWindow& map, POINT at);
void onWheel(MapWindow& map, WPARAM wParam, LPARAM lParam);
// WM_CONTEXTMENU (lParam -1: from the keyboard).
void onContextMenu(MapWindow& map, LPARAM lParam);
// Whether the cursor was set (over the map area).
bool onSetCursor(const MapWindow& map);
// Whether the key was the map's.
bool onKey(MapWindow& map, WPARAM key);
// A drag ends (the button released, the capture lost, or the drag paused): the view takes the
// offset and the picture is drawn anew.
void endDrag(MapWindow& map);

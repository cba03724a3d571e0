#pragma once
// What the map window's tests and benchmarks look at and drive directly, beside the input a
// user gives: the view, the lines of the loaded state and one drawing of the picture.
#include <windows.h>

#include <cstdint>

#include "paint/map_lines.h"
#include "paint/map_view.h"
#include "platform/wide_text.h"

// The map's view; a default view for a window that is not a map.
MapView mapViewOf(HWND map);
// The loaded state's section lines (line i is catalog section i); null for a non-map window.
const MapLines* mapSectionLinesOf(HWND map);
// Posted to the map by the thread that built a state's scene (wParam: the load it belongs to).
constexpr UINT MAP_SCENE_READY_MESSAGE = WM_APP + 1;
// Whether the loaded state's scene has come from the thread that builds it (the lines above
// are empty and nothing is drawn before), and whether its pick index has (picks scan before).
bool mapSceneReady(HWND map);
bool mapPickIndexReady(HWND map);
// The two lines of the status strip: what is under the cursor, and the candidate.
WideString mapHoverText(HWND map);
WideString mapCandidateText(HWND map);
// Draws the whole picture at the current view into the window's picture, as a redraw does, and
// shows it; the window is painted by the next WM_PAINT.
void drawMapPicture(HWND map);
// The legend's rectangle in the map's client area, as last drawn.
RECT mapLegendBox(HWND map);
// Whether the state's outlines were read, and the number of counties.
size_t mapCountyCount(HWND map);

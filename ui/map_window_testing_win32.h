#pragma once
// What the map window's tests and benchmarks look at and drive directly, beside the input a
// user gives: the view, the lines of the loaded state, one drawing of the picture, how often it
// was drawn, and the build of a state's scene.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "catalog/road_catalog.h"
#include "paint/map_lines.h"
#include "paint/map_scene.h"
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
// Draws the whole picture at the current view into the window's picture now, as a paint after
// a change does, and shows it; the window is painted by the next WM_PAINT.
void drawMapPicture(HWND map);
// How often the map's picture has been drawn since the window was made.
uint64_t mapPictureRenders(HWND map);
// Builds a state's scene on its job's thread: buildMapScene unless a test changed it (set and
// restored on the user-interface thread while no map is open).
extern std::unique_ptr<MapScene> (*buildSceneForMap)(const RoadCatalog& shapes,
                                                     std::span<const uint8_t> outlineResource,
                                                     int32_t fipsCode,
                                                     const std::atomic<bool>& stop);
// The legend's rectangle in the map's client area, as last drawn.
RECT mapLegendBox(HWND map);
// Whether the state's outlines were read, and the number of counties.
size_t mapCountyCount(HWND map);

#pragma once
// The state map's picture. A change marks it stale (redrawMap); the next WM_PAINT draws it
// once (paintMap), however many changes came before, and otherwise shows it as drawn last.
#include <windows.h>

#include <span>

#include "ui/map_window_state_win32.h"

// The picture is out of date: drawn anew by the next paint.
void redrawMap(MapWindow& map);
// The map area is to be painted again, the picture as it is (a drag moving it).
void invalidateMapArea(const MapWindow& map);
// The whole state in the map area of `area`, none of its outline under the legend (with every
// row it may have) or the scale bar (as long as it gets).
MapView fittedStateView(MapWindow& map, SIZE area);
// `box` in the map area of `area`, `margin` pixels inside its edges, with none of `keptClear`
// under the legend or the scale bar, as large as they may get.
MapView fittedClearView(MapWindow& map, SIZE area, const PlaneBox& box,
                        std::span<const PlanePoint> keptClear, double margin);
// Draws the whole picture at the current view now.
void renderMapPicture(MapWindow& map);
// WM_PAINT: the picture, drawn first when stale, shifted by a drag in progress.
void paintMap(MapWindow& map);
// WM_ERASEBKGND: the strip's background and the line above it.
void paintStripBackground(MapWindow& map, HDC dc);

#pragma once
// The state map's status strip: two lines under the map, what lies under the cursor and the
// candidate (with the counties it runs through, or its stretch).
#include <windows.h>

#include <cstdint>

#include "paint/map_view.h"
#include "platform/wide_text.h"
#include "ui/map_window_state_win32.h"

// The two lines' controls, made once with the window, and their place under the map.
void createStrips(MapWindow& map);
void layoutStrips(MapWindow& map);
// WM_CTLCOLORSTATIC: the lines' colours.
LRESULT onColourStatic(HDC dc);

// A line's text, set only when it changes (`kept` holds what it shows).
void setStrip(HWND strip, WideString& kept, const WideString& text);
// The cursor's line over no section: the hint, or why the map lacks its scene or its counties.
WideString idleHoverText(const MapWindow& map);
// The cursor's line over section `line` at `at`: its label, length and the county there.
WideString hoverTextFor(const MapWindow& map, uint32_t line, ScreenPoint at);
// The candidate's line from the main window's candidate as it is now.
void refreshCandidateText(MapWindow& map);

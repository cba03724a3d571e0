#pragma once
// The colours of the main window: its background (also behind the static controls), the
// header, the accent strip, the rulers, separators and the route preview.
#include <windows.h>

constexpr COLORREF BACKGROUND_COLOUR = RGB(247, 246, 240);
constexpr COLORREF STATIC_TEXT_COLOUR = RGB(21, 55, 58);
constexpr COLORREF HEADER_COLOUR = RGB(66, 44, 70);
constexpr COLORREF ACCENT_COLOUR = RGB(191, 122, 74);
constexpr COLORREF HEADER_TEXT_COLOUR = RGB(245, 236, 218);
constexpr COLORREF RULER_COLOUR = RGB(214, 169, 128);
constexpr COLORREF SEPARATOR_COLOUR = RGB(209, 194, 181);
constexpr COLORREF PANEL_COLOUR = RGB(245, 236, 218);
constexpr COLORREF ROUTE_COLOUR = RGB(66, 44, 70);
constexpr COLORREF MARKER_COLOUR = RGB(191, 122, 74);

// The state map: the land outside the state is the background, the state the panel colour,
// county edges the separator colour; the sections in these, the candidate in the route colour
// over a halo.
constexpr COLORREF MAP_STATE_EDGE_COLOUR = RGB(150, 122, 104);
constexpr COLORREF MAP_ROAD_COLOUR = RGB(168, 164, 158);
constexpr COLORREF MAP_RESULT_COLOUR = RGB(22, 128, 140);
constexpr COLORREF MAP_SHEET_COLOUR = RGB(204, 104, 36);
constexpr COLORREF MAP_HALO_COLOUR = RGB(255, 255, 255);
constexpr COLORREF MAP_LEGEND_COLOUR = RGB(252, 250, 245);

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

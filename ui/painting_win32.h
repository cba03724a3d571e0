#pragma once
// The main window's own drawing: its colours, the background, header, ruler, separators and
// the route preview, and the drawing steps they are made of.
#include <windows.h>

#include <optional>
#include <vector>

#include "catalog/road_catalog.h"
#include "ui/window_state_win32.h"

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
// A recorded drive's parts on the sheet, drawn from their own points.
constexpr COLORREF MAP_RECORDED_COLOUR = RGB(88, 64, 168);
// A drive opened in this run: its own line, a wide light band under the sheet's rows, and the
// parts of sections it was matched to over it, so that a part lit off the band is a wrong match.
constexpr COLORREF MAP_DRIVE_COLOUR = RGB(172, 214, 100);
constexpr COLORREF MAP_MATCHED_COLOUR = RGB(24, 110, 48);
// The chosen part of the candidate, drawn over it, and its end markers' fill.
constexpr COLORREF MAP_STRETCH_COLOUR = RGB(214, 40, 86);
constexpr COLORREF MAP_HALO_COLOUR = RGB(255, 255, 255);
constexpr COLORREF MAP_LEGEND_COLOUR = RGB(252, 250, 245);

constexpr UINT HEADER_TEXT_FORMAT = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// WM_PAINT of the main window.
void paintMainWindow(const MainWindow& w);

// Every step of the paint, on any device context (the window's, or a bitmap's).
void paintMainSurface(HDC dc, const MainWindow& w);

// A 96-dpi rectangle (at the look's scale) filled with the DC brush in the colour.
void fillPanel(HDC dc, const InterfaceLook& look, int x, int y, int width, int height,
               COLORREF colour);

// The text in a 96-dpi box, transparent, with the font and colour; ampersands drawn as such.
void drawTextBox(HDC dc, const InterfaceLook& look, int x, int y, int width, int height,
                 const wchar_t* text, HFONT font, COLORREF colour, UINT format);

// A solid line between two 96-dpi points with a pen of a 96-dpi width.
void drawLine(HDC dc, const InterfaceLook& look, int x1, int y1, int x2, int y2, COLORREF colour,
              int width);

// The preview panel with its tick scale and, when there are points (a candidate's), their
// course, with the chosen stretch of it (points `stretch` first to last) drawn over it in the
// map's stretch colour.
void drawRoutePreview(HDC dc, const InterfaceLook& look, const std::vector<GeoPoint>& points,
                      const std::optional<SectionStretch>& stretch = std::nullopt);

#pragma once
// Where the chosen section's course is shown, in 96-dpi units: the panel the painting fills,
// and the area a change of candidate has repainted.

constexpr int PREVIEW_PANEL_X = 383;
constexpr int PREVIEW_PANEL_Y = 106;
constexpr int PREVIEW_PANEL_WIDTH = 370;
constexpr int PREVIEW_PANEL_HEIGHT = 138;

// The repainted area is the panel and one unit column beyond its right edge: to 754, as far
// as the section title above it reaches, where the panel itself ends at 753.
constexpr int PREVIEW_REDRAW_LEFT = PREVIEW_PANEL_X;
constexpr int PREVIEW_REDRAW_TOP = PREVIEW_PANEL_Y;
constexpr int PREVIEW_REDRAW_RIGHT = PREVIEW_PANEL_X + PREVIEW_PANEL_WIDTH + 1;
constexpr int PREVIEW_REDRAW_BOTTOM = PREVIEW_PANEL_Y + PREVIEW_PANEL_HEIGHT;
static_assert(PREVIEW_REDRAW_RIGHT == 754 && PREVIEW_REDRAW_BOTTOM == 244);

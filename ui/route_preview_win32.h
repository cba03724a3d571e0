#pragma once
// The chosen section's course in the preview panel, with a marker at each end.
#include <windows.h>

// The preview panel with its tick scale and, when there is a candidate, its course.
void drawRoutePreview(HDC dc);

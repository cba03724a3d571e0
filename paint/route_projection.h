#pragma once
// How the chosen section's course is fitted into the preview box, keeping its shape.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// Where the course goes inside the preview panel, in 96-dpi units, and how it is fitted.
constexpr int PREVIEW_CENTRE_X = 568;
constexpr int PREVIEW_CENTRE_Y = 170;
constexpr double PREVIEW_BOX_WIDTH = 320.0;
constexpr double PREVIEW_BOX_HEIGHT = 94.0;
constexpr double PREVIEW_DEGREES_TO_RADIANS = 0.01745329252;
constexpr double PREVIEW_MIN_SQUEEZE = 0.05;
constexpr double PREVIEW_MIN_SPAN = 1e-6;

struct DevicePoint {
    int32_t x;
    int32_t y;
};

// Shifts longitudes by whole turns so that no step jumps by more than 180 degrees, in order
// from the first point; a course over the 180th meridian stays continuous.
void unwrapLongitudes(std::vector<GeoPoint>& points);

// The device points of the course at the given DPI scale; empty for fewer than two points.
std::vector<DevicePoint> projectRoute(const std::vector<GeoPoint>& points, double dpiScale);

#include "paint/map_view.h"

#include <algorithm>
#include <cmath>

#include "paint/route_projection.h"

namespace {

constexpr double MICRO = 1e-6;

// Pixels per microdegree across and down.
double pixelsPerMicroX(const MapView& view) {
    return view.pixelsPerDegree * view.squeeze * MICRO;
}
double pixelsPerMicroY(const MapView& view) {
    return view.pixelsPerDegree * MICRO;
}

double clampScale(double pixelsPerDegree) {
    return std::clamp(pixelsPerDegree, MAP_MIN_PIXELS_PER_DEGREE, MAP_MAX_PIXELS_PER_DEGREE);
}

// The centre never wanders further past the plane's turn or the poles than half the window
// reaches, so that every drawn coordinate stays small enough to round into 32 bits while a
// state drawn small can still sit against any side of the window.
MapView withCentreInPlane(MapView view) {
    const double reachX = view.width * 0.5 / pixelsPerMicroX(view);
    const double reachY = view.height * 0.5 / pixelsPerMicroY(view);
    const double half = MICRODEGREES_PER_TURN / 2.0 + reachX;
    view.centreX = std::clamp(view.centreX, view.plane.referenceLongitude - half,
                              view.plane.referenceLongitude + half);
    view.centreY = std::clamp(view.centreY, -90e6 - reachY, 90e6 + reachY);
    return view;
}

}  // namespace

MapView fitMapView(StatePlane plane, const PlaneBox& box, int32_t width, int32_t height,
                   double marginPixels) {
    MapView view;
    view.plane = plane;
    view.width = std::max<int32_t>(width, 1);
    view.height = std::max<int32_t>(height, 1);
    double minX = plane.referenceLongitude, maxX = minX, minY = 0.0, maxY = 0.0;
    if (!box.empty()) {
        minX = box.minX;
        maxX = box.maxX;
        minY = box.minY;
        maxY = box.maxY;
    }
    const double middle = (minY + maxY) * 0.5;
    view.squeeze = std::max(std::cos(middle * MICRO * PREVIEW_DEGREES_TO_RADIANS), MAP_MIN_SQUEEZE);
    const double spanY = std::max((maxY - minY) * MICRO, MAP_MIN_FIT_SPAN_DEGREES);
    const double spanX = std::max((maxX - minX) * MICRO * view.squeeze, MAP_MIN_FIT_SPAN_DEGREES);
    const double roomX = std::max(view.width - 2.0 * marginPixels, 1.0);
    const double roomY = std::max(view.height - 2.0 * marginPixels, 1.0);
    view.pixelsPerDegree = clampScale(std::min(roomX / spanX, roomY / spanY));
    view.centreX = (minX + maxX) * 0.5;
    view.centreY = middle;
    return withCentreInPlane(view);
}

MapView zoomMapView(const MapView& view, double factor, ScreenPoint at) {
    if (!(factor > 0.0))
        return view;
    double x = 0.0, y = 0.0;
    screenToPlane(view, at, x, y);
    MapView zoomed = view;
    zoomed.pixelsPerDegree = clampScale(view.pixelsPerDegree * factor);
    zoomed.centreX = x - (at.x - zoomed.width * 0.5) / pixelsPerMicroX(zoomed);
    zoomed.centreY = y + (at.y - zoomed.height * 0.5) / pixelsPerMicroY(zoomed);
    return withCentreInPlane(zoomed);
}

MapView panMapView(const MapView& view, double dx, double dy) {
    MapView moved = view;
    moved.centreX -= dx / pixelsPerMicroX(view);
    moved.centreY += dy / pixelsPerMicroY(view);
    return withCentreInPlane(moved);
}

MapView resizeMapView(const MapView& view, int32_t width, int32_t height) {
    MapView resized = view;
    resized.width = std::max<int32_t>(width, 1);
    resized.height = std::max<int32_t>(height, 1);
    return resized;
}

bool boxOutsideView(const MapView& view, const PlaneBox& box) {
    if (box.empty())
        return false;
    const ScreenPoint a = planeToScreen(view, {box.minX, box.maxY});
    const ScreenPoint b = planeToScreen(view, {box.maxX, box.minY});
    return a.x < 0.0 || a.y < 0.0 || b.x > view.width || b.y > view.height;
}

ScreenPoint planeToScreen(const MapView& view, PlanePoint p) {
    return {view.width * 0.5 + (p.x - view.centreX) * pixelsPerMicroX(view),
            view.height * 0.5 - (p.y - view.centreY) * pixelsPerMicroY(view)};
}

ScreenPoint geoToScreen(const MapView& view, GeoPoint p) {
    // As toPlane does, but without rounding to whole microdegrees.
    const double half = MICRODEGREES_PER_TURN / 2.0;
    double x = p.longitude * 1e6;
    while (x < view.plane.referenceLongitude - half) x += MICRODEGREES_PER_TURN;
    while (x >= view.plane.referenceLongitude + half) x -= MICRODEGREES_PER_TURN;
    return {view.width * 0.5 + (x - view.centreX) * pixelsPerMicroX(view),
            view.height * 0.5 - (p.latitude * 1e6 - view.centreY) * pixelsPerMicroY(view)};
}

void screenToPlane(const MapView& view, ScreenPoint s, double& x, double& y) {
    x = view.centreX + (s.x - view.width * 0.5) / pixelsPerMicroX(view);
    y = view.centreY - (s.y - view.height * 0.5) / pixelsPerMicroY(view);
}

GeoPoint screenToGeo(const MapView& view, ScreenPoint s) {
    double x = 0.0, y = 0.0;
    screenToPlane(view, s, x, y);
    return toGeo(view.plane, x, y);
}

PlaneBox visiblePlaneBox(const MapView& view, double marginPixels) {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    screenToPlane(view, {-marginPixels, view.height + marginPixels}, x0, y0);
    screenToPlane(view, {view.width + marginPixels, -marginPixels}, x1, y1);
    auto clamp32 = [](double v) {
        return static_cast<int32_t>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX}));
    };
    return {clamp32(std::floor(x0)), clamp32(std::floor(y0)), clamp32(std::ceil(x1)),
            clamp32(std::ceil(y1))};
}

double milesPerPixel(const MapView& view) {
    return MAP_MILES_PER_DEGREE_LATITUDE / view.pixelsPerDegree;
}

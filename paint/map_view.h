#pragma once
// Where the state map looks: north up, in the rule of the preview's projection (longitude
// squeezed by the cosine of the mid latitude of what is shown). The squeeze is set when the
// view is fitted (to the state or to a section) and kept through zooming and panning, so that a
// pan is a plain shift of the picture and a zoom a plain scaling about the cursor.
#include <cstdint>

#include "catalog/road_catalog.h"
#include "catalog/state_plane.h"

// Client-area position in pixels, not rounded.
struct ScreenPoint {
    double x;
    double y;
};

// Degrees of latitude the fit never goes below (a single point or a very short section is
// shown with about a kilometre around it), and the zoom limits in pixels per degree of
// latitude: from a whole state small in the window (Alaska beside the legend of the smallest
// window) down to about a metre a pixel, so that no drawn coordinate leaves the range GDI
// draws (2^27).
constexpr double MAP_MIN_FIT_SPAN_DEGREES = 0.01;
constexpr double MAP_MIN_PIXELS_PER_DEGREE = 0.25;
constexpr double MAP_MAX_PIXELS_PER_DEGREE = 100000.0;
constexpr double MAP_MIN_SQUEEZE = 0.05;  // as the preview's
// On the sphere the route length is measured on (7917.5226 miles across).
constexpr double MAP_MILES_PER_DEGREE_LATITUDE = 7917.5226 * 3.14159265358979323846 / 360.0;

struct MapView {
    StatePlane plane;
    double centreX = 0.0;  // plane microdegrees shown at the middle of the client area
    double centreY = 0.0;
    double squeeze = 1.0;          // cosine of the mid latitude fitted
    double pixelsPerDegree = 1.0;  // of latitude; of longitude it is this times squeeze
    int32_t width = 1;             // client area in pixels
    int32_t height = 1;
};

// The view showing `box` whole and centred, `marginPixels` kept free on each side; a box of
// one point or one line is widened to MAP_MIN_FIT_SPAN_DEGREES; an empty box gives the view of
// latitude 0, longitude `plane`'s reference.
MapView fitMapView(StatePlane plane, const PlaneBox& box, int32_t width, int32_t height,
                   double marginPixels);

// Zooms by `factor` (>1 in) keeping the point under `at` where it is; clamped to the limits.
MapView zoomMapView(const MapView& view, double factor, ScreenPoint at);

// Moves the picture by (dx, dy) pixels, as a drag does.
MapView panMapView(const MapView& view, double dx, double dy);

// The same centre and scale in a client area of a new size.
MapView resizeMapView(const MapView& view, int32_t width, int32_t height);

// Whether the view must move to show `box` whole (the candidate brought into view): false when
// the box lies inside the client area.
bool boxOutsideView(const MapView& view, const PlaneBox& box);

ScreenPoint planeToScreen(const MapView& view, PlanePoint p);
ScreenPoint geoToScreen(const MapView& view, GeoPoint p);  // degrees, any longitude
// The plane position under a client point, in microdegrees (not rounded).
void screenToPlane(const MapView& view, ScreenPoint s, double& x, double& y);
GeoPoint screenToGeo(const MapView& view, ScreenPoint s);  // longitude in -180..180

// The plane box the client area shows, grown by `marginPixels` on every side.
PlaneBox visiblePlaneBox(const MapView& view, double marginPixels);

// Miles a pixel spans at the view's scale (at the fitted mid latitude, where the squeeze holds).
double milesPerPixel(const MapView& view);

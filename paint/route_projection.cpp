#include "paint/route_projection.h"

#include <algorithm>
#include <cmath>

#include "platform/scaling.h"

void unwrapLongitudes(std::vector<GeoPoint>& points) {
    if (points.empty())
        return;
    double prev = points.front().longitude;
    for (GeoPoint& p : points) {
        while (p.longitude - prev > 180.0) p.longitude -= 360.0;
        while (p.longitude - prev < -180.0) p.longitude += 360.0;
        prev = p.longitude;
    }
}

std::vector<DevicePoint> projectRoute(const std::vector<GeoPoint>& points, double dpiScale) {
    std::vector<DevicePoint> device;
    if (points.size() < 2)
        return device;
    std::vector<GeoPoint> working = points;
    unwrapLongitudes(working);

    double minLon = working.front().longitude, maxLon = minLon;
    double minLat = working.front().latitude, maxLat = minLat;
    for (const GeoPoint& p : working) {
        minLon = std::min(minLon, p.longitude);
        maxLon = std::max(maxLon, p.longitude);
        minLat = std::min(minLat, p.latitude);
        maxLat = std::max(maxLat, p.latitude);
    }
    const double m = (maxLat + minLat) * 0.5;
    const double k = std::max(std::cos(m * PREVIEW_DEGREES_TO_RADIANS), PREVIEW_MIN_SQUEEZE);
    const double sv = PREVIEW_BOX_HEIGHT / std::max(maxLat - minLat, PREVIEW_MIN_SPAN);
    const double sh = PREVIEW_BOX_WIDTH / std::max((maxLon - minLon) * k, PREVIEW_MIN_SPAN);
    const double s = std::min(sv, sh);
    const double c = (maxLon + minLon) * 0.5;

    // Offsets are cut to whole 96-dpi units before scaling.
    auto truncated = [](double v) { return static_cast<double>(static_cast<int32_t>(v)); };
    device.reserve(working.size());
    for (const GeoPoint& p : working) {
        const double dx = truncated((p.longitude - c) * k * s);
        const double dy = truncated((p.latitude - m) * s);
        device.push_back(
            {scaledBy(dpiScale, PREVIEW_CENTRE_X + dx), scaledBy(dpiScale, PREVIEW_CENTRE_Y - dy)});
    }
    return device;
}

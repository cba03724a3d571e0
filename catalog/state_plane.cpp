#include "catalog/state_plane.h"

#include <algorithm>
#include <cmath>

void includePoint(PlaneBox& box, PlanePoint p) {
    box.minX = std::min(box.minX, p.x);
    box.minY = std::min(box.minY, p.y);
    box.maxX = std::max(box.maxX, p.x);
    box.maxY = std::max(box.maxY, p.y);
}

void includeBox(PlaneBox& box, const PlaneBox& other) {
    if (other.empty())
        return;
    includePoint(box, {other.minX, other.minY});
    includePoint(box, {other.maxX, other.maxY});
}

void includeLongitude(LongitudeRange& range, int64_t longitude) {
    range.minPlain = std::min(range.minPlain, longitude);
    range.maxPlain = std::max(range.maxPlain, longitude);
    const int64_t turned = longitude < 0 ? longitude + MICRODEGREES_PER_TURN : longitude;
    range.minTurned = std::min(range.minTurned, turned);
    range.maxTurned = std::max(range.maxTurned, turned);
}

StatePlane choosePlane(const LongitudeRange& range) {
    if (range.minPlain > range.maxPlain)
        return {};
    int64_t middle = (range.minPlain + range.maxPlain) / 2;
    if (range.maxTurned - range.minTurned < range.maxPlain - range.minPlain) {
        middle = (range.minTurned + range.maxTurned) / 2;
        if (middle > MICRODEGREES_PER_TURN / 2)
            middle -= MICRODEGREES_PER_TURN;
    }
    return {static_cast<int32_t>(middle)};
}

PlanePoint toPlane(StatePlane plane, int64_t longitude, int64_t latitude) {
    const int64_t half = MICRODEGREES_PER_TURN / 2;
    int64_t x = longitude;
    while (x < plane.referenceLongitude - half) x += MICRODEGREES_PER_TURN;
    while (x >= plane.referenceLongitude + half) x -= MICRODEGREES_PER_TURN;
    return {static_cast<int32_t>(x), static_cast<int32_t>(latitude)};
}

GeoPoint toGeo(StatePlane, double x, double y) {
    double longitude = std::fmod(x * 1e-6, 360.0);
    if (longitude > 180.0)
        longitude -= 360.0;
    if (longitude < -180.0)
        longitude += 360.0;
    return {longitude, y * 1e-6};
}

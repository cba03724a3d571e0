/*
 * Builds the messages for points outside the coordinate range and throws them as
 * std::out_of_range, and thins out repeated points.
 */
#include "tools/catalog_builder/road_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

std::string pointText(double longitude, double latitude) {
    char text[80];
    std::snprintf(text, sizeof text, "(%.10g, %.10g)", longitude, latitude);
    return text;
}

// Call only for a point that already failed the range test: if the longitude is in range, the
// latitude is blamed without being looked at.
[[noreturn]] void refuseCoordinates(double longitude, double latitude) {
    // Written so that NaN fails too.
    if (!(longitude >= -180.0 && longitude <= 180.0))
        throw std::out_of_range("longitude outside -180..180 in point " +
                                pointText(longitude, latitude));
    throw std::out_of_range("latitude outside -90..90 in point " + pointText(longitude, latitude));
}

[[noreturn]] void refuseMicroPoint(const MicroPoint& point) {
    refuseCoordinates(static_cast<double>(point.longitude) / MICRODEGREES,
                      static_cast<double>(point.latitude) / MICRODEGREES);
}

void dropRepeatedPoints(std::vector<MicroPoint>& points) {
    const auto same = [](const MicroPoint& a, const MicroPoint& b) {
        return a.longitude == b.longitude && a.latitude == b.latitude;
    };
    // std::unique compares neighbours only, so A A B A becomes A B A and a closed loop keeps its
    // last point.
    points.erase(std::unique(points.begin(), points.end(), same), points.end());
}

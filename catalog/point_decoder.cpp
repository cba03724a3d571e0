#include "catalog/point_decoder.h"

#include "catalog/packed_points.h"

std::vector<GeoPoint> decodePoints(const RoadSection& section) {
    std::vector<GeoPoint> points;
    points.reserve(section.pointCount);
    const bool inRange = walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        points.push_back(
            {static_cast<double>(longitude) * 1e-6, static_cast<double>(latitude) * 1e-6});
    });
    if (!inRange)
        return {};
    return points;
}

#include "catalog/point_decoder.h"

std::vector<GeoPoint> decodePoints(const RoadSection& section) {
    const uint64_t n = section.pointCount;
    const uint8_t* plane0 = section.packedPoints;
    const uint8_t* plane1 = plane0 + 2 * n;
    const uint8_t* plane2 = plane1 + 2 * n;
    const uint8_t* plane3 = plane2 + 2 * n;
    auto value = [&](uint64_t m) {
        return static_cast<uint32_t>(plane0[m]) | static_cast<uint32_t>(plane1[m]) << 8 |
               static_cast<uint32_t>(plane2[m]) << 16 | static_cast<uint32_t>(plane3[m]) << 24;
    };

    std::vector<GeoPoint> points;
    points.reserve(n);
    int64_t longitudeSum = 0;
    int64_t latitudeSum = 0;
    for (uint64_t i = 0; i < n; ++i) {
        longitudeSum += zigzagDecode(value(2 * i));
        latitudeSum += zigzagDecode(value(2 * i + 1));
        points.push_back(
            {static_cast<double>(longitudeSum) * 1e-6, static_cast<double>(latitudeSum) * 1e-6});
    }
    return points;
}

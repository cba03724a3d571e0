#pragma once
// The walk over one section's packed points that decoding is built on: the four byte planes,
// the zigzag deltas and the two running sums, in whole microdegrees.
#include <cstdint>

#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"

// The coordinate ranges a point of the catalog lies in. A running sum outside them comes only
// from damaged bytes: such a point must never be measured, drawn or written.
constexpr int64_t MAX_LONGITUDE_MICRODEGREES = 180'000'000;
constexpr int64_t MAX_LATITUDE_MICRODEGREES = 90'000'000;

// Calls visit(longitude, latitude) with the running sums of every point of `section` in stored
// order. Stops at the first point outside longitude -180..180 or latitude -90..90 and answers
// false (that point is not visited); true when every point was in range.
template <typename Visit>
bool walkPackedPoints(const RoadSection& section, Visit&& visit) {
    const uint64_t n = section.pointCount;
    const uint8_t* plane0 = section.packedPoints;
    const uint8_t* plane1 = plane0 + 2 * n;
    const uint8_t* plane2 = plane1 + 2 * n;
    const uint8_t* plane3 = plane2 + 2 * n;
    auto value = [&](uint64_t m) {
        return static_cast<uint32_t>(plane0[m]) | static_cast<uint32_t>(plane1[m]) << 8 |
               static_cast<uint32_t>(plane2[m]) << 16 | static_cast<uint32_t>(plane3[m]) << 24;
    };
    int64_t longitudeSum = 0;
    int64_t latitudeSum = 0;
    for (uint64_t i = 0; i < n; ++i) {
        longitudeSum += zigzagDecode(value(2 * i));
        latitudeSum += zigzagDecode(value(2 * i + 1));
        if (longitudeSum < -MAX_LONGITUDE_MICRODEGREES ||
            longitudeSum > MAX_LONGITUDE_MICRODEGREES || latitudeSum < -MAX_LATITUDE_MICRODEGREES ||
            latitudeSum > MAX_LATITUDE_MICRODEGREES)
            return false;
        visit(longitudeSum, latitudeSum);
    }
    return true;
}

#pragma once
// The walk over one section's packed points that decoding is built on: the four byte planes,
// the zigzag deltas and the two running sums, in whole microdegrees.
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalog/microdegree_range.h"
#include "catalog/road_catalog.h"
#include "catalog/zigzag_coding.h"

#if defined(__SSE2__)
// The zigzag-decoded deltas of points i to i + 3, as zigzagDecode gives them: eight bytes of
// each plane are those points' eight values' bytes, put side by side into the values and
// decoded lane by lane. `first` holds points i and i + 1 (longitude, latitude, longitude,
// latitude), `second` the two after. Gathering the bytes one by one was most of a walk.
inline void decodeFourPointDeltas(const uint8_t* plane0, const uint8_t* plane1,
                                  const uint8_t* plane2, const uint8_t* plane3, uint64_t i,
                                  __m128i& first, __m128i& second) {
    const __m128i b0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane0 + 2 * i));
    const __m128i b1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane1 + 2 * i));
    const __m128i b2 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane2 + 2 * i));
    const __m128i b3 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane3 + 2 * i));
    const __m128i low = _mm_unpacklo_epi8(b0, b1);   // the two low bytes of each value
    const __m128i high = _mm_unpacklo_epi8(b2, b3);  // the two high bytes
    const __m128i one = _mm_set1_epi32(1);
    auto zigzag = [&](__m128i u) {
        return _mm_xor_si128(_mm_srli_epi32(u, 1),
                             _mm_sub_epi32(_mm_setzero_si128(), _mm_and_si128(u, one)));
    };
    first = zigzag(_mm_unpacklo_epi16(low, high));
    second = zigzag(_mm_unpackhi_epi16(low, high));
}
#endif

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
    // One point from its two decoded deltas; false when it leaves the range.
    auto step = [&](int64_t longitudeDelta, int64_t latitudeDelta) {
        longitudeSum += longitudeDelta;
        latitudeSum += latitudeDelta;
        if (longitudeSum < -MAX_LONGITUDE_MICRODEGREES ||
            longitudeSum > MAX_LONGITUDE_MICRODEGREES || latitudeSum < -MAX_LATITUDE_MICRODEGREES ||
            latitudeSum > MAX_LATITUDE_MICRODEGREES)
            return false;
        visit(longitudeSum, latitudeSum);
        return true;
    };
    uint64_t i = 0;
#if defined(__SSE2__)
    // Four points at a time (decodeFourPointDeltas), then visited one by one.
    for (; i + 4 <= n; i += 4) {
        __m128i first, second;
        decodeFourPointDeltas(plane0, plane1, plane2, plane3, i, first, second);
        int32_t deltas[8];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(deltas), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(deltas + 4), second);
        for (int k = 0; k < 4; ++k)
            if (!step(deltas[2 * k], deltas[2 * k + 1]))
                return false;
    }
#endif
    for (; i < n; ++i)
        if (!step(zigzagDecode(value(2 * i)), zigzagDecode(value(2 * i + 1))))
            return false;
    return true;
}

#pragma once
// A section's stored points written out whole as their running sums, the values
// walkPackedPoints visits, for a reader that wants them all in an array: the sums are taken
// four points at a time in vector registers, where walkPackedPoints visits them one by one.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "catalog/packed_points.h"

// Writes the running sums of every point of `section` in stored order to `out` (pointCount
// points; Point is a longitude and a latitude in int32 microdegrees, in that order, eight
// bytes), and calls found(i) for each point i, in order, that is `wanted`. False when a
// point lies outside longitude -180..180 or latitude -90..90, as walkPackedPoints answers;
// what `out` holds and what was found then are of no use.
template <typename Point, typename Found>
bool storePackedPointSums(const RoadSection& section, Point* out, Point wanted, Found&& found) {
    static_assert(sizeof(Point) == 2 * sizeof(int32_t));
    const uint64_t n = section.pointCount;
    const uint8_t* plane0 = section.packedPoints;
    const uint8_t* plane1 = plane0 + 2 * n;
    const uint8_t* plane2 = plane1 + 2 * n;
    const uint8_t* plane3 = plane2 + 2 * n;
    uint64_t i = 0;
    int32_t longitude = 0;
    int32_t latitude = 0;
    int32_t wantedPair[2];
    std::memcpy(wantedPair, &wanted, sizeof wantedPair);
#if defined(__SSE2__)
    // Lanes are longitude, latitude, longitude, latitude: two points a register. The sums are
    // taken modulo 2^32, which is exact while they stay in range: a sum made from one in range
    // and one decoded delta lies within about ±2.3e9, so when it leaves the range its int32
    // value is out of range too, whatever order the deltas were added in. The first sum out
    // of range is then seen as walkPackedPoints sees it; the flag is looked at after the loop,
    // since nothing that follows can clear it.
    const __m128i limit = _mm_setr_epi32(static_cast<int32_t>(MAX_LONGITUDE_MICRODEGREES),
                                         static_cast<int32_t>(MAX_LATITUDE_MICRODEGREES),
                                         static_cast<int32_t>(MAX_LONGITUDE_MICRODEGREES),
                                         static_cast<int32_t>(MAX_LATITUDE_MICRODEGREES));
    const __m128i negativeLimit = _mm_sub_epi32(_mm_setzero_si128(), limit);
    const __m128i wantedTwice =
        _mm_setr_epi32(wantedPair[0], wantedPair[1], wantedPair[0], wantedPair[1]);
    bool outsideSeen = false;
    // Nothing of the vector registers is kept across a call of found(): the blocks' loop
    // starts afresh after each, from the sums stored last, so that what it carries from
    // block to block stays in registers.
    auto lastSums = [&] {
        return i == 0 ? _mm_setzero_si128()
                      : _mm_shuffle_epi32(
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + i - 1)),
                            _MM_SHUFFLE(1, 0, 1, 0));
    };
    for (;;) {
        __m128i carry = lastSums();             // the last sums, in both pairs of lanes
        __m128i outside = _mm_setzero_si128();  // a lane of some sum out of range
        int same = 0;  // a bit for each byte of the block that is the wanted point's, 8 a point
        for (; i + 4 <= n; i += 4) {
            __m128i d0, d1;
            decodeFourPointDeltas(plane0, plane1, plane2, plane3, i, d0, d1);
            const __m128i s0 = _mm_add_epi32(_mm_add_epi32(d0, _mm_slli_si128(d0, 8)), carry);
            const __m128i carry0 = _mm_shuffle_epi32(s0, _MM_SHUFFLE(3, 2, 3, 2));
            const __m128i s1 = _mm_add_epi32(_mm_add_epi32(d1, _mm_slli_si128(d1, 8)), carry0);
            carry = _mm_shuffle_epi32(s1, _MM_SHUFFLE(3, 2, 3, 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s0);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 2), s1);
            outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(s0, limit),
                                                         _mm_cmplt_epi32(s0, negativeLimit)));
            outside = _mm_or_si128(outside, _mm_or_si128(_mm_cmpgt_epi32(s1, limit),
                                                         _mm_cmplt_epi32(s1, negativeLimit)));
            const __m128i same0 = _mm_cmpeq_epi32(s0, wantedTwice);
            const __m128i same1 = _mm_cmpeq_epi32(s1, wantedTwice);
            if (_mm_movemask_epi8(_mm_or_si128(same0, same1)) != 0) [[unlikely]] {
                same = _mm_movemask_epi8(same0) | _mm_movemask_epi8(same1) << 16;
                break;
            }
        }
        outsideSeen = outsideSeen || _mm_movemask_epi8(outside) != 0;
        if (same == 0)
            break;
        if (outsideSeen)
            return false;
        for (int k = 0; k < 4; ++k)
            if (((same >> 8 * k) & 0xFF) == 0xFF)
                found(i + k);
        i += 4;
    }
    if (outsideSeen)
        return false;
    const __m128i carry = lastSums();
    longitude = _mm_cvtsi128_si32(carry);
    latitude = _mm_cvtsi128_si32(_mm_shuffle_epi32(carry, _MM_SHUFFLE(1, 1, 1, 1)));
#endif
    // The last points one by one, from the sums so far, as walkPackedPoints takes them.
    auto value = [&](uint64_t m) {
        return static_cast<uint32_t>(plane0[m]) | static_cast<uint32_t>(plane1[m]) << 8 |
               static_cast<uint32_t>(plane2[m]) << 16 | static_cast<uint32_t>(plane3[m]) << 24;
    };
    int64_t longitudeSum = longitude;
    int64_t latitudeSum = latitude;
    for (; i < n; ++i) {
        longitudeSum += zigzagDecode(value(2 * i));
        latitudeSum += zigzagDecode(value(2 * i + 1));
        if (longitudeSum < -MAX_LONGITUDE_MICRODEGREES ||
            longitudeSum > MAX_LONGITUDE_MICRODEGREES || latitudeSum < -MAX_LATITUDE_MICRODEGREES ||
            latitudeSum > MAX_LATITUDE_MICRODEGREES)
            return false;
        const int32_t pair[2] = {static_cast<int32_t>(longitudeSum),
                                 static_cast<int32_t>(latitudeSum)};
        std::memcpy(out + i, pair, sizeof pair);
        if (pair[0] == wantedPair[0] && pair[1] == wantedPair[1])
            found(i);
    }
    return true;
}

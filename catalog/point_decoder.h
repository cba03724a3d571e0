#pragma once
// The packed course of a section: four byte planes of zigzag deltas, summed into microdegrees.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// Unpacks the byte planes and zigzag deltas of one section: every point, or none at all when a
// point lies outside longitude -180..180 or latitude -90..90. Only damaged bytes give such a
// point, and a section holding one is refused where it is used: it has no length and no
// preview, and a save that meets it fails.
std::vector<GeoPoint> decodePoints(const RoadSection& section);

// The same decoding step for one value, shared with the writer's tests and the fuzzer.
inline int64_t zigzagDecode(uint32_t u) {
    return static_cast<int64_t>(static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u))));
}

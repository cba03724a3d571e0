#pragma once
// Zigzag coding of the signed 32-bit deltas the catalog and the outlines store: small numbers
// of either sign become small unsigned ones, so that their high bytes are mostly zero.
#include <cstdint>

inline uint32_t zigzagEncode(int32_t v) {
    return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31);
}

inline int64_t zigzagDecode(uint32_t u) {
    return static_cast<int64_t>(static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u))));
}

// The code of the step between two stored coordinates, taken to 32 bits as the formats keep
// their steps.
inline uint32_t zigzagStep(int64_t from, int64_t to) {
    return zigzagEncode(static_cast<int32_t>(to - from));
}

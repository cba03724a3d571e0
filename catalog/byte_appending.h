#pragma once
// The writers' side of byte_order.h: fields appended to a growing resource, little-endian and
// unaligned, and the unsigned LEB128 varints that hold the outlines' and state lines' steps.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "catalog/byte_order.h"

inline void appendU32(std::vector<uint8_t>& out, uint32_t v) {
    const size_t at = out.size();
    out.resize(at + 4);
    storeU32(out.data() + at, v);
}

// Seven bits a byte, lowest first, the top bit set on every byte but the last: at most five.
inline void appendVarint(std::vector<uint8_t>& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

#pragma once
// A double's bits, for the tests that ask for the same number to the last bit.
#include <cstdint>
#include <cstring>

inline uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

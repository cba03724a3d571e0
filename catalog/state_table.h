#pragma once
#include <array>
#include <cstdint>

// One of the 51 places the catalog covers; the row number is the state index used everywhere.
struct StateInfo {
    int32_t fipsCode;
    const char16_t* postalCode;
    const char16_t* englishName;
};

constexpr int STATE_COUNT = 51;

extern const std::array<StateInfo, STATE_COUNT> StateTable;

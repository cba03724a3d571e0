#pragma once
// The coordinate ranges a point of the catalog, the outlines, the state lines or a recording
// lies in, in whole microdegrees. A point outside them comes only from damaged bytes or a
// broken file: such a point must never be measured, drawn or written.
#include <cstdint>

constexpr int64_t MAX_LONGITUDE_MICRODEGREES = 180'000'000;
constexpr int64_t MAX_LATITUDE_MICRODEGREES = 90'000'000;

inline bool inMicrodegreeRange(int64_t longitude, int64_t latitude) {
    return longitude >= -MAX_LONGITUDE_MICRODEGREES && longitude <= MAX_LONGITUDE_MICRODEGREES &&
           latitude >= -MAX_LATITUDE_MICRODEGREES && latitude <= MAX_LATITUDE_MICRODEGREES;
}

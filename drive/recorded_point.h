#pragma once
// One point of a recorded drive, as the recording reader hands it on: whole microdegrees, as
// the catalog keeps its points, and the time of the fix where the recording has one.
#include <cstdint>
#include <limits>

// A fix without a time.
constexpr int64_t NO_FIX_TIME = std::numeric_limits<int64_t>::min();

struct RecordedPoint {
    int32_t longitudeMicro = 0;
    int32_t latitudeMicro = 0;
    int64_t timeMillis = NO_FIX_TIME;  // milliseconds since 1970-01-01 00:00 UTC
};

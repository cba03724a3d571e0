#pragma once
// A made drive as a logger's GPX 1.1 file, a point a second with its time, as phones write
// them: what the tests and the acceptance driver open as a recording.
#include <cstdint>
#include <string>

#include "tests/support/made_track.h"

// How the logger lays its file out.
struct LoggerLayout {
    bool crlf = false;       // CR LF line ends, as a Windows logger writes them
    bool elevation = false;  // an <ele> in every point beside its time
};

// "2027-01-03T12:00:00Z": the UTC time of a fix, to the second below it.
std::string fixTimeText(int64_t millis);

// "2027-01-03": the UTC date of a fix.
std::string fixDateText(int64_t millis);

// The GPX file of `track`, one track named `name` (written as it stands: no markup undone).
std::string loggerGpx(const MadeTrack& track, const char* name, LoggerLayout layout = {});

#pragma once
// A part of a recorded drive that lies in one state, as a sheet row keeps it: its own points,
// owned by the row and never part of the catalog, and the title the row is shown with.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wide_text.h"

// A recorded point in whole microdegrees, as the catalog keeps its points: the recording is
// read to a millionth of a degree, and the saved track gives the same six decimals back.
struct CoursePoint {
    int32_t longitude;
    int32_t latitude;
};

struct RecordedCourse {
    WideString title;  // "Recorded: Lolo Pass 2015-07-02"
    std::vector<CoursePoint> points;
};

// A title is cut to this many UTF-16 units: it comes from a recording's track or file name,
// which may be of any length, and the saved track's name line must stay within the line
// limit the saved-sheet reader keeps.
constexpr size_t RECORDED_TITLE_MAX = 200;

// The longest mile figure a recorded track's name is allowed for, "%.3f" of the miles: 16
// integer digits, beyond any drive on earth (30 million points of half the earth's
// circumference each make 12), so the reader's line limit never refuses a real one.
constexpr size_t RECORDED_MILES_TEXT_MAX = 20;

// `title` as a row keeps it: each control character a space (a title is one line, and XML
// allows almost none of them) and cut to RECORDED_TITLE_MAX units, never inside a surrogate
// pair.
WideString recordedTitleText(WideView title);

// The great-circle length of the points, in miles: the bits routeLengthMiles gives for the
// same points decoded as the catalog's are (microdegrees times 1e-6), with no copy made.
double recordedLengthMiles(const std::vector<CoursePoint>& points);

// "  miles 120.417": what a recorded part's track name adds to its title, with a full stop in
// every language. A stretch's suffix starts the same but holds two miles and a dash, and a
// section's name ends in its number, so the three never read as one another.
WideString recordedTrackSuffix(double miles);
constexpr WideView RECORDED_SUFFIX_START = u"  miles ";

// Whether every point lies within -180..180 and -90..90 degrees, as a saved track's must.
bool coursePointsInRange(const std::vector<CoursePoint>& points);

#pragma once
// The quick way through a saved track's points: the file's bytes compared where they lie, with
// no line taken out, against the text the writer prints of the points' microdegree counts,
// made from lookup tables. It accepts only lines that are byte for byte what the writer makes
// of the points; at the first line that is not, or that runs past the bytes at hand, it
// stops, and the reader's own line checks take over.
#include <cstddef>
#include <cstdint>
#include <span>

// A stored point as the catalog keeps it: the running sums of its deltas in whole
// microdegrees, within -180..180 and -90..90 degrees.
struct MicrodegreePoint {
    int32_t longitude;
    int32_t latitude;
};

// How many of `points`, from the first, have their point line at the start of `bytes`, one
// after another; `consumed` is set to the bytes those lines take. It stops at a point beyond
// the catalog's range (no stored point is), leaving its line to the line checks.
size_t matchPointLinesInPlace(std::span<const uint8_t> bytes,
                              std::span<const MicrodegreePoint> points, size_t& consumed);

// Whether `line` is, whole, the writer's point line of some stored point; that point then.
bool writtenPointOfLine(std::span<const uint8_t> line, MicrodegreePoint& point);

#pragma once
// The quick way through a saved track's points: the file's bytes read where they lie, with no
// line taken out and no text made of the stored coordinates; the digits in the file are
// compared with the coordinates' microdegree counts. It accepts only lines that are byte for
// byte what the writer makes of the points; at the first line that is not, that runs past the
// bytes at hand, or whose point the writer would print through printf, it stops, and the
// reader's own line checks take over.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/road_catalog.h"

// How many of `points`, from the first, have their point line at the start of `bytes`, one
// after another; `consumed` is set to the bytes those lines take.
size_t matchPointLinesInPlace(std::span<const uint8_t> bytes, std::span<const GeoPoint> points,
                              size_t& consumed);

#pragma once
// The quick way through a saved track's points: the writer's point lines for the stored
// coordinates compared with the file's bytes where they lie, with no line taken out. It
// accepts only lines that are byte for byte what the writer makes; at the first line that
// differs or runs past the bytes at hand it stops, and the reader's own line checks take over.
#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/road_catalog.h"

// How many of `points`, from the first, have their point line at the start of `bytes`, one
// after another; `consumed` is set to the bytes those lines take.
size_t matchPointLinesInPlace(std::span<const uint8_t> bytes, std::span<const GeoPoint> points,
                              size_t& consumed);

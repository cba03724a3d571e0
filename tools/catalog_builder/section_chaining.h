#pragma once
// Joins the loose pieces of one highway route record into the stretches a user would add.
#include <cstddef>
#include <vector>

#include "catalog/container_writer.h"

using PointList = std::vector<MicroPoint>;

// Two piece ends meet when they agree within one step of the route set's precision (1e-5
// degrees) in both coordinates: the set rounds its points to that step, so ends that were one
// point in the source can differ by one unit.
constexpr int64_t END_TOLERANCE_MICRODEGREES = 10;

// A turn sharper than this, from one piece into the next, is the road doubling back (the
// other carriageway, a spur) and not its continuation, so the pieces are not joined there.
constexpr double MAX_JOIN_TURN_DEGREES = 120.0;

struct ChainedSections {
    std::vector<PointList> sections;
    size_t duplicatePieces = 0;  // pieces equal to an earlier one, forwards or backwards
};

// `pieces` each have at least two points and no point repeated right after itself. A piece is
// joined at an end that meets another piece's end; where more than two ends meet, with the one
// that continues straightest. Each section keeps the direction of its first piece in input
// order; pieces are reversed as needed to follow it. The result depends only on the input.
ChainedSections chainPieces(const std::vector<PointList>& pieces);

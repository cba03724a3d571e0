#pragma once
// The pieces of a matched drive read as a route: a road crossed is no stretch, a short piece
// between two stretches of one section joins them, and each stretch names the sections that
// run over its line.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drive/recorded_point.h"
#include "matching/drive_match.h"
#include "matching/road_networks.h"

double pieceMiles(const DrivePiece& piece);

// The miles of recorded points first..last, cleaned as a recorded part is.
double pointsMiles(std::span<const RecordedPoint> points, size_t first, size_t last);

// The pieces read as a route: a stretch that follows its points' line far less than they go
// (a road crossed, not driven) is recorded; a short piece between two stretches of one section
// in one direction joins them; neighbouring recorded parts join. A recorded piece gets its
// points.
std::vector<DrivePiece> tidyPieces(const RoadNetworks& networks,
                                   std::span<const RecordedPoint> points,
                                   std::vector<DrivePiece> pieces);

// The sections that run over the stretch's line for at least a quarter of its length, the
// first kind of road first.
std::vector<uint32_t> alsoSectionsOf(const RoadNetwork& network, const MatchedStretch& s);

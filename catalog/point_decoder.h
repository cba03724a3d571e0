#pragma once
// The packed course of a section: four byte planes of zigzag deltas, summed into microdegrees.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// Unpacks the byte planes and zigzag deltas of one section: every point, or none at all when a
// point lies outside longitude -180..180 or latitude -90..90. Only damaged bytes give such a
// point, and a section holding one is refused where it is used: it has no length and no
// preview, and a save that meets it fails.
std::vector<GeoPoint> decodePoints(const RoadSection& section);

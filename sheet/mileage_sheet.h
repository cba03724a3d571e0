#pragma once
// The mileage sheet: the rows the user has added, each a copy of a catalog section with the
// state it came from and its length.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// One row. A plain value: copying it copies the name; `section.packedPoints` stays a reference
// into the catalog container, valid for the life of the process whatever state is loaded later.
struct SheetEntry {
    RoadSection section;
    int32_t stateIndex = 0;  // row of StateTable the section came from
    double miles = 0.0;      // its length, unrounded
};

using MileageSheet = std::vector<SheetEntry>;

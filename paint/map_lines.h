#pragma once
// The polylines of the state map in the state's plane: one line per road section (in catalog
// order) or per outline ring, with its box, ready to be decimated, picked and looked up.
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/outline_resource.h"
#include "catalog/road_catalog.h"
#include "catalog/state_plane.h"

struct MapLines {
    std::vector<PlanePoint> points;
    std::vector<uint32_t> lineStart;  // line i is points[lineStart[i] .. lineStart[i + 1])
    std::vector<PlaneBox> boxes;      // per line; empty for a line without points
    PlaneBox bounds;                  // of every line
    uint32_t lineCount() const {
        return lineStart.empty() ? 0 : static_cast<uint32_t>(lineStart.size() - 1);
    }
};

// The plane for a state: from its outline when it has one, else from its sections' points.
StatePlane statePlaneFor(const StateOutlines& outlines, const RoadCatalog& catalog);

// One line per section of `catalog`; a section whose points do not decode is a line without
// points, so that line i stays section i.
MapLines sectionLines(const RoadCatalog& catalog, StatePlane plane);

// Points `first` to `last` (inclusive) of line `line`: a stretch of a section.
struct LinePart {
    uint32_t line = 0;
    uint32_t first = 0;
    uint32_t last = 0;
};

// Each part of `lines` as a line of its own, with its box, so that it is decimated and clipped
// as a whole line is; a part past its line's end is left out.
MapLines partLines(const MapLines& lines, std::span<const LinePart> parts);

// One line per ring of `outlines` from `firstRing`, `ringCount` of them (the state's outline is
// rings 0 .. stateRingCount, the counties' the rest).
MapLines ringLines(const StateOutlines& outlines, uint32_t firstRing, uint32_t ringCount,
                   StatePlane plane);

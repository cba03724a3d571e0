#pragma once
// Finding the section under the cursor: grids over the state's plane, built when the state
// loads, list the segments crossing each cell, so that a pick reads only the cells within the
// pick radius of the cursor.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "paint/map_lines.h"
#include "paint/map_view.h"

constexpr uint32_t NO_SECTION = UINT32_MAX;
// Two sections whose distances to the cursor differ by less than this (in pixels) are tied,
// and the one earlier in the result list wins.
constexpr double PICK_TIE_PIXELS = 1.0 / 64.0;

// One grid of the index: the segments of one length class, each listed in the cells it passes
// through.
struct PickGrid {
    int32_t cellWidth = 1;   // microdegrees of longitude; cells are square on the map
    int32_t cellHeight = 1;  // microdegrees of latitude
    int32_t columns = 0;
    int32_t rows = 0;
    std::vector<uint32_t> cellStart;  // per cell, into segments; one more than the cells
    std::vector<uint32_t> segments;   // a segment's first point (into MapLines::points),
                                      // ascending within a cell
};

// Grids of cells PICK_GRID_STEP times larger each: a segment goes into the first grid in whose
// cells it spans at most PICK_GRID_STEP cells, so that a segment tens of kilometres long is not
// listed in hundreds of small cells, and a pick still reads only the cells near the cursor.
constexpr int32_t PICK_GRID_STEP = 4;
constexpr int PICK_GRID_COUNT = 6;

struct SectionPickIndex {
    PlaneBox bounds;              // of every grid
    std::vector<PickGrid> grids;  // finest first; none for a state without points
};

// `sections` from sectionLines(); `squeeze` the state's (cosine of its mid latitude).
SectionPickIndex buildPickIndex(const MapLines& sections, double squeeze);

// The sections a pick may answer, each with its place in the result list.
struct PickSet {
    std::vector<uint32_t> rank;  // per section: its place in the result, NO_SECTION when absent
};
PickSet makePickSet(uint32_t sectionCount, std::span<const uint32_t> resultOrder);

struct PickHit {
    uint32_t section = NO_SECTION;
    double distancePixels = 0.0;
};

// The section of `set` nearest to `cursor` within `radiusPixels` at `view` (the distance to
// its nearest segment, on the screen); of sections tied with the nearest (within
// PICK_TIE_PIXELS of it) the one earlier in the result wins, at its nearest distance.
// NO_SECTION when none is that near or the set is empty.
PickHit pickSection(const SectionPickIndex& index, const MapLines& sections, const PickSet& set,
                    const MapView& view, ScreenPoint cursor, double radiusPixels);

// The same answer, bit for bit, without an index: every line of the set whose box reaches the
// radius is measured segment by segment. For the time before the index is built.
PickHit pickSectionByScan(const MapLines& sections, const PickSet& set, const MapView& view,
                          ScreenPoint cursor, double radiusPixels);

// The point of a line (a section's points in stored order) nearest to `cursor`, by its place
// in that order, when the cursor lies within `radiusPixels` of one of the line's steps at
// `view`; none for a cursor farther from it, or a line without points. Where the stretch of a
// section is clicked out on the map.
std::optional<uint32_t> pickLinePoint(std::span<const PlanePoint> line, const MapView& view,
                                      ScreenPoint cursor, double radiusPixels);

// What a click at `cursor` lands on: a point of the candidate's line (`candidate`, empty for
// no candidate) when pickLinePoint finds one, since the candidate keeps a click on its line
// though another section lies nearer; else the section of `set` under the click (pickSection
// through `index`, or by the scan while there is none yet).
struct ClickHit {
    std::optional<uint32_t> candidatePoint;
    uint32_t section = NO_SECTION;
};
ClickHit pickClick(const SectionPickIndex* index, const MapLines& sections, const PickSet& set,
                   std::span<const PlanePoint> candidate, const MapView& view, ScreenPoint cursor,
                   double radiusPixels);

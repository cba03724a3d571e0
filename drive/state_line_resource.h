#pragma once
// The state-line resource: the outlines of the 51 states as closed rings of whole microdegrees,
// with a grid index over them for finding a point's state and the lines a step crosses. Made at
// build time by tools/state_outline_builder through drive/state_line_writer.h; the reader
// checks every count, offset and coordinate against the bytes that remain.
//
// Layout, little-endian throughout:
//   header   u32 magic "GSL1", u32 state count (51), u32 cell size (microdegrees), i32 grid
//            west and i32 grid south (plane microdegrees, drive/plane_predicates.h), u32 columns,
//            u32 rows, u32 ring count, u32 point count, u32 mixed cell count, u32 edge count
//   states   51 x { u32 state FIPS code, u32 ring count }, in state-table order
//   rings    per ring u32 point count (4..), the first point as two i32 (longitude, latitude),
//            then per further point two zigzag LEB128 varints of the steps; closed
//   cells    runs of { varint length (1..), u8 code } covering columns x rows cells row by row
//            from the south-west; a code is a state's row (0..50), CELL_OUTSIDE or CELL_MIXED
//   mixed    per CELL_MIXED cell in cell order: varint reference offsets east and north of the
//            cell's corner (1..cell size - 1), u8 the reference point's state or CELL_OUTSIDE,
//            varint edge count (1..), varint first edge, varint increases (1..); an edge is
//            named by the index of its first point among all points, and is not a ring's last
// A cell of one code has no outline in it, closed edges included: all of it is that state's,
// or outside. A mixed cell lists every edge that touches it, and the state of a reference
// point on no line, from which a point's state follows by counting crossings.
#include <cstdint>
#include <span>
#include <vector>

#include "drive/plane_predicates.h"
#include "text/text_catalogue.h"

constexpr uint32_t STATE_LINES_MAGIC = 0x314C5347;  // "GSL1" read as a little-endian word
constexpr uint32_t STATE_LINES_STATE_COUNT = 51;
constexpr uint64_t STATE_LINES_HEADER_SIZE = 44;
constexpr uint8_t CELL_OUTSIDE = 51;
constexpr uint8_t CELL_MIXED = 52;
// A tenth of a degree: about 11 km by 8 km over the lower 48.
constexpr int32_t STATE_LINES_CELL_SIZE = 100'000;
// Bounds far beyond the real resource (about 1,300 x 550 cells); past them it is damaged.
constexpr int32_t STATE_LINES_MIN_CELL_SIZE = 1'000;
constexpr int32_t STATE_LINES_MAX_CELL_SIZE = 10'000'000;
constexpr uint64_t STATE_LINES_MAX_CELLS = uint64_t{1} << 22;
// The real resource has a cell for every two or three of its bytes; a grid of far more cells
// than bytes is damage, refused before its cells are made.
constexpr uint64_t STATE_LINES_CELLS_PER_BYTE = 16;
constexpr int64_t STATE_LINES_PLANE_X_LIMIT = 400'000'000;
constexpr int64_t STATE_LINES_PLANE_Y_LIMIT = 100'000'000;
constexpr uint32_t STATE_LINES_MIN_RING_POINTS = 4;

// A mixed cell: its edges are edges[firstEdge .. firstEdge + edgeCount) of StateLines.
struct MixedCell {
    uint32_t firstEdge = 0;
    uint32_t edgeCount = 0;
    StateLinePoint reference;
    uint8_t referenceState = CELL_OUTSIDE;
};

// In StateLines::cells: a state's row, CELL_OUTSIDE, or MIXED_CELL_FLAG | index into `mixed`.
constexpr uint32_t MIXED_CELL_FLAG = 0x80000000u;
// In StateLines::edgeState: the point ends its ring and starts no edge.
constexpr uint8_t NO_EDGE = 0xFF;

// The grid: columns x rows square cells from the south-west corner (west, south) on the plane.
struct CellGrid {
    int32_t cellSize = STATE_LINES_CELL_SIZE;
    int32_t west = 0;
    int32_t south = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
};

// The resource as read: every ring's points on the plane, one after another.
struct StateLines {
    CellGrid grid;
    std::vector<StateLinePoint> points;
    std::vector<uint8_t> edgeState;  // per point: the state of the edge to the next, or NO_EDGE
    std::vector<uint32_t> cells;     // row by row from the south-west
    std::vector<MixedCell> mixed;
    std::vector<uint32_t> edges;
    std::vector<uint32_t> stateRingCounts;  // per state, as stored (for the builder's summary)
};

// Why a resource was refused.
enum class StateLinesFault : int32_t {
    None = 0,
    Missing,        // no resource at all (empty span)
    BadHeader,      // too short, wrong magic or state count, a grid past its bounds
    BadState,       // a FIPS code not of the state table's row, ring counts that do not add up
    BadRing,        // a ring too short, cut off, an overlong varint, or not closed
    BadCoordinate,  // a point outside longitude -180..180 or latitude -90..90
    BadCells,       // runs that do not cover the grid exactly, an unknown code
    BadMixedCell,   // a reference outside its cell, an edge that is none, counts that differ
    TrailingBytes,  // more bytes than the records
};

struct StateLinesReadResult {
    StateLinesFault fault = StateLinesFault::None;
    uint64_t offset = 0;  // from the start of the resource, where the fault was found
    bool ok() const { return fault == StateLinesFault::None; }
};

// Reads the whole resource into `lines` (replacing what it held); after a fault it is empty.
StateLinesReadResult readStateLines(std::span<const uint8_t> resource, StateLines& lines);

// What the user reads about a refused resource, as a row of the text catalogue; the caller adds
// the offset ("The state lines have a damaged grid (at byte 1234)").
TextId stateLinesFaultText(StateLinesFault fault);

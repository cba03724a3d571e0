/*
 * Builds a grid index over the states' rings and writes both as one byte sequence. The rings are
 * checked and laid end to end on the plane, a grid is put around them, and each edge is listed in
 * the cells it touches. Cells without edges take their code from a sweep along the row, the others
 * get a reference point of known state. An edge is known by the index of its first point, so rings
 * must be flattened and written in the same order.
 */
#include "drive/state_line_writer.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "catalog/byte_appending.h"
#include "catalog/microdegree_range.h"
#include "catalog/zigzag_coding.h"
#include "catalog/state_table.h"
#include "drive/state_line_grid.h"

namespace {

// All rings on the plane, one after another, as the reader will hold them.
struct Outlines {
    std::vector<StateLinePoint> points;
    std::vector<uint8_t> edgeState;
};

Outlines planeOutlines(const std::vector<StateRings>& states) {
    Outlines o;
    for (size_t s = 0; s < states.size(); ++s) {
        for (size_t r = 0; r < states[s].rings.size(); ++r) {
            const std::vector<RingPoint>& ring = states[s].rings[r];
            const std::string where =
                "state row " + std::to_string(s) + ", ring " + std::to_string(r);
            // Tested before the closing rule, as front() and back() of an empty ring are
            // undefined.
            if (ring.size() < STATE_LINES_MIN_RING_POINTS)
                throw StateLinesWriteError(where + ": fewer than four points");
            if (ring.front().longitude != ring.back().longitude ||
                ring.front().latitude != ring.back().latitude)
                throw StateLinesWriteError(where + ": not closed");
            for (size_t i = 0; i < ring.size(); ++i) {
                const RingPoint& p = ring[i];
                if (!inMicrodegreeRange(p.longitude, p.latitude))
                    throw StateLinesWriteError(where + ": point " + std::to_string(i) +
                                               " is off the globe");
                o.points.push_back({planeX(p.longitude), p.latitude});
                o.edgeState.push_back(i + 1 < ring.size() ? static_cast<uint8_t>(s) : NO_EDGE);
            }
        }
    }
    return o;
}

// The outlines' bounds and a cell beyond them on every side.
CellGrid gridAround(const std::vector<StateLinePoint>& points, int32_t cellSize) {
    // Without outlines there are no bounds to take; a single cell keeps the grid valid, and it
    // ends up coded as outside.
    if (points.empty())
        return {cellSize, 0, 0, 1, 1};
    int64_t minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (const StateLinePoint& p : points) {
        minX = std::min<int64_t>(minX, p.x);
        maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y);
        maxY = std::max<int64_t>(maxY, p.y);
    }
    // With cells of 100,000, x from -250,000 to 120,000 falls in columns -3 to 1, so the grid
    // starts at -4 and has 1 + 2 - (-4) = 7 columns. The spare cells take in the microdegree by
    // which forEachCellOnStep errs wide, so its clipping loses no cell that an edge touches.
    const int64_t firstColumn = floorDivide(minX, cellSize) - 1;
    const int64_t firstRow = floorDivide(minY, cellSize) - 1;
    const int64_t columns = floorDivide(maxX, cellSize) + 2 - firstColumn;
    const int64_t rows = floorDivide(maxY, cellSize) + 2 - firstRow;
    if (static_cast<uint64_t>(columns * rows) > STATE_LINES_MAX_CELLS)
        throw StateLinesWriteError("the outlines span more than " +
                                   std::to_string(STATE_LINES_MAX_CELLS) + " cells");
    return {cellSize, static_cast<int32_t>(firstColumn * cellSize),
            static_cast<int32_t>(firstRow * cellSize), static_cast<uint32_t>(columns),
            static_cast<uint32_t>(rows)};
}

// Turns a mask with one bit per state row into a cell code: bits 2 and 4 give row 2. Zero needs
// its own case, as countr_zero would give 64.
uint8_t codeOfMask(uint64_t mask) {
    // Outlines that overlap (a sliver where two states' data disagree) give the lower row.
    return mask == 0 ? CELL_OUTSIDE : static_cast<uint8_t>(std::countr_zero(mask));
}

struct Reference {
    uint32_t dx = 0, dy = 0;
    uint8_t state = CELL_OUTSIDE;
};

// A point inside the cell on no line of its edges and inside at most one state, with that
// state, by a ray due east over the edges of its row.
Reference referenceOf(const CellGrid& grid, const Outlines& o, uint64_t cell,
                      const std::vector<uint32_t>& cellEdges,
                      const std::vector<uint32_t>& rowEdges) {
    const int64_t size = grid.cellSize;
    const int64_t x0 = grid.west + int64_t(cell % grid.columns) * size;
    const int64_t y0 = grid.south + int64_t(cell / grid.columns) * size;
    uint64_t overlap = 0;
    for (int64_t k = 0; k < 4096; ++k) {
        // Candidates start next to the centre and scatter from there, all within 1..size - 1. In a
        // cell of 100,000 the first is (50,001, 50,001) and the second (57,920, 54,731).
        const auto dx = static_cast<uint32_t>(1 + (size / 2 + k * 7919) % (size - 1));
        const auto dy = static_cast<uint32_t>(1 + (size / 2 + k * 104729) % (size - 1));
        const StateLinePoint r{static_cast<int32_t>(x0 + dx), static_cast<int32_t>(y0 + dy)};
        // Rejects a point anywhere on the endless line through an edge, beyond the edge's ends
        // too. An edge of no length is left out: its cross product is zero for every point and
        // would rule out all candidates.
        const bool onALine = std::any_of(cellEdges.begin(), cellEdges.end(), [&](uint32_t e) {
            const StateLinePoint a = o.points[e], b = o.points[e + 1];
            return !(a == b) && crossProduct(int64_t{b.x} - a.x, int64_t{b.y} - a.y,
                                             int64_t{r.x} - a.x, int64_t{r.y} - a.y) == 0;
        });
        if (onALine)
            continue;
        // Each crossing flips the bit of its edge's state, so a bit left set means an odd number
        // of crossings: inside. The ray runs on past the cell, so the edges of the whole row are
        // needed, not just the cell's own.
        uint64_t mask = 0;
        for (uint32_t e : rowEdges)
            if (eastRayCrossesEdge(r, o.points[e], o.points[e + 1]))
                mask ^= uint64_t{1} << o.edgeState[e];
        // The record has room for one state. Where two overlap, another candidate may still lie
        // outside the overlap; the mask is kept for the message in case none does.
        if (std::popcount(mask) <= 1)
            return {dx, dy, codeOfMask(mask)};
        overlap = mask;
    }
    if (overlap == 0)
        throw StateLinesWriteError("no reference point off every line in the cell at (" +
                                   std::to_string(x0) + ", " + std::to_string(y0) +
                                   ") microdegrees");
    // Clearing the lowest bit leaves the second state: rows 2 and 4 make 10100 in binary, then
    // 10000.
    const uint64_t second = overlap & (overlap - 1);
    throw StateLinesWriteError(
        "the outlines of state rows " + std::to_string(std::countr_zero(overlap)) + " and " +
        std::to_string(std::countr_zero(second)) + " overlap in the cell at (" +
        std::to_string(x0) + ", " + std::to_string(y0) + ") microdegrees");
}

}  // namespace

std::vector<uint8_t> writeStateLines(const std::vector<StateRings>& states, int32_t cellSize) {
    if (states.size() != STATE_LINES_STATE_COUNT)
        throw StateLinesWriteError("not one entry per state");
    if (cellSize < STATE_LINES_MIN_CELL_SIZE || cellSize > STATE_LINES_MAX_CELL_SIZE)
        throw StateLinesWriteError("cell size out of bounds");
    const Outlines o = planeOutlines(states);
    const CellGrid grid = gridAround(o.points, cellSize);
    const uint64_t cellCount = uint64_t{grid.columns} * grid.rows;

    // (cell, edge) for every cell an edge touches, grouped by cell in edge order.
    std::vector<std::pair<uint32_t, uint32_t>> touches;
    for (uint32_t e = 0; e + 1 < o.points.size(); ++e) {
        if (o.edgeState[e] == NO_EDGE)
            continue;
        forEachCellOnStep(grid, o.points[e], o.points[e + 1], [&](uint64_t cell) {
            touches.emplace_back(static_cast<uint32_t>(cell), e);
        });
    }
    // The output depends on this order: mixed records follow the cells, and the edges within a
    // record rise.
    std::sort(touches.begin(), touches.end());
    touches.erase(std::unique(touches.begin(), touches.end()), touches.end());

    std::vector<std::vector<uint32_t>> rowEdges(grid.rows);
    for (const auto& [cell, e] : touches) rowEdges[cell / grid.columns].push_back(e);
    // An edge that touches several cells of a row was added once for each. The repeats must go, or
    // one crossing would flip its state's bit more than once and could cancel itself.
    for (std::vector<uint32_t>& edges : rowEdges) {
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    }

    // Each cell's code; a cell without edges takes the state of its centre, by a sweep of its
    // row's crossings of the centre line from the east.
    std::vector<uint8_t> codes(cellCount, CELL_MIXED);
    std::vector<bool> hasEdges(cellCount, false);
    for (const auto& touch : touches) hasEdges[touch.first] = true;
    for (uint32_t row = 0; row < grid.rows; ++row) {
        const int64_t yc = grid.south + int64_t{row} * cellSize + cellSize / 2;
        std::vector<std::pair<double, uint8_t>> crossings;
        for (uint32_t e : rowEdges[row]) {
            const StateLinePoint a = o.points[e], b = o.points[e + 1];
            // An end exactly on the centre line counts as below it. An outline that passes through
            // such a point is therefore crossed once, not twice, and a level edge is skipped,
            // which keeps the divisor below from being zero.
            if ((a.y > yc) == (b.y > yc))
                continue;
            const double x = a.x + double(yc - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            crossings.emplace_back(x, o.edgeState[e]);
        }
        std::sort(crossings.begin(), crossings.end());
        uint64_t mask = 0;
        size_t k = crossings.size();
        // Going west, each crossing is taken up once, when the centre has passed it, so the mask
        // holds the parity of the crossings east of the centre. Mixed cells take part in the sweep
        // but keep their code.
        for (int64_t column = int64_t{grid.columns} - 1; column >= 0; --column) {
            const double xc = double(grid.west + column * cellSize + cellSize / 2);
            for (; k > 0 && crossings[k - 1].first > xc; --k)
                mask ^= uint64_t{1} << crossings[k - 1].second;
            const uint64_t cell = uint64_t{row} * grid.columns + uint64_t(column);
            // No line touches such a cell, so the state at its centre holds for all of it.
            if (!hasEdges[cell])
                codes[cell] = codeOfMask(mask);
        }
    }

    std::vector<uint8_t> out;
    appendU32(out, STATE_LINES_MAGIC);
    appendU32(out, STATE_LINES_STATE_COUNT);
    appendU32(out, static_cast<uint32_t>(grid.cellSize));
    appendU32(out, static_cast<uint32_t>(grid.west));
    appendU32(out, static_cast<uint32_t>(grid.south));
    appendU32(out, grid.columns);
    appendU32(out, grid.rows);
    uint32_t ringCount = 0;
    for (const StateRings& s : states) ringCount += static_cast<uint32_t>(s.rings.size());
    appendU32(out, ringCount);
    appendU32(out, static_cast<uint32_t>(o.points.size()));
    const auto mixedCount =
        static_cast<uint32_t>(std::count(hasEdges.begin(), hasEdges.end(), true));
    appendU32(out, mixedCount);
    // Counts listings, not distinct edges: an edge listed in three cells counts three times.
    appendU32(out, static_cast<uint32_t>(touches.size()));

    for (size_t s = 0; s < states.size(); ++s) {
        appendU32(out, static_cast<uint32_t>(StateTable[s].fipsCode));
        appendU32(out, static_cast<uint32_t>(states[s].rings.size()));
    }
    // Same order as in planeOutlines, which the edge numbers depend on. Longitudes go out as
    // given, not as plane x, since the reader applies planeX itself. A step from -100,000,000 to
    // -99,999,990 is +10, zigzag 20.
    for (const StateRings& s : states) {
        for (const std::vector<RingPoint>& ring : s.rings) {
            appendU32(out, static_cast<uint32_t>(ring.size()));
            appendU32(out, static_cast<uint32_t>(ring[0].longitude));
            appendU32(out, static_cast<uint32_t>(ring[0].latitude));
            for (size_t i = 1; i < ring.size(); ++i) {
                appendVarint(out, zigzagStep(ring[i - 1].longitude, ring[i].longitude));
                appendVarint(out, zigzagStep(ring[i - 1].latitude, ring[i].latitude));
            }
        }
    }
    // Runs may go on from one row into the next. Codes 51, 51, 51, 4 become (3, 51) and (1, 4).
    for (uint64_t c = 0; c < cellCount;) {
        uint64_t run = 1;
        while (c + run < cellCount && codes[c + run] == codes[c] && run < UINT32_MAX) ++run;
        appendVarint(out, static_cast<uint32_t>(run));
        out.push_back(codes[c]);
        c += run;
    }
    std::vector<uint32_t> cellEdges;
    // No increment here: the inner loop moves t past all pairs of the current cell.
    for (size_t t = 0; t < touches.size();) {
        const uint32_t cell = touches[t].first;
        cellEdges.clear();
        for (; t < touches.size() && touches[t].first == cell; ++t)
            cellEdges.push_back(touches[t].second);
        const Reference r = referenceOf(grid, o, cell, cellEdges, rowEdges[cell / grid.columns]);
        appendVarint(out, r.dx);
        appendVarint(out, r.dy);
        out.push_back(r.state);
        appendVarint(out, static_cast<uint32_t>(cellEdges.size()));
        // Edges 7, 9, 14 are written as 7, 2, 5. Sorted and without repeats, they give increases
        // of at least one; the reader refuses zero.
        for (size_t i = 0; i < cellEdges.size(); ++i)
            appendVarint(out, i == 0 ? cellEdges[0] : cellEdges[i] - cellEdges[i - 1]);
    }
    // The same ratio that readHeader checks. Small outlines far apart make long runs of equal
    // codes, and so many cells for few bytes.
    if (cellCount > STATE_LINES_CELLS_PER_BYTE * out.size())
        throw StateLinesWriteError("the outlines lie too far apart for their grid of " +
                                   std::to_string(cellCount) + " cells");
    return out;
}

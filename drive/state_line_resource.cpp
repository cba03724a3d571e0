/*
 * Turns the bytes of a state-line resource into a StateLines in five passes over one cursor. Each
 * pass leans on those before it: the header's counts bound the allocations, the ring counts tell
 * which state a ring belongs to, the points and edge states let a mixed cell's edges be checked,
 * and the flags set in the cells tell which of them have a record. The passes must therefore run
 * in this order, and the first to fail ends the read with an empty result.
 */
#include "drive/state_line_resource.h"

#include "catalog/byte_cursor.h"
#include "catalog/byte_order.h"
#include "catalog/microdegree_range.h"
#include "catalog/zigzag_coding.h"
#include "catalog/state_table.h"

namespace {

// A cursor over the resource.
using Reader = ByteCursor<StateLinesReadResult>;

struct Header {
    uint32_t cellSize, columns, rows, ringCount, pointCount, mixedCount, edgeCount;
    int32_t west, south;
};

bool readHeader(Reader& in, Header& h) {
    uint32_t magic = 0, states = 0, west = 0, south = 0;
    if (!in.u32(magic, StateLinesFault::BadHeader) || magic != STATE_LINES_MAGIC ||
        !in.u32(states, StateLinesFault::BadHeader) || states != STATE_LINES_STATE_COUNT)
        return in.fail(StateLinesFault::BadHeader);
    if (!in.u32(h.cellSize, StateLinesFault::BadHeader) ||
        !in.u32(west, StateLinesFault::BadHeader) || !in.u32(south, StateLinesFault::BadHeader) ||
        !in.u32(h.columns, StateLinesFault::BadHeader) ||
        !in.u32(h.rows, StateLinesFault::BadHeader) ||
        !in.u32(h.ringCount, StateLinesFault::BadHeader) ||
        !in.u32(h.pointCount, StateLinesFault::BadHeader) ||
        !in.u32(h.mixedCount, StateLinesFault::BadHeader) ||
        !in.u32(h.edgeCount, StateLinesFault::BadHeader))
        return false;
    // Both travel as unsigned words and get their sign back here: 4,169,967,296 becomes
    // -125,000,000.
    h.west = static_cast<int32_t>(west);
    h.south = static_cast<int32_t>(south);
    // The grid is checked before its extent is worked out, so that no product can overflow.
    const uint64_t cells = uint64_t{h.columns} * h.rows;
    // Zero columns or rows show up as zero cells. The ratio to the resource's size limits what a
    // short run can later expand to: 1,000 bytes may claim at most 16,000 cells.
    if (h.cellSize < uint32_t{STATE_LINES_MIN_CELL_SIZE} ||
        h.cellSize > uint32_t{STATE_LINES_MAX_CELL_SIZE} || cells == 0 ||
        cells > STATE_LINES_MAX_CELLS || cells > STATE_LINES_CELLS_PER_BYTE * in.end)
        return in.fail(StateLinesFault::BadHeader);
    const int64_t east = int64_t{h.west} + int64_t{h.columns} * h.cellSize;
    const int64_t north = int64_t{h.south} + int64_t{h.rows} * h.cellSize;
    // With the far sides held to the plane's limits too, positions inside the grid fit 32 bits,
    // which readMixedCells relies on when it narrows a reference point.
    if (h.west < -STATE_LINES_PLANE_X_LIMIT || east > STATE_LINES_PLANE_X_LIMIT ||
        h.south < -STATE_LINES_PLANE_Y_LIMIT || north > STATE_LINES_PLANE_Y_LIMIT)
        return in.fail(StateLinesFault::BadHeader);
    // Each ring takes at least 18 bytes, each point after a ring's first two, each mixed cell
    // four and each of its edges one: counts past what remains are damage, not allocations.
    const uint64_t left = in.remaining();
    // The 18 bytes are a count (4), a first point (8) and three more points of two one-byte
    // varints (6); a ring of n points takes at least 2n + 10. This keeps the later reserves in
    // proportion to the resource.
    if (uint64_t{h.ringCount} * 18 > left || uint64_t{h.pointCount} * 2 > left ||
        uint64_t{h.mixedCount} * 4 > left || h.edgeCount > left || h.mixedCount > cells)
        return in.fail(StateLinesFault::BadHeader);
    return true;
}

bool readStates(Reader& in, const Header& h, StateLines& lines) {
    uint64_t rings = 0;
    lines.stateRingCounts.resize(STATE_LINES_STATE_COUNT);
    for (uint32_t s = 0; s < STATE_LINES_STATE_COUNT; ++s) {
        uint32_t fips = 0, count = 0;
        if (!in.u32(fips, StateLinesFault::BadState) || !in.u32(count, StateLinesFault::BadState))
            return false;
        // The row s serves as the state's number in edges and cells, so the stored order has to be
        // the table's.
        if (fips != static_cast<uint32_t>(StateTable[s].fipsCode))
            return in.fail(StateLinesFault::BadState);
        rings += count;
        lines.stateRingCounts[s] = count;
    }
    // readRings relies on this equality: it moves on to the next state with no bound of its own.
    if (rings != h.ringCount)
        return in.fail(StateLinesFault::BadState);
    return true;
}

bool readRings(Reader& in, const Header& h, StateLines& lines) {
    lines.points.reserve(h.pointCount);
    lines.edgeState.reserve(h.pointCount);
    // Rings name no state; they are dealt out by the counts, and states without rings are passed
    // over. Counts of 2, 0, 1 give the first two rings to row 0 and the third to row 2.
    uint32_t state = 0, ringsLeftOfState = lines.stateRingCounts[0];
    for (uint32_t r = 0; r < h.ringCount; ++r) {
        while (ringsLeftOfState == 0) ringsLeftOfState = lines.stateRingCounts[++state];
        --ringsLeftOfState;
        uint32_t count = 0;
        if (!in.u32(count, StateLinesFault::BadRing))
            return false;
        if (count < STATE_LINES_MIN_RING_POINTS || 8 + 2 * (uint64_t{count} - 1) > in.remaining() ||
            lines.points.size() + uint64_t{count} > h.pointCount)
            return in.fail(StateLinesFault::BadRing);
        uint32_t first[2];
        if (!in.u32(first[0], StateLinesFault::BadRing) ||
            !in.u32(first[1], StateLinesFault::BadRing))
            return false;
        // Summed in 64 bits, since a damaged step can be as large as 32 bits allow; each sum is
        // checked before it is narrowed or added to again.
        int64_t longitude = static_cast<int32_t>(first[0]);
        int64_t latitude = static_cast<int32_t>(first[1]);
        for (uint32_t i = 0; i < count; ++i) {
            if (i > 0) {
                uint32_t dx = 0, dy = 0;
                if (!in.varint(dx, StateLinesFault::BadRing) ||
                    !in.varint(dy, StateLinesFault::BadRing))
                    return false;
                longitude += zigzagDecode(dx);
                latitude += zigzagDecode(dy);
            }
            if (!inMicrodegreeRange(longitude, latitude))
                return in.fail(StateLinesFault::BadCoordinate);
            const auto lon = static_cast<int32_t>(longitude), lat = static_cast<int32_t>(latitude);
            lines.points.push_back({planeX(lon), lat});
            // The closing point starts no edge, so wherever an edge state is set, the next point
            // belongs to the same ring. Four points give three edges.
            lines.edgeState.push_back(i + 1 < count ? static_cast<uint8_t>(state) : NO_EDGE);
        }
        if (static_cast<int32_t>(first[0]) != longitude ||
            static_cast<int32_t>(first[1]) != latitude)
            return in.fail(StateLinesFault::BadRing);
    }
    // The check in the loop stops only a surplus; fewer points than the header claims are caught
    // here.
    if (lines.points.size() != h.pointCount)
        return in.fail(StateLinesFault::BadRing);
    return true;
}

bool readCells(Reader& in, const Header& h, StateLines& lines) {
    const uint64_t total = uint64_t{h.columns} * h.rows;
    lines.cells.reserve(total);
    uint32_t mixed = 0;
    while (lines.cells.size() < total) {
        uint32_t length = 0, code = 0;
        if (!in.varint(length, StateLinesFault::BadCells) ||
            !in.u8(code, StateLinesFault::BadCells))
            return false;
        // A run of zero would make no headway, and one longer than the cells left would overrun
        // the grid.
        if (length == 0 || length > total - lines.cells.size() || code > CELL_MIXED)
            return in.fail(StateLinesFault::BadCells);
        if (code != CELL_MIXED) {
            lines.cells.insert(lines.cells.end(), length, code);
            continue;
        }
        if (uint64_t{mixed} + length > h.mixedCount)
            return in.fail(StateLinesFault::BadCells);
        // Numbers stay below the mixed count, which is at most the 4,194,304 cells allowed, so
        // they cannot reach the flag bit. The third mixed cell gets 0x80000002.
        for (uint32_t i = 0; i < length; ++i) lines.cells.push_back(MIXED_CELL_FLAG | mixed++);
    }
    if (mixed != h.mixedCount)
        return in.fail(StateLinesFault::BadCells);
    return true;
}

// Reads one record for every flagged cell. It takes the cells in the order in which readCells
// numbered them, so a record's place in `mixed` is the number its cell already holds.
bool readMixedCells(Reader& in, const Header& h, StateLines& lines) {
    lines.mixed.reserve(h.mixedCount);
    lines.edges.reserve(h.edgeCount);
    const uint64_t total = lines.cells.size();
    for (uint64_t c = 0; c < total; ++c) {
        if ((lines.cells[c] & MIXED_CELL_FLAG) == 0)
            continue;
        uint32_t dx = 0, dy = 0, state = 0, count = 0;
        if (!in.varint(dx, StateLinesFault::BadMixedCell) ||
            !in.varint(dy, StateLinesFault::BadMixedCell) ||
            !in.u8(state, StateLinesFault::BadMixedCell) ||
            !in.varint(count, StateLinesFault::BadMixedCell))
            return false;
        // Offsets of zero and of the full cell size are both refused, which keeps the reference
        // off the cell's border.
        if (dx == 0 || dx >= h.cellSize || dy == 0 || dy >= h.cellSize ||
            (state >= STATE_LINES_STATE_COUNT && state != CELL_OUTSIDE) || count == 0 ||
            count > in.remaining() || lines.edges.size() + uint64_t{count} > h.edgeCount)
            return in.fail(StateLinesFault::BadMixedCell);
        const uint64_t column = c % h.columns, row = c / h.columns;
        MixedCell cell;
        cell.firstEdge = static_cast<uint32_t>(lines.edges.size());
        cell.edgeCount = count;
        cell.reference = {static_cast<int32_t>(h.west + int64_t(column) * h.cellSize + dx),
                          static_cast<int32_t>(h.south + int64_t(row) * h.cellSize + dy)};
        cell.referenceState = static_cast<uint8_t>(state);
        uint64_t edge = 0;
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t step = 0;
            if (!in.varint(step, StateLinesFault::BadMixedCell))
                return false;
            // A repeated edge would be tallied twice when crossings are counted, and the two would
            // cancel out.
            if (i > 0 && step == 0)
                return in.fail(StateLinesFault::BadMixedCell);
            // The first value is an edge, the others are increases: 7, 2, 5 name edges 7, 9 and
            // 14.
            edge = i == 0 ? step : edge + step;
            // Refusing a ring's last point also guarantees that points[edge + 1] exists, which
            // code that follows an edge reads unchecked.
            if (edge >= lines.points.size() || lines.edgeState[edge] == NO_EDGE)
                return in.fail(StateLinesFault::BadMixedCell);
            lines.edges.push_back(static_cast<uint32_t>(edge));
        }
        lines.mixed.push_back(cell);
    }
    if (lines.edges.size() != h.edgeCount)
        return in.fail(StateLinesFault::BadMixedCell);
    return true;
}

}  // namespace

TextId stateLinesFaultText(StateLinesFault fault) {
    static constexpr TextId texts[] = {
        TextId::StateLinesInOrder,  TextId::StateLinesMissing,      TextId::StateLinesBadHeader,
        TextId::StateLinesBadState, TextId::StateLinesBadRing,      TextId::StateLinesBadCoordinate,
        TextId::StateLinesBadCells, TextId::StateLinesBadMixedCell, TextId::StateLinesTrailingBytes,
    };
    // The table follows the order of the enum. A negative value turns into a huge index and, like
    // one past the end, gets the text for a bad header.
    const auto i = static_cast<size_t>(fault);
    return i < std::size(texts) ? texts[i] : TextId::StateLinesBadHeader;
}

StateLinesReadResult readStateLines(std::span<const uint8_t> resource, StateLines& lines) {
    lines = StateLines{};
    if (resource.empty())
        return {StateLinesFault::Missing, 0};
    Reader in{resource.data(), 0, resource.size(), {}};
    Header h{};
    const bool read = readHeader(in, h) && readStates(in, h, lines) && readRings(in, h, lines) &&
                      readCells(in, h, lines) && readMixedCells(in, h, lines);
    // Looked for only after a full read, so that leftover bytes do not hide the fault that stopped
    // an earlier pass.
    if (read && in.remaining() != 0)
        in.fail(StateLinesFault::TrailingBytes);
    if (!in.result.ok()) {
        lines = StateLines{};
        return in.result;
    }
    lines.grid = {static_cast<int32_t>(h.cellSize), h.west, h.south, h.columns, h.rows};
    return {};
}

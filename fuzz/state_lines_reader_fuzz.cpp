// Feeds arbitrary bytes to the state-line reader; every resource it accepts is checked against
// the format's promises, then a short drive around the grid's middle and past its outlines is
// split and every state found at the rings' first points: nothing may read outside the bytes
// it is given or outside what the reader produced, and the parts must hold together.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "drive/state_lines.h"

namespace {

void check(bool promise) {
    if (!promise)
        __builtin_trap();
}

void checkPromises(const StateLines& lines) {
    const CellGrid& g = lines.grid;
    check(lines.cells.size() == uint64_t{g.columns} * g.rows);
    check(lines.edgeState.size() == lines.points.size());
    for (uint32_t e : lines.edges) {
        check(e + uint64_t{1} < lines.points.size());
        check(lines.edgeState[e] < STATE_LINES_STATE_COUNT);
    }
    for (uint64_t c = 0; c < lines.cells.size(); ++c) {
        const uint32_t code = lines.cells[c];
        if ((code & MIXED_CELL_FLAG) == 0) {
            check(code <= CELL_OUTSIDE);
            continue;
        }
        check((code & ~MIXED_CELL_FLAG) < lines.mixed.size());
        const MixedCell& m = lines.mixed[code & ~MIXED_CELL_FLAG];
        check(uint64_t{m.firstEdge} + m.edgeCount <= lines.edges.size());
        const int64_t x0 = g.west + int64_t(c % g.columns) * g.cellSize;
        const int64_t y0 = g.south + int64_t(c / g.columns) * g.cellSize;
        check(m.reference.x > x0 && m.reference.x < x0 + g.cellSize);
        check(m.reference.y > y0 && m.reference.y < y0 + g.cellSize);
    }
}

int32_t clampTo(int64_t v, int64_t lo, int64_t hi) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// A drive of a few steps within 5 km of the grid's middle, wandering by the input's last bytes,
// and through the first point of the first ring.
std::vector<RecordedPoint> driveOver(const StateLines& lines, std::span<const uint8_t> bytes) {
    const CellGrid& g = lines.grid;
    const int64_t cx = g.west + int64_t{g.columns} * g.cellSize / 2;
    const int64_t cy = g.south + int64_t{g.rows} * g.cellSize / 2;
    std::vector<RecordedPoint> path;
    const size_t tail = bytes.size() < 16 ? bytes.size() : 16;
    for (size_t i = 0; i < tail; i += 2) {
        const int64_t dx = (int64_t{bytes[bytes.size() - 1 - i]} - 128) * 400;
        const int64_t dy = (int64_t{bytes[bytes.size() - tail + i]} - 128) * 400;
        const int64_t x = cx + dx, y = cy + dy;
        path.push_back({clampTo(x < -180'000'000 ? x + 360'000'000 : x, -180'000'000, 180'000'000),
                        clampTo(y, -90'000'000, 90'000'000), int64_t(i) * 1000});
    }
    if (!lines.points.empty()) {
        const StateLinePoint p = lines.points[0];
        const int64_t x = p.x < -180'000'000 ? int64_t{p.x} + 360'000'000 : p.x;
        path.push_back({clampTo(x, -180'000'000, 180'000'000), p.y, NO_FIX_TIME});
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<uint8_t> resource(data, data + size);
    StateLines lines;
    const StateLinesReadResult read = readStateLines(resource, lines);
    check(read.offset <= size);
    if (!read.ok()) {
        check(lines.points.empty() && lines.cells.empty() && lines.mixed.empty() &&
              lines.edges.empty());
        return 0;
    }
    checkPromises(lines);
    const std::vector<RecordedPoint> path = driveOver(lines, resource);
    const std::vector<StatePart> parts = splitByState(lines, path);
    check(parts.empty() == path.empty());
    for (size_t i = 0; i < parts.size(); ++i) {
        check(!parts[i].points.empty());
        check(parts[i].state >= OUTSIDE_THE_STATES &&
              parts[i].state < int(STATE_LINES_STATE_COUNT));
        check(parts[i].miles >= 0.0);
        if (i > 0) {
            const RecordedPoint& a = parts[i - 1].points.back();
            const RecordedPoint& b = parts[i].points.front();
            check(a.longitudeMicro == b.longitudeMicro && a.latitudeMicro == b.latitudeMicro);
        }
    }
    if (!path.empty()) {
        check(parts.front().points.front().longitudeMicro == path.front().longitudeMicro);
        check(parts.back().points.back().latitudeMicro == path.back().latitudeMicro);
    }
    for (size_t p = 0; p < lines.points.size() && p < 64; p += 7) {
        const int32_t x = lines.points[p].x;
        const int state = stateAt(lines, x < -180'000'000 ? x + 360'000'000 : x, lines.points[p].y);
        check(state >= OUTSIDE_THE_STATES && state < int(STATE_LINES_STATE_COUNT));
    }
    return 0;
}

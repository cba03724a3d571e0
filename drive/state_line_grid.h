#pragma once
// Which cells of the grid a straight step touches, for the writer (which lists each edge in
// the cells it touches) and the splitting (which gathers the edges a step may cross) alike:
// both must agree, closed cell edges included, so the walk errs wide by a microdegree.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "drive/state_line_resource.h"

inline int64_t floorDivide(int64_t value, int64_t divisor) {
    const int64_t q = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? q - 1 : q;
}

// The cell of a point, or -1 outside the grid.
inline int64_t cellOf(const CellGrid& grid, StateLinePoint p) {
    const int64_t column = floorDivide(int64_t{p.x} - grid.west, grid.cellSize);
    const int64_t row = floorDivide(int64_t{p.y} - grid.south, grid.cellSize);
    if (column < 0 || row < 0 || column >= grid.columns || row >= grid.rows)
        return -1;
    return row * grid.columns + column;
}

// Calls visit(cell index) for every cell the closed step a-b touches, and for some next to it.
template <typename Visit>
void forEachCellOnStep(const CellGrid& grid, StateLinePoint a, StateLinePoint b, Visit&& visit) {
    const int64_t size = grid.cellSize;
    const int64_t lastRow = int64_t{grid.rows} - 1, lastColumn = int64_t{grid.columns} - 1;
    const int64_t rowLo =
        std::max<int64_t>(0, floorDivide(int64_t{std::min(a.y, b.y)} - 1 - grid.south, size));
    const int64_t rowHi =
        std::min<int64_t>(lastRow, floorDivide(int64_t{std::max(a.y, b.y)} + 1 - grid.south, size));
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    for (int64_t row = rowLo; row <= rowHi; ++row) {
        double xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
        if (dy != 0.0) {
            const double y0 = double(grid.south + row * size - 1);
            const double y1 = y0 + double(size + 2);
            double t0 = (y0 - a.y) / dy, t1 = (y1 - a.y) / dy;
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
            const double x0 = a.x + t0 * dx, x1 = a.x + t1 * dx;
            xlo = std::min(x0, x1);
            xhi = std::max(x0, x1);
        }
        const int64_t columnLo = std::max<int64_t>(
            0, floorDivide(static_cast<int64_t>(std::floor(xlo)) - 1 - grid.west, size));
        const int64_t columnHi = std::min<int64_t>(
            lastColumn, floorDivide(static_cast<int64_t>(std::ceil(xhi)) + 1 - grid.west, size));
        for (int64_t column = columnLo; column <= columnHi; ++column)
            visit(static_cast<uint64_t>(row * grid.columns + column));
    }
}

#include "paint/section_picking.h"

#include <algorithm>
#include <cmath>

namespace {

// About this many segments share a cell on average: few enough that a cell is read quickly,
// enough that the grid stays small beside the points it indexes.
constexpr double SEGMENTS_PER_CELL = 12.0;
constexpr int32_t MAX_GRID_SIDE = 2048;

struct CellRange {
    int32_t column0, column1, row0, row1;
};

int32_t cellOf(double v, double origin, double size, int32_t count) {
    const double c = std::floor((v - origin) / size);
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
}

CellRange cellsOf(const SectionPickIndex& index, double minX, double minY, double maxX,
                  double maxY) {
    return {cellOf(minX, index.bounds.minX, index.cellWidth, index.columns),
            cellOf(maxX, index.bounds.minX, index.cellWidth, index.columns),
            cellOf(minY, index.bounds.minY, index.cellHeight, index.rows),
            cellOf(maxY, index.bounds.minY, index.cellHeight, index.rows)};
}

// Calls visit(cell) for every cell the box of segment a-b touches.
template <typename Visit>
void forSegmentCells(const SectionPickIndex& index, PlanePoint a, PlanePoint b, Visit&& visit) {
    const CellRange r = cellsOf(index, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                std::max(a.y, b.y));
    for (int32_t row = r.row0; row <= r.row1; ++row)
        for (int32_t column = r.column0; column <= r.column1; ++column)
            visit(static_cast<size_t>(row) * index.columns + column);
}

// Distance from the origin to the segment a-b.
double distanceToSegment(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? -(ax * dx + ay * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = ax + t * dx, py = ay + t * dy;
    return std::sqrt(px * px + py * py);
}

struct Candidate {
    uint32_t section;
    uint32_t rank;
    double distance;
};

}  // namespace

SectionPickIndex buildPickIndex(const MapLines& sections, double squeeze) {
    SectionPickIndex index;
    const size_t segmentCount = sections.points.size();
    if (sections.bounds.empty() || segmentCount == 0)
        return index;
    index.bounds = sections.bounds;
    const double width = static_cast<double>(index.bounds.maxX) - index.bounds.minX + 1.0;
    const double height = static_cast<double>(index.bounds.maxY) - index.bounds.minY + 1.0;
    const double k = std::clamp(squeeze, 0.05, 1.0);
    // Square cells on the map: a cell is cellHeight of latitude by cellHeight / k of longitude.
    const double wanted = std::max(1.0, segmentCount / SEGMENTS_PER_CELL);
    double side = std::sqrt(width * k * height / wanted);
    side = std::max({side, height / MAX_GRID_SIDE, width * k / MAX_GRID_SIDE, 1.0});
    index.cellHeight = static_cast<int32_t>(std::ceil(side));
    index.cellWidth = static_cast<int32_t>(std::ceil(side / k));
    index.columns = static_cast<int32_t>(std::ceil(width / index.cellWidth));
    index.rows = static_cast<int32_t>(std::ceil(height / index.cellHeight));
    const size_t cells = static_cast<size_t>(index.columns) * index.rows;

    // Counted first, then filled, so that each cell's segments sit together in point order.
    std::vector<uint32_t> count(cells + 1, 0);
    const uint32_t lines = sections.lineCount();
    const PlanePoint* points = sections.points.data();
    for (uint32_t line = 0; line < lines; ++line)
        for (uint32_t i = sections.lineStart[line] + 1; i < sections.lineStart[line + 1]; ++i)
            forSegmentCells(index, points[i - 1], points[i], [&](size_t cell) { ++count[cell]; });
    index.cellStart.assign(cells + 1, 0);
    for (size_t c = 0; c < cells; ++c) index.cellStart[c + 1] = index.cellStart[c] + count[c];
    index.segments.resize(index.cellStart[cells]);
    std::vector<uint32_t> fill(index.cellStart.begin(), index.cellStart.end() - 1);
    for (uint32_t line = 0; line < lines; ++line)
        for (uint32_t i = sections.lineStart[line] + 1; i < sections.lineStart[line + 1]; ++i)
            forSegmentCells(index, points[i - 1], points[i],
                            [&](size_t cell) { index.segments[fill[cell]++] = i - 1; });
    return index;
}

PickSet makePickSet(uint32_t sectionCount, std::span<const uint32_t> resultOrder) {
    PickSet set;
    set.rank.assign(sectionCount, NO_SECTION);
    uint32_t place = 0;
    for (uint32_t section : resultOrder) {
        if (section < sectionCount && set.rank[section] == NO_SECTION)
            set.rank[section] = place;
        ++place;
    }
    return set;
}

PickHit pickSection(const SectionPickIndex& index, const MapLines& sections, const PickSet& set,
                    const MapView& view, ScreenPoint cursor, double radiusPixels) {
    if (index.columns == 0 || set.rank.size() != sections.lineCount() || !(radiusPixels >= 0.0))
        return {};
    const double kx = view.pixelsPerDegree * view.squeeze * 1e-6;
    const double ky = view.pixelsPerDegree * 1e-6;
    double cx = 0.0, cy = 0.0;
    screenToPlane(view, cursor, cx, cy);
    const double rx = radiusPixels / kx, ry = radiusPixels / ky;
    if (cx + rx < index.bounds.minX || cx - rx > index.bounds.maxX || cy + ry < index.bounds.minY ||
        cy - ry > index.bounds.maxY)
        return {};
    const CellRange r = cellsOf(index, cx - rx, cy - ry, cx + rx, cy + ry);

    std::vector<Candidate> near;
    const PlanePoint* points = sections.points.data();
    const std::vector<uint32_t>& starts = sections.lineStart;
    uint32_t section = 0;
    for (int32_t row = r.row0; row <= r.row1; ++row) {
        for (int32_t column = r.column0; column <= r.column1; ++column) {
            const size_t cell = static_cast<size_t>(row) * index.columns + column;
            for (uint32_t e = index.cellStart[cell]; e < index.cellStart[cell + 1]; ++e) {
                const uint32_t i = index.segments[e];
                if (i < starts[section] || i >= starts[section + 1])
                    section = static_cast<uint32_t>(
                        std::upper_bound(starts.begin(), starts.end(), i) - starts.begin() - 1);
                const uint32_t rank = set.rank[section];
                if (rank == NO_SECTION)
                    continue;
                const PlanePoint a = points[i], b = points[i + 1];
                const double d = distanceToSegment((a.x - cx) * kx, (cy - a.y) * ky,
                                                   (b.x - cx) * kx, (cy - b.y) * ky);
                if (d <= radiusPixels)
                    near.push_back({section, rank, d});
            }
        }
    }
    if (near.empty())
        return {};
    double nearest = near.front().distance;
    for (const Candidate& c : near) nearest = std::min(nearest, c.distance);
    const Candidate* chosen = nullptr;
    for (const Candidate& c : near)
        if (c.distance <= nearest + PICK_TIE_PIXELS && (!chosen || c.rank < chosen->rank))
            chosen = &c;
    return {chosen->section, chosen->distance};
}

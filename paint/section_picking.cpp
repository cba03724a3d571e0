#include "paint/section_picking.h"

#include <algorithm>
#include <cmath>

#include "catalog/segment_distance.h"

namespace {

// About this many segments share a cell on average: few enough that a cell is read quickly,
// enough that the grid stays small beside the points it indexes.
constexpr double SEGMENTS_PER_CELL = 48.0;
constexpr int32_t MAX_GRID_SIDE = 2048;
constexpr uint32_t PREFETCH_AHEAD = 8;

struct CellRange {
    int32_t column0, column1, row0, row1;
};

int32_t cellOf(double v, double origin, double size, int32_t count) {
    const double c = std::floor((v - origin) / size);
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(count - 1)));
}

CellRange cellsOf(const PlaneBox& bounds, const PickGrid& grid, double minX, double minY,
                  double maxX, double maxY) {
    return {cellOf(minX, bounds.minX, grid.cellWidth, grid.columns),
            cellOf(maxX, bounds.minX, grid.cellWidth, grid.columns),
            cellOf(minY, bounds.minY, grid.cellHeight, grid.rows),
            cellOf(maxY, bounds.minY, grid.cellHeight, grid.rows)};
}

// Calls visit(cell) for every cell segment a-b passes through (a diagonal touches a line of
// cells, not the cells of its box): row by row, the columns between where it enters and leaves
// the row.
template <typename Visit>
void forSegmentCells(const PlaneBox& bounds, const PickGrid& grid, PlanePoint a, PlanePoint b,
                     Visit&& visit) {
    // In cell units from the grid's corner (never negative: the grid holds every point).
    const double perX = 1.0 / grid.cellWidth, perY = 1.0 / grid.cellHeight;
    const double ax = (static_cast<double>(a.x) - bounds.minX) * perX;
    const double ay = (static_cast<double>(a.y) - bounds.minY) * perY;
    const double bx = (static_cast<double>(b.x) - bounds.minX) * perX;
    const double by = (static_cast<double>(b.y) - bounds.minY) * perY;
    // Most segments lie in one cell.
    const auto cax = static_cast<int32_t>(ax), cay = static_cast<int32_t>(ay);
    if (cax == static_cast<int32_t>(bx) && cay == static_cast<int32_t>(by) && cax < grid.columns &&
        cay < grid.rows) {
        visit(static_cast<size_t>(cay) * grid.columns + cax);
        return;
    }
    // Truncation is the floor here: a value below zero is only rounding, and goes to cell 0.
    auto clampColumn = [&](double c) {
        return c <= 0.0 ? 0 : std::min(static_cast<int32_t>(c), grid.columns - 1);
    };
    auto clampRow = [&](double r) {
        return r <= 0.0 ? 0 : std::min(static_cast<int32_t>(r), grid.rows - 1);
    };
    const double lowY = std::min(ay, by), highY = std::max(ay, by);
    const int32_t row0 = clampRow(lowY), row1 = clampRow(highY);
    for (int32_t row = row0; row <= row1; ++row) {
        double x0 = std::min(ax, bx), x1 = std::max(ax, bx);
        if (row0 != row1) {
            // Where the segment is within this row's band of latitude.
            const double y0 = std::max(lowY, static_cast<double>(row));
            const double y1 = std::min(highY, row + 1.0);
            const double slope = (bx - ax) / (by - ay);
            const double xa = ax + (y0 - ay) * slope, xb = ax + (y1 - ay) * slope;
            x0 = std::min(xa, xb);
            x1 = std::max(xa, xb);
        }
        const size_t base = static_cast<size_t>(row) * grid.columns;
        const int32_t column1 = clampColumn(x1);
        for (int32_t column = clampColumn(x0); column <= column1; ++column) visit(base + column);
    }
}

// The grid a segment goes into: the first in whose cells it spans at most PICK_GRID_STEP.
size_t gridFor(const SectionPickIndex& index, PlanePoint a, PlanePoint b) {
    const double spanX = std::abs(static_cast<double>(b.x) - a.x);
    const double spanY = std::abs(static_cast<double>(b.y) - a.y);
    for (size_t g = 0; g + 1 < index.grids.size(); ++g) {
        const PickGrid& grid = index.grids[g];
        if (spanX <= PICK_GRID_STEP * static_cast<double>(grid.cellWidth) &&
            spanY <= PICK_GRID_STEP * static_cast<double>(grid.cellHeight))
            return g;
    }
    return index.grids.size() - 1;
}

struct Candidate {
    uint32_t section;
    uint32_t rank;
    double distance;
};

// The cursor in the plane and the box of plane points within the radius of it (a microdegree
// wider each way, for rounding), with the scale from the plane to screen pixels. Made once a
// pick, so that everything after it measures in the plane and the cursor is turned only once.
struct PickArea {
    double kx = 0.0, ky = 0.0;
    double cx = 0.0, cy = 0.0;
    double rx = 0.0, ry = 0.0;
    double radius = 0.0;
    int64_t boxX0 = 0, boxX1 = 0, boxY0 = 0, boxY1 = 0;
};

PickArea pickArea(const MapView& view, ScreenPoint cursor, double radiusPixels) {
    PickArea area;
    area.kx = view.pixelsPerDegree * view.squeeze * 1e-6;
    area.ky = view.pixelsPerDegree * 1e-6;
    screenToPlane(view, cursor, area.cx, area.cy);
    area.radius = radiusPixels;
    area.rx = radiusPixels / area.kx;
    area.ry = radiusPixels / area.ky;
    if (!(radiusPixels >= 0.0))
        return area;
    area.boxX0 = static_cast<int64_t>(std::floor(area.cx - area.rx)) - 1;
    area.boxX1 = static_cast<int64_t>(std::ceil(area.cx + area.rx)) + 1;
    area.boxY0 = static_cast<int64_t>(std::floor(area.cy - area.ry)) - 1;
    area.boxY1 = static_cast<int64_t>(std::ceil(area.cy + area.ry)) + 1;
    return area;
}

// Whether a section of `set` may lie within the radius: the set fits the sections and the
// radius reaches their bounds.
bool sectionsReached(const MapLines& sections, const PickSet& set, const PickArea& area) {
    if (set.rank.size() != sections.lineCount() || !(area.radius >= 0.0) || sections.bounds.empty())
        return false;
    const PlaneBox& b = sections.bounds;
    return !(area.cx + area.rx < b.minX || area.cx - area.rx > b.maxX ||
             area.cy + area.ry < b.minY || area.cy - area.ry > b.maxY);
}

// The distance in pixels from the cursor to segment a-b; infinite for one wholly on one side
// of the radius's box (two comparisons each way, which most segments fail).
double segmentDistance(const PickArea& area, PlanePoint a, PlanePoint b) {
    if ((a.x < area.boxX0 && b.x < area.boxX0) || (a.x > area.boxX1 && b.x > area.boxX1) ||
        (a.y < area.boxY0 && b.y < area.boxY0) || (a.y > area.boxY1 && b.y > area.boxY1))
        return INFINITY;
    return distanceToSegment((a.x - area.cx) * area.kx, (area.cy - a.y) * area.ky,
                             (b.x - area.cx) * area.kx, (area.cy - b.y) * area.ky);
}

// Of the candidates tied with the nearest, the one earliest in the result, at its section's
// nearest distance: the same answer whatever order the candidates were found in.
PickHit chooseNearest(const std::vector<Candidate>& near) {
    if (near.empty())
        return {};
    double nearest = near.front().distance;
    for (const Candidate& c : near) nearest = std::min(nearest, c.distance);
    const Candidate* chosen = nullptr;
    for (const Candidate& c : near)
        if (c.distance <= nearest + PICK_TIE_PIXELS &&
            (!chosen || c.rank < chosen->rank ||
             (c.rank == chosen->rank && c.distance < chosen->distance)))
            chosen = &c;
    return {chosen->section, chosen->distance};
}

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
    index.grids.reserve(PICK_GRID_COUNT);
    for (int g = 0; g < PICK_GRID_COUNT; ++g) {
        PickGrid grid;
        grid.cellHeight = static_cast<int32_t>(std::min(std::ceil(side), 1e9));
        grid.cellWidth = static_cast<int32_t>(std::min(std::ceil(side / k), 1e9));
        grid.columns = static_cast<int32_t>(std::ceil(width / grid.cellWidth));
        grid.rows = static_cast<int32_t>(std::ceil(height / grid.cellHeight));
        index.grids.push_back(std::move(grid));
        side *= PICK_GRID_STEP;
    }

    // Counted first, then filled, so that each cell's segments sit together in point order.
    // The counts and then the fill cursors live in cellStart itself: a grid's only arrays are
    // the ones it keeps.
    const uint32_t lines = sections.lineCount();
    const PlanePoint* points = sections.points.data();
    // The grid of each segment, chosen once for both passes (by its first point's index).
    std::vector<uint8_t> gridOf(segmentCount, 0);
    for (uint32_t line = 0; line < lines; ++line)
        for (uint32_t i = sections.lineStart[line] + 1; i < sections.lineStart[line + 1]; ++i)
            gridOf[i - 1] = static_cast<uint8_t>(gridFor(index, points[i - 1], points[i]));
    auto forEverySegment = [&](auto&& visit) {
        for (uint32_t line = 0; line < lines; ++line)
            for (uint32_t i = sections.lineStart[line] + 1; i < sections.lineStart[line + 1]; ++i)
                visit(i - 1, gridOf[i - 1]);
    };
    // cellStart[c + 1] counts cell c's segments.
    for (PickGrid& grid : index.grids)
        grid.cellStart.assign(static_cast<size_t>(grid.columns) * grid.rows + 1, 0);
    forEverySegment([&](uint32_t i, size_t g) {
        PickGrid& grid = index.grids[g];
        forSegmentCells(index.bounds, grid, points[i], points[i + 1],
                        [&](size_t cell) { ++grid.cellStart[cell + 1]; });
    });
    // cellStart[c + 1] becomes the start of cell c, the cursor where its next segment goes.
    for (PickGrid& grid : index.grids) {
        const size_t cells = grid.cellStart.size() - 1;
        uint32_t start = 0;
        for (size_t c = 0; c < cells; ++c) {
            const uint32_t n = grid.cellStart[c + 1];
            grid.cellStart[c + 1] = start;
            start += n;
        }
        grid.segments.resize(start);
    }
    forEverySegment([&](uint32_t i, size_t g) {
        PickGrid& grid = index.grids[g];
        forSegmentCells(index.bounds, grid, points[i], points[i + 1],
                        [&](size_t cell) { grid.segments[grid.cellStart[cell + 1]++] = i; });
    });
    // Each cursor has reached the end of its cell, which is where the next cell starts.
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

namespace {

// The nearest section of `set` through the index.
PickHit sectionThroughIndex(const SectionPickIndex& index, const MapLines& sections,
                            const PickSet& set, const PickArea& area) {
    if (index.grids.empty() || !sectionsReached(sections, set, area))
        return {};
    const double cx = area.cx, cy = area.cy, rx = area.rx, ry = area.ry;
    std::vector<Candidate> near;
    double bound = area.radius;
    const PlanePoint* points = sections.points.data();
    const std::vector<uint32_t>& starts = sections.lineStart;
    uint32_t section = 0;
    for (const PickGrid& grid : index.grids) {
        const CellRange r = cellsOf(index.bounds, grid, cx - rx, cy - ry, cx + rx, cy + ry);
        for (int32_t row = r.row0; row <= r.row1; ++row) {
            for (int32_t column = r.column0; column <= r.column1; ++column) {
                const size_t cell = static_cast<size_t>(row) * grid.columns + column;
                const uint32_t end = grid.cellStart[cell + 1];
                for (uint32_t e = grid.cellStart[cell]; e < end; ++e) {
                    // The points of a cell's segments are far apart in memory: ask for the ones a
                    // few entries ahead while this one is measured.
                    if (e + PREFETCH_AHEAD < end)
                        __builtin_prefetch(points + grid.segments[e + PREFETCH_AHEAD]);
                    const uint32_t i = grid.segments[e];
                    const PlanePoint a = points[i], b = points[i + 1];
                    const double d = segmentDistance(area, a, b);
                    // Only what may still be the nearest, or tie with it, is looked up: the
                    // nearest so far only comes closer.
                    if (d > bound)
                        continue;
                    if (i < starts[section] || i >= starts[section + 1])
                        section = static_cast<uint32_t>(
                            std::upper_bound(starts.begin(), starts.end(), i) - starts.begin() - 1);
                    const uint32_t rank = set.rank[section];
                    if (rank == NO_SECTION)
                        continue;
                    near.push_back({section, rank, d});
                    bound = std::min(bound, d + PICK_TIE_PIXELS);
                }
            }
        }
    }
    return chooseNearest(near);
}

// The same answer by measuring every line of the set whose box reaches the radius.
PickHit sectionByScan(const MapLines& sections, const PickSet& set, const PickArea& area) {
    if (!sectionsReached(sections, set, area))
        return {};
    std::vector<Candidate> near;
    double bound = area.radius;
    const PlanePoint* points = sections.points.data();
    for (uint32_t line = 0; line < sections.lineCount(); ++line) {
        const uint32_t rank = set.rank[line];
        const PlaneBox& box = sections.boxes[line];
        // A line whose box misses the radius's box has every segment on one side of it.
        if (rank == NO_SECTION || box.empty() || box.maxX < area.boxX0 || box.minX > area.boxX1 ||
            box.maxY < area.boxY0 || box.minY > area.boxY1)
            continue;
        for (uint32_t i = sections.lineStart[line]; i + 1 < sections.lineStart[line + 1]; ++i) {
            const double d = segmentDistance(area, points[i], points[i + 1]);
            if (d > bound)
                continue;
            near.push_back({line, rank, d});
            bound = std::min(bound, d + PICK_TIE_PIXELS);
        }
    }
    return chooseNearest(near);
}

// The line's point nearest to the cursor, when a step of the line lies within the radius.
std::optional<uint32_t> linePointNear(std::span<const PlanePoint> line, const PickArea& area) {
    double nearestPoint = INFINITY, nearestStep = INFINITY;
    uint32_t chosen = 0;
    double previousX = 0.0, previousY = 0.0;
    for (size_t i = 0; i < line.size(); ++i) {
        const double x = (line[i].x - area.cx) * area.kx, y = (area.cy - line[i].y) * area.ky;
        const double d = std::sqrt(x * x + y * y);
        if (d < nearestPoint) {
            nearestPoint = d;
            chosen = static_cast<uint32_t>(i);
        }
        const double step = i == 0 ? d : distanceToSegment(previousX, previousY, x, y);
        nearestStep = std::min(nearestStep, step);
        previousX = x;
        previousY = y;
    }
    if (!(nearestStep <= area.radius))
        return std::nullopt;
    return chosen;
}

}  // namespace

PickHit pickSection(const SectionPickIndex& index, const MapLines& sections, const PickSet& set,
                    const MapView& view, ScreenPoint cursor, double radiusPixels) {
    return sectionThroughIndex(index, sections, set, pickArea(view, cursor, radiusPixels));
}

PickHit pickSectionByScan(const MapLines& sections, const PickSet& set, const MapView& view,
                          ScreenPoint cursor, double radiusPixels) {
    return sectionByScan(sections, set, pickArea(view, cursor, radiusPixels));
}

std::optional<uint32_t> pickLinePoint(std::span<const PlanePoint> line, const MapView& view,
                                      ScreenPoint cursor, double radiusPixels) {
    return linePointNear(line, pickArea(view, cursor, radiusPixels));
}

// The cursor turned into the plane once; the candidate's line and the sections measured there.
ClickHit pickClick(const SectionPickIndex* index, const MapLines& sections, const PickSet& set,
                   std::span<const PlanePoint> candidate, const MapView& view, ScreenPoint cursor,
                   double radiusPixels) {
    const PickArea area = pickArea(view, cursor, radiusPixels);
    ClickHit hit;
    hit.candidatePoint = linePointNear(candidate, area);
    if (hit.candidatePoint)
        return hit;
    hit.section = index ? sectionThroughIndex(*index, sections, set, area).section
                        : sectionByScan(sections, set, area).section;
    return hit;
}

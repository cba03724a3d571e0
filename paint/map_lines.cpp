#include "paint/map_lines.h"

#include <algorithm>

#include "catalog/packed_points.h"

namespace {

void startLine(MapLines& lines) {
    if (lines.lineStart.empty())
        lines.lineStart.push_back(0);
}

void endLine(MapLines& lines, const PlaneBox& box) {
    lines.lineStart.push_back(static_cast<uint32_t>(lines.points.size()));
    lines.boxes.push_back(box);
    includeBox(lines.bounds, box);
}

}  // namespace

StatePlane statePlaneFor(const StateOutlines& outlines, const RoadCatalog& catalog) {
    LongitudeRange range;
    if (!outlines.points.empty()) {
        for (const OutlinePoint& p : outlines.points) includeLongitude(range, p.longitude);
    } else {
        for (const RoadSection& section : catalog)
            walkPackedPoints(section, [&](int64_t lon, int64_t) { includeLongitude(range, lon); });
    }
    return choosePlane(range);
}

MapLines sectionLines(const RoadCatalog& catalog, StatePlane plane) {
    MapLines lines;
    startLine(lines);
    size_t total = 0;
    for (const RoadSection& section : catalog) total += section.pointCount;
    lines.points.reserve(total);
    lines.lineStart.reserve(catalog.size() + 1);
    lines.boxes.reserve(catalog.size());
    for (const RoadSection& section : catalog) {
        const size_t start = lines.points.size();
        PlaneBox box;
        const bool whole = walkPackedPoints(section, [&](int64_t lon, int64_t lat) {
            const PlanePoint p = toPlane(plane, lon, lat);
            lines.points.push_back(p);
            includePoint(box, p);
        });
        if (!whole) {
            lines.points.resize(start);
            box = PlaneBox{};
        }
        endLine(lines, box);
    }
    return lines;
}

MapLines ringLines(const StateOutlines& outlines, uint32_t firstRing, uint32_t ringCount,
                   StatePlane plane) {
    MapLines lines;
    const auto ringEnd = static_cast<uint32_t>(
        std::min<size_t>(static_cast<size_t>(firstRing) + ringCount, outlines.rings.size()));
    size_t total = 0;
    for (uint32_t r = firstRing; r < ringEnd; ++r) total += outlines.rings[r].pointCount;
    lines.points.reserve(total);
    lines.lineStart.reserve(ringEnd > firstRing ? ringEnd - firstRing + 1 : 1);
    lines.boxes.reserve(ringEnd > firstRing ? ringEnd - firstRing : 0);
    startLine(lines);
    for (uint32_t r = firstRing; r < ringEnd; ++r) {
        const OutlineRing& ring = outlines.rings[r];
        PlaneBox box;
        for (uint32_t i = 0; i < ring.pointCount; ++i) {
            const OutlinePoint& o = outlines.points[ring.firstPoint + i];
            const PlanePoint p = toPlane(plane, o.longitude, o.latitude);
            lines.points.push_back(p);
            includePoint(box, p);
        }
        endLine(lines, box);
    }
    return lines;
}

MapLines partLines(const MapLines& lines, std::span<const LinePart> parts) {
    MapLines out;
    out.lineStart.push_back(0);
    for (const LinePart& part : parts) {
        if (part.line >= lines.lineCount() || part.first > part.last)
            continue;
        const uint32_t start = lines.lineStart[part.line];
        if (part.last >= lines.lineStart[part.line + 1] - start)
            continue;
        PlaneBox box;
        for (uint32_t i = start + part.first; i <= start + part.last; ++i) {
            out.points.push_back(lines.points[i]);
            includePoint(box, lines.points[i]);
        }
        out.lineStart.push_back(static_cast<uint32_t>(out.points.size()));
        out.boxes.push_back(box);
        includeBox(out.bounds, box);
    }
    return out;
}

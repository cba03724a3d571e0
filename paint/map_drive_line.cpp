#include "paint/map_drive_line.h"

#include <algorithm>

namespace {

// Appends `points` to `lines` as one more line with its box; fewer than two points are none.
void addLine(MapLines& lines, std::span<const DrivePoint> points, StatePlane plane) {
    if (points.size() < 2)
        return;
    PlaneBox box;
    for (const DrivePoint& p : points) {
        const PlanePoint at = toPlane(plane, p.longitude, p.latitude);
        lines.points.push_back(at);
        includePoint(box, at);
    }
    lines.lineStart.push_back(static_cast<uint32_t>(lines.points.size()));
    lines.boxes.push_back(box);
    includeBox(lines.bounds, box);
}

}  // namespace

DriveLines driveLinesIn(std::span<const std::shared_ptr<const MapDrive>> drives, StatePlane plane) {
    DriveLines out;
    out.line.lineStart.push_back(0);
    out.matched.lineStart.push_back(0);
    for (const auto& drive : drives) {
        if (!drive || drive->line.size() < 2)
            continue;
        addLine(out.line, drive->line, plane);
        for (const std::vector<DrivePoint>& part : drive->matched)
            addLine(out.matched, part, plane);
    }
    return out;
}

bool driveLinesTouch(const DriveLines& lines, const PlaneBox& box) {
    if (box.empty())
        return false;
    const MapLines& l = lines.line;
    for (uint32_t line = 0; line < l.lineCount(); ++line)
        for (uint32_t i = l.lineStart[line] + 1; i < l.lineStart[line + 1]; ++i) {
            const PlanePoint a = l.points[i - 1], b = l.points[i];
            if (std::min(a.x, b.x) <= box.maxX && box.minX <= std::max(a.x, b.x) &&
                std::min(a.y, b.y) <= box.maxY && box.minY <= std::max(a.y, b.y))
                return true;
        }
    return false;
}

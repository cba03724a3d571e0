#include "paint/map_drive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

constexpr size_t DRIVE_LINE_SPAN = 1024;
constexpr double METRES_PER_MICRODEGREE = 6371008.8 * 3.14159265358979323846 / 180.0 * 1e-6;

// Points in metres east and north of the line's first point, the longitude squeezed at its
// latitude: over the few miles a step of a drive spans, flat to well below the tolerance.
struct Local {
    double x;
    double y;
};

// The distance from `p` to the segment a-b.
double distanceToStep(Local p, Local a, Local b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

}  // namespace

std::vector<DrivePoint> thinnedDriveLine(const std::vector<DrivePoint>& points,
                                         double toleranceMetres) {
    if (points.size() < 3)
        return points;
    const double squeeze =
        std::cos(points.front().latitude * 1e-6 * 3.14159265358979323846 / 180.0);
    std::vector<Local> local;
    local.reserve(points.size());
    for (const DrivePoint& p : points) {
        // Longitudes a whole turn apart are the same meridian: a drive over the 180th stays whole.
        int64_t dLongitude = int64_t{p.longitude} - points.front().longitude;
        if (dLongitude > 180'000'000)
            dLongitude -= 360'000'000;
        if (dLongitude < -180'000'000)
            dLongitude += 360'000'000;
        local.push_back({static_cast<double>(dLongitude) * METRES_PER_MICRODEGREE * squeeze,
                         (int64_t{p.latitude} - points.front().latitude) * METRES_PER_MICRODEGREE});
    }
    std::vector<bool> keep(points.size(), false);
    // The spans still to be looked at, first and last point kept; a stack, not recursion, as a
    // ten-hour drive may be a straight line of 36,000 points. A span starts at most
    // DRIVE_LINE_SPAN points long, so that a line that is split one point at a time (a drive
    // round and round a track) costs at most that many steps a point.
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t first = 0; first + 1 < points.size(); first += DRIVE_LINE_SPAN - 1) {
        const size_t last = std::min(first + DRIVE_LINE_SPAN - 1, points.size() - 1);
        keep[first] = keep[last] = true;
        spans.push_back({first, last});
    }
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        double farthest = -1.0;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = distanceToStep(local[i], local[first], local[last]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (farthest <= toleranceMetres)
            continue;
        keep[at] = true;
        spans.push_back({first, at});
        spans.push_back({at, last});
    }
    std::vector<DrivePoint> kept;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            kept.push_back(points[i]);
    return kept;
}

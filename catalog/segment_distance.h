#pragma once
// The one measure of how far a point lies from a segment, shared by the county lookup, the
// section pick and the stretch's point pick: the point is the origin, the segment a-b is given
// relative to it, in whatever units the caller measures in.
#include <algorithm>
#include <cmath>

// Distance from the origin to the segment a-b; a segment of one point is that point.
inline double distanceToSegment(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
    const double px = ax + t * dx, py = ay + t * dy;
    return std::sqrt(px * px + py * py);
}

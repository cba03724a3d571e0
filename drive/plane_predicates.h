#pragma once
// Exact tests on the plane of the state lines: whole microdegrees, longitude east of 170 degrees
// moved 360 degrees west so that Alaska's Aleutians lie next to the rest of it. Every product
// is of differences below 2^30, so every test is exact in 64 bits.
//
// A point of a drive may lie exactly on an outline's line; rather than decide each such tie by
// hand, every point of a drive (and every reference point of the index) is taken as moved by
// the same infinitely small step (epsilon, epsilon squared). Outline vertices stay where they
// are. Then no drive point is ever on a line, and crossings counted along a drive always agree
// with which state each of its points is in.
#include <cstdint>

struct StateLinePoint {
    int32_t x = 0;  // longitude in microdegrees, east of 170 degrees minus 360 degrees
    int32_t y = 0;  // latitude in microdegrees
    bool operator==(const StateLinePoint&) const = default;
};

// Longitudes from 170 degrees east on are moved to the west of -180.
constexpr int32_t PLANE_SEAM_MICRODEGREES = 170'000'000;

constexpr int32_t planeX(int32_t longitudeMicro) {
    return longitudeMicro >= PLANE_SEAM_MICRODEGREES ? longitudeMicro - 360'000'000
                                                     : longitudeMicro;
}

constexpr int32_t longitudeOfPlaneX(int32_t x) {
    return x < -180'000'000 ? x + 360'000'000 : x;
}

inline int64_t crossProduct(int64_t ux, int64_t uy, int64_t vx, int64_t vy) {
    return ux * vy - uy * vx;
}

// Whether outline vertex v is left of the line from the moved p to the moved q (p != q).
inline bool vertexLeftOfMovedLine(StateLinePoint p, StateLinePoint q, StateLinePoint v) {
    const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
    const int64_t o = crossProduct(dx, dy, int64_t{v.x} - p.x, int64_t{v.y} - p.y);
    if (o != 0)
        return o > 0;
    // Moving the line by (e, e^2) adds dy*e - dx*e^2 to the product.
    return dy != 0 ? dy > 0 : dx < 0;
}

// Whether the moved point p is left of the outline edge a -> b.
inline bool movedPointLeftOfEdge(StateLinePoint a, StateLinePoint b, StateLinePoint p) {
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    const int64_t o = crossProduct(dx, dy, int64_t{p.x} - a.x, int64_t{p.y} - a.y);
    if (o != 0)
        return o > 0;
    // Moving p by (e, e^2) adds dx*e^2 - dy*e to the product.
    return dy != 0 ? dy < 0 : dx > 0;
}

// Whether the step from the moved p to the moved q crosses the outline edge a -> b.
inline bool stepCrossesEdge(StateLinePoint p, StateLinePoint q, StateLinePoint a,
                            StateLinePoint b) {
    if (p == q)
        return false;
    return vertexLeftOfMovedLine(p, q, a) != vertexLeftOfMovedLine(p, q, b) &&
           movedPointLeftOfEdge(a, b, p) != movedPointLeftOfEdge(a, b, q);
}

// Where on the step p -> q (0 at p, 1 at q) it meets the line of edge a -> b; for a step that
// crosses the edge.
inline double crossingFraction(StateLinePoint p, StateLinePoint q, StateLinePoint a,
                               StateLinePoint b) {
    const int64_t ex = int64_t{b.x} - a.x, ey = int64_t{b.y} - a.y;
    const int64_t num = crossProduct(int64_t{a.x} - p.x, int64_t{a.y} - p.y, ex, ey);
    const int64_t den = crossProduct(int64_t{q.x} - p.x, int64_t{q.y} - p.y, ex, ey);
    if (den == 0)
        return 0.0;
    const double t = static_cast<double>(num) / static_cast<double>(den);
    return t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
}

// Whether the ray from r due east crosses edge a -> b, for a point r on no outline line (the
// reference points of the index): the half-open rule on latitude.
inline bool eastRayCrossesEdge(StateLinePoint r, StateLinePoint a, StateLinePoint b) {
    if ((a.y > r.y) == (b.y > r.y))
        return false;
    const int64_t o = crossProduct(int64_t{b.x} - a.x, int64_t{b.y} - a.y, int64_t{r.x} - a.x,
                                   int64_t{r.y} - a.y);
    return a.y < b.y ? o > 0 : o < 0;
}

#include "paint/map_decimation.h"

#include <algorithm>

namespace {

// A point's pixel: rounded to the nearest, halves up. Every coordinate of a view stays well
// inside +-2^27 (the view's limits), so the shift keeps the sum positive for the cast.
constexpr double ROUNDING_SHIFT = 1073741824.0;  // 2^30
inline int32_t roundPixel(double v) {
    return static_cast<int32_t>(static_cast<int64_t>(v + 0.5 + ROUNDING_SHIFT) -
                                static_cast<int64_t>(ROUNDING_SHIFT));
}

struct Projection {
    double ax, bx, ay, by;  // screen = a * plane + b
    DevicePoint pixel(PlanePoint p) const {
        return {roundPixel(ax * p.x + bx), roundPixel(ay * p.y + by)};
    }
};

Projection projectionOf(const MapView& view) {
    const double kx = view.pixelsPerDegree * view.squeeze * 1e-6;
    const double ky = view.pixelsPerDegree * 1e-6;
    return {kx, view.width * 0.5 - view.centreX * kx, -ky, view.height * 0.5 + view.centreY * ky};
}

bool overlaps(const PlaneBox& a, const PlaneBox& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

bool inside(const PlaneBox& inner, const PlaneBox& outer) {
    return inner.minX >= outer.minX && inner.maxX <= outer.maxX && inner.minY >= outer.minY &&
           inner.maxY <= outer.maxY;
}

// Whether the segment a-b may cross `box`: its own box overlaps it.
bool segmentNear(PlanePoint a, PlanePoint b, const PlaneBox& box) {
    const int32_t minX = a.x < b.x ? a.x : b.x, maxX = a.x < b.x ? b.x : a.x;
    const int32_t minY = a.y < b.y ? a.y : b.y, maxY = a.y < b.y ? b.y : a.y;
    return minX <= box.maxX && box.minX <= maxX && minY <= box.maxY && box.minY <= maxY;
}

// Builds one run after another into `out`. A point whose pixel is the last drawn point's, or
// next to it, is left out; so is a point that falls back on that pixel after one next to it.
// The last point handed before a run ends is drawn whatever its pixel (unless it is the last
// drawn point's pixel), so the first and the last point of a run are always drawn where they
// are; a run that stayed on one pixel is that pixel twice, as PolyPolyline needs two points.
// With `drawn`, a short segment whose pixels an earlier segment already drew is left out too,
// ending the run; the next segment drawn starts another.
struct RunBuilder {
    MapPolylines& out;
    DrawnPixels* drawn;
    bool active = false;  // between begin() and end()
    bool open = false;    // a run holds points in `out`
    size_t runStart = 0;
    DevicePoint last{};    // the last point drawn (or left out as drawn already)
    bool pending = false;  // the last point handed was left out next to `last`
    DevicePoint pendingPixel{};

    void openRun() {
        runStart = out.points.size();
        out.points.push_back(last);
        open = true;
    }
    void closeRun() {
        if (!open)
            return;
        open = false;
        if (out.points.size() - runStart < 2) {
            // A run of one pixel: drawn as that pixel twice, unless it is drawn already.
            if (drawn && drawn->has(out.points.back())) {
                out.points.pop_back();
                return;
            }
            out.points.push_back(out.points.back());
            if (drawn)
                drawn->mark(out.points.back());
        }
        out.runLengths.push_back(static_cast<uint32_t>(out.points.size() - runStart));
    }
    void begin(DevicePoint first) {
        active = true;
        last = first;
        pending = false;
        openRun();
    }
    void draw(DevicePoint p) {
        pending = false;
        if (drawn && drawn->covers(last, p)) {
            closeRun();
            last = p;
            return;
        }
        if (!open)
            openRun();
        out.points.push_back(p);
        if (drawn)
            drawn->markSegment(last, p);
        last = p;
    }
    void add(DevicePoint p) {
        const int32_t dx = p.x - last.x, dy = p.y - last.y;
        if (dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1) {
            pending = dx != 0 || dy != 0;
            pendingPixel = p;
            return;
        }
        draw(p);
    }
    void end() {
        if (pending)
            draw(pendingPixel);
        closeRun();
        active = false;
    }
};

void decimateLine(const MapLines& lines, uint32_t line, const Projection& projection,
                  const PlaneBox& visible, MapPolylines& out, DrawnPixels* drawn) {
    const uint32_t first = lines.lineStart[line];
    const uint32_t end = lines.lineStart[line + 1];
    if (end - first < 2 || !overlaps(lines.boxes[line], visible))
        return;
    const PlanePoint* points = lines.points.data();
    RunBuilder run{out, drawn};
    if (inside(lines.boxes[line], visible)) {
        run.begin(projection.pixel(points[first]));
        for (uint32_t i = first + 1; i < end; ++i) run.add(projection.pixel(points[i]));
        run.end();
        return;
    }
    for (uint32_t i = first + 1; i < end; ++i) {
        if (segmentNear(points[i - 1], points[i], visible)) {
            if (!run.active)
                run.begin(projection.pixel(points[i - 1]));
            run.add(projection.pixel(points[i]));
        } else {
            run.end();
        }
    }
    run.end();
}

}  // namespace

void DrawnPixels::reset(int32_t w, int32_t h) {
    width = std::max<int32_t>(w, 0);
    height = std::max<int32_t>(h, 0);
    bits.assign((static_cast<size_t>(width) * height + 7) / 8, 0);
}

void DrawnPixels::markSegment(DevicePoint a, DevicePoint b) {
    mark(a);
    mark(b);
    mark({a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2});
}

bool DrawnPixels::covers(DevicePoint a, DevicePoint b) const {
    const int32_t dx = b.x - a.x, dy = b.y - a.y;
    if (dx > MAP_COVERED_SEGMENT_PIXELS || dx < -MAP_COVERED_SEGMENT_PIXELS ||
        dy > MAP_COVERED_SEGMENT_PIXELS || dy < -MAP_COVERED_SEGMENT_PIXELS)
        return false;
    return has(a) && has(b) && has({a.x + dx / 2, a.y + dy / 2});
}

void decimateLines(const MapLines& lines, std::span<const uint32_t> lineIndices,
                   const MapView& view, MapPolylines& out, DrawnPixels* drawn) {
    const Projection projection = projectionOf(view);
    const PlaneBox visible = visiblePlaneBox(view, MAP_CULL_MARGIN_PIXELS);
    const uint32_t count = lines.lineCount();
    for (uint32_t line : lineIndices)
        if (line < count)
            decimateLine(lines, line, projection, visible, out, drawn);
}

void decimateAllLines(const MapLines& lines, const MapView& view, MapPolylines& out,
                      DrawnPixels* drawn) {
    const Projection projection = projectionOf(view);
    const PlaneBox visible = visiblePlaneBox(view, MAP_CULL_MARGIN_PIXELS);
    const uint32_t count = lines.lineCount();
    for (uint32_t line = 0; line < count; ++line)
        decimateLine(lines, line, projection, visible, out, drawn);
}

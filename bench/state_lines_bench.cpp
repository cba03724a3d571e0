// Cutting a recorded drive at state lines, natively, over the state-line resource the build
// made from the Census Bureau's outlines: a cleaned drive across the country (Seattle to
// Boston through 16 states, straight legs between cities, a point a second at 29 m/s, 168,000
// points), split whole per run, reported in points a second; beside it the state of every
// point alone. A third figure, run once, is how far each cut lies from where its step's great
// circle meets the outline, found by following the step in 5 m pieces against every edge
// nearby (no index): the largest and the mean, in metres, for the drive as it is and with only
// every 700th point (20 km steps, gaps bridged straight). Cuts where the nearest state changes
// outside every outline, which meet no edge, are counted apart.
#include <benchmark/benchmark.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/bench_catalogs.h"
#include "drive/state_lines.h"
#include "sheet/route_length.h"

namespace {

const StateLines& realStateLines() {
    static const std::vector<uint8_t> bytes = fileBytes(WAYLEDGER_BENCH_STATE_LINES);
    static const StateLines lines = [] {
        StateLines read;
        readStateLines(bytes, read);
        return read;
    }();
    return lines;
}

constexpr double METRES_PER_DEGREE = EARTH_DIAMETER_MILES * 0.5 * 1609.344 * DEGREES_TO_RADIANS;

// The drive: straight legs between cities, points 29 m apart, times a second apart.
const std::vector<RecordedPoint>& crossCountryDrive() {
    static const std::vector<RecordedPoint> path = [] {
        const double cities[][2] = {{-122.335, 47.608}, {-117.426, 47.658}, {-116.780, 47.677},
                                    {-113.994, 46.872}, {-108.500, 45.780}, {-106.956, 44.797},
                                    {-103.231, 44.081}, {-96.730, 43.545},  {-93.609, 41.600},
                                    {-90.577, 41.524},  {-87.630, 41.878},  {-83.555, 41.654},
                                    {-81.694, 41.499},  {-79.996, 40.441},  {-76.884, 40.273},
                                    {-75.165, 39.953},  {-74.760, 40.220},  {-74.006, 40.713},
                                    {-72.685, 41.764},  {-71.410, 41.824},  {-71.059, 42.360}};
        std::vector<RecordedPoint> points;
        int64_t time = 1'436'000'000'000;
        for (size_t leg = 0; leg + 1 < std::size(cities); ++leg) {
            const double* a = cities[leg];
            const double* b = cities[leg + 1];
            const double kx = std::cos(0.5 * (a[1] + b[1]) * DEGREES_TO_RADIANS);
            const double metres = std::hypot((b[0] - a[0]) * kx, b[1] - a[1]) * METRES_PER_DEGREE;
            const int steps = static_cast<int>(metres / 29.0);
            for (int i = leg == 0 ? 0 : 1; i <= steps; ++i) {
                const double f = double(i) / steps;
                points.push_back(
                    {static_cast<int32_t>(std::llround((a[0] + f * (b[0] - a[0])) * 1e6)),
                     static_cast<int32_t>(std::llround((a[1] + f * (b[1] - a[1])) * 1e6)), time});
                time += 1000;
            }
        }
        return points;
    }();
    return path;
}

void BM_SplitByState(benchmark::State& state) {
    const StateLines& lines = realStateLines();
    const std::vector<RecordedPoint>& path = crossCountryDrive();
    if (lines.points.empty()) {
        state.SkipWithError("no state-line resource");
        return;
    }
    size_t parts = 0;
    for (auto _ : state) {
        const std::vector<StatePart> split = splitByState(lines, path);
        parts = split.size();
        benchmark::DoNotOptimize(split.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * path.size()));
    state.counters["points"] = static_cast<double>(path.size());
    state.counters["parts"] = static_cast<double>(parts);
}
BENCHMARK(BM_SplitByState)->Name("state_lines/split")->Unit(benchmark::kMillisecond);

void BM_StateAtEveryPoint(benchmark::State& state) {
    const StateLines& lines = realStateLines();
    const std::vector<RecordedPoint>& path = crossCountryDrive();
    if (lines.points.empty()) {
        state.SkipWithError("no state-line resource");
        return;
    }
    for (auto _ : state) {
        int sum = 0;
        for (const RecordedPoint& p : path)
            sum += stateAt(lines, p.longitudeMicro, p.latitudeMicro);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * path.size()));
}
BENCHMARK(BM_StateAtEveryPoint)->Name("state_lines/state_at")->Unit(benchmark::kMillisecond);

// The peer: GDAL (through GEOS) intersecting the same drive, as one line string, with the same
// shapefile's 51 states (read beforehand), each state whose bounds meet the drive's; the
// pieces' lengths are summed so that nothing is left unused. It neither cuts at the nearest
// state nor keeps the points' order, so it does less than the split.
void BM_GdalIntersection(benchmark::State& state) {
    static const std::vector<std::unique_ptr<OGRGeometry>> outlines = [] {
        GDALAllRegister();
        std::vector<std::unique_ptr<OGRGeometry>> read;
        GDALDatasetUniquePtr dataset(
            GDALDataset::Open(WAYLEDGER_BENCH_STATE_OUTLINES, GDAL_OF_VECTOR | GDAL_OF_READONLY));
        if (!dataset)
            return read;
        OGRLayer* layer = dataset->GetLayer(0);
        for (auto& feature : *layer) {
            const int fips = std::atoi(feature->GetFieldAsString("STATEFP"));
            if (fips < 60 && feature->GetGeometryRef() != nullptr)
                read.emplace_back(feature->GetGeometryRef()->clone());
        }
        return read;
    }();
    if (outlines.size() != 51) {
        state.SkipWithError("the state outlines did not read");
        return;
    }
    const std::vector<RecordedPoint>& path = crossCountryDrive();
    double length = 0.0;
    for (auto _ : state) {
        OGRLineString line;
        line.setNumPoints(static_cast<int>(path.size()), FALSE);
        for (size_t i = 0; i < path.size(); ++i)
            line.setPoint(static_cast<int>(i), path[i].longitudeMicro * 1e-6,
                          path[i].latitudeMicro * 1e-6);
        OGREnvelope drive;
        line.getEnvelope(&drive);
        length = 0.0;
        for (const auto& outline : outlines) {
            OGREnvelope bounds;
            outline->getEnvelope(&bounds);
            if (!bounds.Intersects(drive))
                continue;
            std::unique_ptr<OGRGeometry> inside(line.Intersection(outline.get()));
            if (inside && wkbFlatten(inside->getGeometryType()) == wkbLineString)
                length += inside->toLineString()->get_Length();
            else if (inside && wkbFlatten(inside->getGeometryType()) == wkbMultiLineString)
                length += inside->toMultiLineString()->get_Length();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * path.size()));
    state.counters["degrees_inside"] = length;
}
BENCHMARK(BM_GdalIntersection)
    ->Name("state_lines/gdal_intersection")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Metres between two points on the plane, scaled at their latitude.
double metresBetween(double ax, double ay, double bx, double by) {
    const double kx = std::cos(0.5 * (ay + by) * 1e-6 * DEGREES_TO_RADIANS);
    return std::hypot((bx - ax) * kx, by - ay) * 1e-6 * METRES_PER_DEGREE;
}

// Where the great circle from a to b meets the outline edges near `around` (0.05 degrees),
// followed in pieces of at most 5 m, each tested against every one of those edges.
std::vector<std::pair<double, double>> crossingsNear(const StateLines& lines,
                                                     const RecordedPoint& a, const RecordedPoint& b,
                                                     const RecordedPoint& around) {
    const double cx = planeX(around.longitudeMicro), cy = around.latitudeMicro;
    std::vector<size_t> near;
    for (size_t e = 0; e + 1 < lines.points.size(); ++e)
        if (lines.edgeState[e] != NO_EDGE && std::abs(lines.points[e].x - cx) < 50'000 &&
            std::abs(lines.points[e].y - cy) < 50'000)
            near.push_back(e);
    auto unit = [](const RecordedPoint& p, double v[3]) {
        const double lon = p.longitudeMicro * 1e-6 * DEGREES_TO_RADIANS;
        const double lat = p.latitudeMicro * 1e-6 * DEGREES_TO_RADIANS;
        v[0] = std::cos(lat) * std::cos(lon);
        v[1] = std::cos(lat) * std::sin(lon);
        v[2] = std::sin(lat);
    };
    double va[3], vb[3];
    unit(a, va);
    unit(b, vb);
    const double angle =
        std::acos(std::clamp(va[0] * vb[0] + va[1] * vb[1] + va[2] * vb[2], -1.0, 1.0));
    const int pieces =
        std::max(1, static_cast<int>(angle * METRES_PER_DEGREE / DEGREES_TO_RADIANS / 5.0));
    auto along = [&](double t, double& x, double& y) {
        const double wa = angle > 0 ? std::sin((1 - t) * angle) / std::sin(angle) : 1 - t;
        const double wb = angle > 0 ? std::sin(t * angle) / std::sin(angle) : t;
        const double v[3] = {wa * va[0] + wb * vb[0], wa * va[1] + wb * vb[1],
                             wa * va[2] + wb * vb[2]};
        x = planeX(
            static_cast<int32_t>(std::llround(std::atan2(v[1], v[0]) / DEGREES_TO_RADIANS * 1e6)));
        y = std::atan2(v[2], std::hypot(v[0], v[1])) / DEGREES_TO_RADIANS * 1e6;
    };
    std::vector<std::pair<double, double>> found;
    double px = 0, py = 0;
    along(0.0, px, py);
    for (int k = 1; k <= pieces; ++k) {
        double qx = 0, qy = 0;
        along(double(k) / pieces, qx, qy);
        const double dx = qx - px, dy = qy - py;
        for (size_t e : near) {
            const double ex = lines.points[e].x, ey = lines.points[e].y;
            const double fx = lines.points[e + 1].x - ex, fy = lines.points[e + 1].y - ey;
            const double den = dx * fy - dy * fx;
            if (den == 0.0)
                continue;
            const double t = ((ex - px) * fy - (ey - py) * fx) / den;
            const double u = ((ex - px) * dy - (ey - py) * dx) / den;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
                found.emplace_back(px + t * dx, py + t * dy);
        }
        px = qx;
        py = qy;
    }
    return found;
}

// How far the point lies from the nearest outline edge within 0.05 degrees.
double metresToNearestEdge(const StateLines& lines, const RecordedPoint& p) {
    const double px = planeX(p.longitudeMicro), py = p.latitudeMicro;
    const double kx = std::cos(py * 1e-6 * DEGREES_TO_RADIANS);
    double best = 1e9;
    for (size_t e = 0; e + 1 < lines.points.size(); ++e) {
        if (lines.edgeState[e] == NO_EDGE || std::abs(lines.points[e].x - px) > 50'000 ||
            std::abs(lines.points[e].y - py) > 50'000)
            continue;
        const double ax = (lines.points[e].x - px) * kx, ay = lines.points[e].y - py;
        const double bx = (lines.points[e + 1].x - px) * kx, by = lines.points[e + 1].y - py;
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx, ay + t * dy) * 1e-6 * METRES_PER_DEGREE);
    }
    return best;
}

// The drive with only every `stride`-th point, as a recording with gaps bridged straight.
std::vector<RecordedPoint> everyNth(const std::vector<RecordedPoint>& path, size_t stride) {
    std::vector<RecordedPoint> sparse;
    for (size_t i = 0; i < path.size(); i += stride) sparse.push_back(path[i]);
    if ((path.size() - 1) % stride != 0)
        sparse.push_back(path.back());
    return sparse;
}

void BM_CutDistanceFromTheOutlinesCrossing(benchmark::State& state) {
    const StateLines& lines = realStateLines();
    const std::vector<RecordedPoint> path =
        everyNth(crossCountryDrive(), static_cast<size_t>(state.range(0)));
    if (lines.points.empty()) {
        state.SkipWithError("no state-line resource");
        return;
    }
    double largest = 0.0, sum = 0.0;
    size_t cuts = 0, offTheLines = 0;
    for (auto _ : state) {
        const std::vector<StatePart> parts = splitByState(lines, path);
        size_t next = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            for (const RecordedPoint& p : parts[i].points) {
                if (next < path.size() && p.longitudeMicro == path[next].longitudeMicro &&
                    p.latitudeMicro == path[next].latitudeMicro) {
                    ++next;
                    continue;
                }
                if (&p != &parts[i].points.back() || next == 0 || next >= path.size())
                    continue;  // a cut is counted once, where its part ends
                // A cut where the nearest state changes, outside every outline (over water,
                // beyond a border), meets no line: counted apart.
                if (metresToNearestEdge(lines, p) > 1.0) {
                    ++offTheLines;
                    continue;
                }
                const auto crossings = crossingsNear(lines, path[next - 1], path[next], p);
                double nearest = 1e9;
                for (const auto& [x, y] : crossings)
                    nearest = std::min(
                        nearest, metresBetween(planeX(p.longitudeMicro), p.latitudeMicro, x, y));
                largest = std::max(largest, nearest);
                sum += nearest;
                ++cuts;
            }
        }
    }
    state.counters["cuts"] = static_cast<double>(cuts);
    state.counters["cuts_off_lines"] = static_cast<double>(offTheLines);
    state.counters["largest_m"] = largest;
    state.counters["mean_m"] = cuts ? sum / double(cuts) : 0.0;
    if (largest > 10.0)
        state.SkipWithError("a cut lies more than 10 m from its outline crossing");
}
// Every point (steps of 29 m), and every 700th (steps of 20 km, as gaps bridged straight).
BENCHMARK(BM_CutDistanceFromTheOutlinesCrossing)
    ->Name("state_lines/cut_distance")
    ->Arg(1)
    ->Arg(700)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

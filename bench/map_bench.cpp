// The state map's portable work, natively, on the state with the most sections of the SYNTHETIC
// full-scale container (Texas, 13,789 sections, 1.52 million points) with Texas's real
// outlines: what the map builds when a state loads (its lines in the state's plane, the pick
// index, the county index), a pick under the cursor, the decimation of every section at the
// fitted view, and the counties of the real Dalton Hwy #165 in Alaska (6,536 points).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "bench/bench_catalogs.h"
#include "bench/full_scale.h"
#include "catalog/county_lookup.h"
#include "catalog/outline_resource.h"
#include "paint/line_mask.h"
#include "paint/map_decimation.h"
#include "paint/map_labels.h"
#include "paint/map_lines.h"
#include "paint/map_view.h"
#include "paint/section_picking.h"
#include "platform/platform.h"

namespace {

// The map window's client area the figures are for, and the pick radius at 96 dpi.
constexpr int32_t MAP_WIDTH = 1000;
constexpr int32_t MAP_HEIGHT = 700;
constexpr double MAP_MARGIN = 8.0;
constexpr double PICK_RADIUS = 5.0;

const std::vector<uint8_t>& outlineBytes() {
    static const std::vector<uint8_t> bytes = [] {
        const std::span<const uint8_t> resource = platform::outlineResource();
        return std::vector<uint8_t>(resource.begin(), resource.end());
    }();
    return bytes;
}

int stateRow(int32_t fips) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (StateTable[i].fipsCode == fips)
            return i;
    return -1;
}

struct MapState {
    RoadCatalog catalog;
    StateOutlines outlines;
    StatePlane plane;
    MapLines lines;
    SectionPickIndex pick;
    MapView view;
    std::string label;
};

const MapState& texas() {
    static const MapState state = [] {
        MapState s;
        s.catalog = stateSections(syntheticContainer(), stateRow(FULL_MOST_SECTIONS_FIPS));
        readStateOutlines(outlineBytes(), FULL_MOST_SECTIONS_FIPS, s.outlines);
        s.plane = statePlaneFor(s.outlines, s.catalog);
        s.lines = sectionLines(s.catalog, s.plane);
        s.pick = buildPickIndex(s.lines, 0.87);
        PlaneBox box = s.lines.bounds;
        includeBox(box, ringLines(s.outlines, 0, s.outlines.stateRingCount, s.plane).bounds);
        s.view = fitMapView(s.plane, box, MAP_WIDTH, MAP_HEIGHT, MAP_MARGIN);
        s.label = "SYNTHETIC TX, " + std::to_string(s.catalog.size()) + " sections, " +
                  std::to_string(s.lines.points.size()) + " points";
        return s;
    }();
    return state;
}

bool ready(benchmark::State& state, const MapState& s) {
    if (s.catalog.size() != FULL_MOST_SECTIONS) {
        state.SkipWithError("no SYNTHETIC container: build synthetic_catalog_file first");
        return false;
    }
    if (s.outlines.counties.empty()) {
        state.SkipWithError("no outline resource: build outline_resource first");
        return false;
    }
    state.SetLabel(s.label);
    return true;
}

// Reading Texas's block, as a state switch does first: the yardstick of the map's load work.
void readBlock(benchmark::State& state) {
    const int row = stateRow(FULL_MOST_SECTIONS_FIPS);
    if (!ready(state, texas()))
        return;
    for (auto _ : state) {
        RoadCatalog catalog = stateSections(syntheticContainer(), row);
        benchmark::DoNotOptimize(catalog.data());
    }
}

void buildLines(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    for (auto _ : state) {
        MapLines lines = sectionLines(s.catalog, s.plane);
        benchmark::DoNotOptimize(lines.points.data());
    }
}

void buildPick(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    for (auto _ : state) {
        SectionPickIndex index = buildPickIndex(s.lines, s.view.squeeze);
        benchmark::DoNotOptimize(index.grids.data());
    }
    size_t bytes = 0;
    for (const PickGrid& grid : s.pick.grids)
        bytes += 4 * (grid.segments.size() + grid.cellStart.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

// Everything the map adds to a state switch: the state's outlines read, its plane chosen, its
// lines, the pick index and the county index built.
void loadState(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    for (auto _ : state) {
        StateOutlines outlines;
        readStateOutlines(outlineBytes(), FULL_MOST_SECTIONS_FIPS, outlines);
        const StatePlane plane = statePlaneFor(outlines, s.catalog);
        MapLines lines = sectionLines(s.catalog, plane);
        SectionPickIndex index = buildPickIndex(lines, 0.87);
        CountyIndex counties = buildCountyIndex(outlines, plane);
        benchmark::DoNotOptimize(index.grids.data());
        benchmark::DoNotOptimize(counties.points.data());
    }
}

// A pick with every section of the state in the result (the search text " "), the cursor on a
// road (a point of a section chosen at random, nudged by up to the radius), at the fitted
// view; the slowest of the picks is a counter.
void pick(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    std::vector<uint32_t> every(s.catalog.size());
    for (uint32_t i = 0; i < every.size(); ++i) every[i] = i;
    const PickSet set = makePickSet(static_cast<uint32_t>(every.size()), every);
    std::mt19937 random(48);
    std::uniform_int_distribution<size_t> anyPoint(0, s.lines.points.size() - 1);
    std::uniform_real_distribution<double> nudge(-PICK_RADIUS, PICK_RADIUS);
    std::vector<ScreenPoint> cursors;
    for (int i = 0; i < 4096; ++i) {
        const ScreenPoint p = planeToScreen(s.view, s.lines.points[anyPoint(random)]);
        cursors.push_back({p.x + nudge(random), p.y + nudge(random)});
    }
    size_t next = 0, found = 0;
    double slowest = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const PickHit hit = pickSection(s.pick, s.lines, set, s.view,
                                        cursors[next++ % cursors.size()], PICK_RADIUS);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        slowest = std::max(slowest, ms);
        found += hit.section != NO_SECTION;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["max_ms"] = slowest;
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(next);
}

// Every section at the fitted view, as the map's first paint of the state draws them.
void decimateEvery(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    MapPolylines out;
    for (auto _ : state) {
        out.clear();
        decimateAllLines(s.lines, s.view, out);
        benchmark::DoNotOptimize(out.points.data());
    }
    state.counters["points"] = static_cast<double>(out.points.size());
}

// The same with the pixels already drawn left out, as the map draws each colour.
void decimateEveryShared(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    MapPolylines out;
    DrawnPixels drawn;
    for (auto _ : state) {
        out.clear();
        drawn.reset(s.view.width, s.view.height);
        decimateAllLines(s.lines, s.view, out, &drawn);
        benchmark::DoNotOptimize(out.points.data());
    }
    state.counters["points"] = static_cast<double>(out.points.size());
}

// Every section's shared runs at the fitted view stepped into the one-bit mask the map's
// picture takes its lines from (with the margin it keeps), the mask cleared each time.
void stepIntoMask(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    MapPolylines runs;
    DrawnPixels drawn;
    drawn.reset(s.view.width, s.view.height);
    decimateAllLines(s.lines, s.view, runs, &drawn);
    LineMask mask;
    for (auto _ : state) {
        mask.reset(s.view.width + 16, s.view.height + 16);
        drawRunsIntoMask(mask, runs, 8, 8);
        benchmark::DoNotOptimize(mask.bits.data());
    }
    // The pixels stepped: a segment's longer way across.
    double pixels = 0;
    size_t at = 0;
    for (const uint32_t length : runs.runLengths) {
        for (uint32_t i = at + 1; i < at + length; ++i)
            pixels += std::max(std::abs(runs.points[i].x - runs.points[i - 1].x),
                               std::abs(runs.points[i].y - runs.points[i - 1].y));
        at += length;
    }
    state.counters["points"] = static_cast<double>(runs.points.size());
    state.counters["pixels"] = pixels;
}

// The counties of the real Dalton Hwy #165, as the status strip names them for the candidate.
void daltonCounties(benchmark::State& state) {
    static const struct Dalton {
        StateOutlines outlines;
        CountyIndex index;
        std::vector<PlanePoint> course;
    } dalton = [] {
        Dalton d;
        const int alaska = stateRow(2);
        readStateOutlines(outlineBytes(), 2, d.outlines);
        const RoadCatalog catalog = stateSections(realContainer(), alaska);
        const StatePlane plane = statePlaneFor(d.outlines, catalog);
        d.index = buildCountyIndex(d.outlines, plane);
        for (const RoadSection& section : catalog)
            if (section.name == u"Dalton Hwy" && section.sectionNumber == 165) {
                RoadCatalog one{section};
                const MapLines lines = sectionLines(one, plane);
                d.course = lines.points;
            }
        return d;
    }();
    if (dalton.course.size() != FULL_LONGEST_SECTION || dalton.outlines.counties.empty()) {
        state.SkipWithError("no real Dalton Hwy #165 of 6,536 points or no outline resource");
        return;
    }
    state.SetLabel("AK Dalton Hwy #165, 6,536 points");
    size_t counties = 0;
    for (auto _ : state) {
        const std::vector<uint32_t> through = countiesAlong(dalton.index, dalton.course);
        counties = through.size();
        benchmark::DoNotOptimize(through.data());
    }
    state.counters["counties"] = static_cast<double>(counties);
}

// The county rings of the state's outlines, as the map's scene holds them.
MapLines countyRingLines(const MapState& s) {
    return ringLines(s.outlines, s.outlines.stateRingCount,
                     static_cast<uint32_t>(s.outlines.rings.size()) - s.outlines.stateRingCount,
                     s.plane);
}

// The points where the counties' names are tried, found once per state on the map's thread.
void countyLabelSpots(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    const MapLines rings = countyRingLines(s);
    for (auto _ : state) {
        std::vector<PlanePoint> points = countyLabelPoints(s.outlines, rings, s.view.squeeze);
        benchmark::DoNotOptimize(points.data());
    }
}

// Every label of one drawing at the fitted view: Texas's 254 county names and, as a search
// lighting many roads would, the route names of the first 40 names of the state with every
// section of each, in a font of about 7 by 14 pixels.
void placeLabels(benchmark::State& state) {
    const MapState& s = texas();
    if (!ready(state, s))
        return;
    const MapLines rings = countyRingLines(s);
    const std::vector<PlanePoint> points = countyLabelPoints(s.outlines, rings, s.view.squeeze);
    std::vector<LabelSize> sizes;
    for (const CountyOutline& county : s.outlines.counties)
        sizes.push_back({7.0 * county.name.size(), 14.0});
    std::vector<RouteLabelAsk> routes;
    std::vector<WideString> names;
    for (uint32_t line = 0; line < s.catalog.size(); ++line) {
        const WideString text = routeLabelText(s.catalog[line].name);
        auto found = std::find(names.begin(), names.end(), text);
        if (found == names.end()) {
            if (names.size() == 40)
                continue;
            names.push_back(text);
            routes.push_back({{7.0 * text.size(), 14.0}, {}});
            found = names.end() - 1;
        }
        routes[static_cast<size_t>(found - names.begin())].lines.push_back(line);
    }
    const ScreenBox legend = mapLegendBox(1.0, 150, 6);
    MapLabelInputs in;
    in.view = &s.view;
    in.sections = &s.lines;
    in.routes = routes;
    in.outlines = &s.outlines;
    in.countyRings = &rings;
    in.countyPoints = points;
    in.countySizes = sizes;
    in.keepClear = std::span<const ScreenBox>(&legend, 1);
    size_t placed = 0;
    for (auto _ : state) {
        const std::vector<MapLabel> labels = placeMapLabels(in);
        placed = labels.size();
        benchmark::DoNotOptimize(labels.data());
    }
    state.counters["labels"] = static_cast<double>(placed);
}

BENCHMARK(countyLabelSpots)
    ->Name("map/county_label_points/full_scale_tx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(placeLabels)->Name("map/labels/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(readBlock)->Name("map/read_block/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(buildLines)->Name("map/lines/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(buildPick)->Name("map/pick_index/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(loadState)->Name("map/state_load/full_scale_tx")->Unit(benchmark::kMillisecond);
// 10,000 picks a run, the slowest of them the goal's figure.
BENCHMARK(pick)
    ->Name("map/pick/full_scale_tx")
    ->Iterations(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });
BENCHMARK(decimateEvery)->Name("map/decimate/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(decimateEveryShared)
    ->Name("map/decimate_shared/full_scale_tx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(stepIntoMask)->Name("map/line_mask/full_scale_tx")->Unit(benchmark::kMillisecond);
BENCHMARK(daltonCounties)->Name("map/counties/dalton_165")->Unit(benchmark::kMillisecond);

}  // namespace

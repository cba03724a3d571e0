// The chosen section's work, natively, on the longest section of the SYNTHETIC full-scale
// container (6,536 points): decoding it and measuring its length, as updateCandidate does, and
// projecting it into the preview box, as every paint does. Reported per point.
#include <benchmark/benchmark.h>

#include "bench/bench_catalogs.h"
#include "catalog/point_decoder.h"
#include "paint/route_projection.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"

namespace {

struct Longest {
    RoadSection section;
    std::string label;
};

const Longest& longestSection() {
    static const Longest longest = [] {
        Longest found;
        for (int s = 0; s < STATE_COUNT; ++s)
            for (const RoadSection& section : stateSections(syntheticContainer(), s))
                if (section.pointCount > found.section.pointCount) {
                    found.section = section;
                    found.label = "SYNTHETIC " + wideToUtf8(StateTable[s].postalCode) + " #" +
                                  std::to_string(section.sectionNumber) + ", " +
                                  std::to_string(section.pointCount) + " points";
                }
        return found;
    }();
    return longest;
}

void perPoint(benchmark::State& state, uint32_t points) {
    state.SetLabel(longestSection().label);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void decodeAndMeasureLongest(benchmark::State& state) {
    const RoadSection& section = longestSection().section;
    if (section.pointCount == 0) {
        state.SkipWithError("no SYNTHETIC container: build synthetic_catalog_file first");
        return;
    }
    for (auto _ : state) {
        const std::vector<GeoPoint> points = decodePoints(section);
        benchmark::DoNotOptimize(routeLengthMiles(points));
    }
    perPoint(state, section.pointCount);
}

void projectLongest(benchmark::State& state) {
    const RoadSection& section = longestSection().section;
    if (section.pointCount == 0) {
        state.SkipWithError("no SYNTHETIC container: build synthetic_catalog_file first");
        return;
    }
    const std::vector<GeoPoint> points = decodePoints(section);
    for (auto _ : state) {
        const std::vector<DevicePoint> device = projectRoute(points, 1.0);
        benchmark::DoNotOptimize(device.data());
    }
    perPoint(state, section.pointCount);
}

BENCHMARK(decodeAndMeasureLongest)->Name("section/decode_and_measure/longest");
BENCHMARK(projectLongest)->Name("section/project/longest");

}  // namespace

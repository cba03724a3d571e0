// Reading one state's block natively, on the SYNTHETIC full-scale container: the block with
// most sections and the largest block, each one linear pass.
#include <benchmark/benchmark.h>

#include "bench/bench_catalogs.h"
#include "bench/full_scale.h"
#include "catalog/container_reader.h"
#include "catalog/unnamed_road.h"

namespace {

void readBlock(benchmark::State& state, int32_t fipsCode) {
    const std::vector<uint8_t>& container = syntheticContainer();
    size_t sections = 0;
    for (auto _ : state) {
        RoadCatalog catalog;
        if (!readStateBlock(container, fipsCode, pick(UNNAMED_ROAD_TEXT, UiLanguage::English),
                            catalog)) {
            state.SkipWithError("no SYNTHETIC container: build synthetic_catalog_file first");
            return;
        }
        sections = catalog.size();
    }
    state.SetLabel("SYNTHETIC, " + std::to_string(sections) + " sections");
    state.counters["per_section"] = benchmark::Counter(
        static_cast<double>(sections),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(readBlock, most_sections, FULL_MOST_SECTIONS_FIPS)
    ->Name("catalog/read_block/most_sections")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readBlock, largest_block, FULL_LARGEST_BLOCK_FIPS)
    ->Name("catalog/read_block/largest_block")
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The name test of the road search over the state with the most sections, natively: the
// part of refreshResults that does not depend on the list box. Reported as time per name.
// Usage: wayledger_benchmarks (the build's catalog, or the file WAYLEDGER_TEST_CATALOG names).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/largest_state.h"
#include "platform/platform.h"
#include "platform/posix/catalog_file.h"
#include "sheet/road_search.h"

namespace {

// The catalog the build made, or the one WAYLEDGER_TEST_CATALOG names.
const LargestState& catalogUnderTest() {
    static const LargestState largest = [] {
        if (const char* path = std::getenv("WAYLEDGER_TEST_CATALOG"))
            platform::useCatalogFile(path);
        return largestState(platform::catalogContainer());
    }();
    return largest;
}

void nameSearch(benchmark::State& state, const char16_t* query) {
    const LargestState& largest = catalogUnderTest();
    if (largest.catalog.empty()) {
        state.SkipWithError("no road catalog: build the catalog first");
        return;
    }
    const WideString text = query;
    size_t listed = 0;
    for (auto _ : state) {
        const std::vector<uint32_t> positions = matchingPositions(largest.catalog, text);
        listed = positions.size();
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetLabel(wideToUtf8(StateTable[largest.stateIndex].postalCode) + ", " +
                   std::to_string(largest.catalog.size()) + " names, " + std::to_string(listed) +
                   " listed");
    state.counters["per_name"] = benchmark::Counter(
        static_cast<double>(largest.catalog.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(nameSearch, empty, u"");
BENCHMARK_CAPTURE(nameSearch, main, u"main");
BENCHMARK_CAPTURE(nameSearch, us_hwy, u"US Hwy");
BENCHMARK_CAPTURE(nameSearch, accented, u"Peña");
BENCHMARK_CAPTURE(nameSearch, no_match, u"zzzz");

}  // namespace

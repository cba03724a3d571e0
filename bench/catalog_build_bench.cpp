// Building the catalog from the road data, as a whole process, beside the cost of only reading
// the same files: gdal_read_all (every feature, name and point through GDAL in one process)
// and, for the record, `ogrinfo -ro -al -so` once per TIGER/Line file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "tools/catalog_builder/road_sources.h"

namespace {

namespace fs = std::filesystem;

void runEach(benchmark::State& state, const std::vector<std::vector<std::string>>& commands) {
    for (auto _ : state) {
        for (const std::vector<std::string>& command : commands) {
            if (!runProgram(command)) {
                state.SkipWithError(("could not run " + command[0]).c_str());
                return;
            }
        }
    }
}

void catalogBuilder(benchmark::State& state) {
    fs::create_directories(WAYLEDGER_BENCH_WORK);
    const fs::path out = fs::path(WAYLEDGER_BENCH_WORK) / "catalog-build.gtr";
    const fs::path summary = fs::path(WAYLEDGER_BENCH_WORK) / "catalog-build.summary.txt";
    runEach(state, {{WAYLEDGER_BENCH_CATALOG_BUILDER, "--roads", WAYLEDGER_BENCH_ROAD_DATA, "--out",
                     out.string(), "--summary", summary.string()}});
}

void readAllFeatures(benchmark::State& state) {
    runEach(state, {{WAYLEDGER_BENCH_GDAL_READ_ALL, WAYLEDGER_BENCH_ROAD_DATA}});
}

void ogrinfoSummaries(benchmark::State& state) {
    std::vector<std::vector<std::string>> commands;
    for (const auto& [fips, file] : findRoadSources(WAYLEDGER_BENCH_ROAD_DATA, "").tiger)
        commands.push_back({"ogrinfo", "-ro", "-al", "-so", file.path});
    runEach(state, commands);
    state.SetLabel(std::to_string(commands.size()) + " files");
}

BENCHMARK(catalogBuilder)
    ->Name("catalog/build/catalog_builder")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(readAllFeatures)
    ->Name("catalog/build/gdal_read_all")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(ogrinfoSummaries)
    ->Name("catalog/build/ogrinfo_summary")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

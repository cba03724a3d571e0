// Building the catalog from the road data, as a whole process, beside the cost of only reading
// the same files: gdal_read_all (every feature, name and point through GDAL in one process,
// on one thread) and, for the record, `ogrinfo -ro -al -so` once per TIGER/Line file.
// The builder builds states side by side on as many threads as it may use processors, so it
// is held against the read like with like: both on the same one processor, by the processor
// time of the process (user and system, from wait4) and, for the record, by wall time; its
// run on every processor is timed for the record too. The counter cpu_ms carries the
// processor time of each run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "tools/catalog_builder/road_sources.h"

namespace {

namespace fs = std::filesystem;

constexpr int EVERY_PROCESSOR = -1;

void runEach(benchmark::State& state, const std::vector<std::vector<std::string>>& commands,
             int cpu) {
    double cpuSeconds = 0;
    for (auto _ : state) {
        for (const std::vector<std::string>& command : commands) {
            const ProgramRun run = runProgramMeasured(command, cpu);
            if (!run.ok) {
                state.SkipWithError(("could not run " + command[0]).c_str());
                return;
            }
            cpuSeconds += run.cpuSeconds;
        }
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1e3 / static_cast<double>(state.iterations()));
    if (cpu >= 0)
        state.SetLabel("processor " + std::to_string(cpu) + " alone");
}

std::vector<std::string> builderCommand() {
    fs::create_directories(WAYLEDGER_BENCH_WORK);
    const fs::path out = fs::path(WAYLEDGER_BENCH_WORK) / "catalog-build.gtr";
    const fs::path summary = fs::path(WAYLEDGER_BENCH_WORK) / "catalog-build.summary.txt";
    return {WAYLEDGER_BENCH_CATALOG_BUILDER,
            "--roads",
            WAYLEDGER_BENCH_ROAD_DATA,
            "--out",
            out.string(),
            "--summary",
            summary.string()};
}

void catalogBuilder(benchmark::State& state) {
    runEach(state, {builderCommand()}, EVERY_PROCESSOR);
}

void catalogBuilderOneProcessor(benchmark::State& state) {
    runEach(state, {builderCommand()}, lastUsableProcessor());
}

void readAllFeatures(benchmark::State& state) {
    runEach(state, {{WAYLEDGER_BENCH_GDAL_READ_ALL, WAYLEDGER_BENCH_ROAD_DATA}},
            lastUsableProcessor());
}

void ogrinfoSummaries(benchmark::State& state) {
    std::vector<std::vector<std::string>> commands;
    for (const auto& [fips, file] : findRoadSources(WAYLEDGER_BENCH_ROAD_DATA, "").tiger)
        commands.push_back({"ogrinfo", "-ro", "-al", "-so", file.path});
    runEach(state, commands, EVERY_PROCESSOR);
    state.SetLabel(std::to_string(commands.size()) + " files");
}

BENCHMARK(catalogBuilder)
    ->Name("catalog/build/catalog_builder")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(catalogBuilderOneProcessor)
    ->Name("catalog/build/catalog_builder_one_processor")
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

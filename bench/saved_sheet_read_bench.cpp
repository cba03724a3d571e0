// Opening a saved sheet natively: the file read in chunks and every track matched against the
// catalog, with the rows' lengths, beside the program writing the same sheet into a real file
// (the goal's comparison) and beside reading the same file in the same chunks and doing
// nothing else. Two sheets of the real catalog: its longest section repeated until the sheet
// has five million points (open/copies) and every section of every state once
// (open/distinct). The peak resident memory of the process is reported.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_catalogs.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "gpx/saved_sheet_reader.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"

namespace {

constexpr size_t WANTED_POINTS = 5'000'000;

const MileageSheet& copiesSheet() {
    static const MileageSheet rows = [] {
        const std::vector<uint8_t>& container = realContainer();
        SheetEntry longest;
        for (int s = 0; s < STATE_COUNT; ++s)
            for (const RoadSection& section : stateSections(container, s))
                if (section.pointCount > longest.section.pointCount)
                    longest = {section, s, routeLengthMiles(decodePoints(section))};
        return MileageSheet(WANTED_POINTS / std::max(1u, longest.section.pointCount) + 1, longest);
    }();
    return rows;
}

const MileageSheet& distinctSheet() {
    static const MileageSheet rows = [] {
        const std::vector<uint8_t>& container = realContainer();
        MileageSheet all;
        for (int s = 0; s < STATE_COUNT; ++s)
            for (const RoadSection& section : stateSections(container, s))
                all.push_back({section, s, routeLengthMiles(decodePoints(section))});
        return all;
    }();
    return rows;
}

const MileageSheet& sheetOf(const std::string& key) {
    return key == "copies" ? copiesSheet() : distinctSheet();
}

// The program's save of `rows` into `final`, an existing file there replaced.
bool writeSheet(const MileageSheet& rows, const std::filesystem::path& final) {
    std::filesystem::remove(final);
    std::filesystem::path partial = final;
    partial += ".partial";
    std::filesystem::remove(partial);
    PartialFile output;
    platform::CreateOutcome outcome;
    output.handle = platform::createNewFile(partial.u16string(), outcome);
    return outcome == platform::CreateOutcome::Created && writeGpxDocument(rows, output) &&
           output.commit(final.u16string());
}

std::filesystem::path sheetPath(const std::string& key) {
    return std::filesystem::temp_directory_path() / ("wayledger-bench-open-" + key + ".gpx");
}

// The sheet written once by the program's writer, for the reading benchmarks.
const std::filesystem::path& sheetFile(const std::string& key) {
    static std::map<std::string, std::filesystem::path> files;
    auto found = files.find(key);
    if (found == files.end()) {
        const std::filesystem::path path = sheetPath(key);
        found = files.emplace(key, writeSheet(sheetOf(key), path) ? path : "").first;
    }
    return found->second;
}

ByteReader fileReader(std::FILE* file) {
    return [file](uint8_t* buffer, size_t capacity) -> int64_t {
        const size_t count = std::fread(buffer, 1, capacity, file);
        return std::ferror(file) ? -1 : static_cast<int64_t>(count);
    };
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void openSavedSheet(benchmark::State& state, const std::string& key) {
    const std::filesystem::path& path = sheetFile(key);
    const std::vector<uint8_t>& container = realContainer();
    if (path.empty()) {
        state.SkipWithError("could not write the sheet");
        return;
    }
    const size_t limit = longestSavedLine(container, UNNAMED_ROAD_TEXT);
    size_t points = 0, rows = 0;
    const double residentBefore = peakResidentMegabytes();
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        const SavedSheetResult result =
            readSavedSheet(fileReader(file), container, UNNAMED_ROAD_TEXT, limit);
        std::fclose(file);
        if (result.problem != SavedSheetProblem::None) {
            state.SkipWithError("the sheet was refused");
            return;
        }
        rows = result.rows.size();
        points = 0;
        for (const SheetEntry& row : result.rows) points += row.section.pointCount;
    }
    const auto bytes = std::filesystem::file_size(path);
    state.SetLabel(std::to_string(rows) + " tracks, " + std::to_string(points) + " points, " +
                   std::to_string(bytes) + " bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_growth_MB"] = peakResidentMegabytes() - residentBefore;
}

// The same sheet saved by the program into a file of its own.
void writeSameSheet(benchmark::State& state, const std::string& key) {
    const MileageSheet& rows = sheetOf(key);
    const std::filesystem::path path = sheetPath(key + "-written");
    for (auto _ : state) {
        if (!writeSheet(rows, path)) {
            state.SkipWithError("could not write the sheet");
            return;
        }
    }
    std::filesystem::remove(path);
}

void readSameFileOnly(benchmark::State& state, const std::string& key) {
    const std::filesystem::path& path = sheetFile(key);
    std::vector<uint8_t> chunk(SAVED_SHEET_CHUNK);
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        size_t total = 0;
        while (const size_t n = std::fread(chunk.data(), 1, chunk.size(), file)) total += n;
        std::fclose(file);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

const bool registered = [] {
    for (const std::string key : {"copies", "distinct"}) {
        benchmark::RegisterBenchmark(("open/" + key).c_str(), openSavedSheet, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("open/" + key + "_write").c_str(), writeSameSheet, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("open/" + key + "_read_only").c_str(), readSameFileOnly, key)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace

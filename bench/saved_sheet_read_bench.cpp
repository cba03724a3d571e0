// Opening a saved sheet of five million points of the real catalog, natively: the file read
// in chunks and every track matched against the catalog, beside reading the same file in the
// same chunks and doing nothing else. The peak resident memory of the process is reported.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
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

// The longest section of the real catalog, repeated until the sheet has five million points,
// written once by the program's writer.
const std::filesystem::path& largeSheetFile() {
    static const std::filesystem::path path = [] {
        const std::vector<uint8_t>& container = realContainer();
        SheetEntry longest;
        for (int s = 0; s < STATE_COUNT; ++s)
            for (const RoadSection& section : stateSections(container, s))
                if (section.pointCount > longest.section.pointCount)
                    longest = {section, s, routeLengthMiles(decodePoints(section))};
        const MileageSheet rows(WANTED_POINTS / std::max(1u, longest.section.pointCount) + 1,
                                longest);
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        const std::filesystem::path final = folder / "wayledger-bench-open.gpx";
        std::filesystem::remove(final);
        PartialFile output;
        platform::CreateOutcome outcome;
        output.handle = platform::createNewFile(
            (folder / "wayledger-bench-open.gpx.partial").u16string(), outcome);
        if (outcome != platform::CreateOutcome::Created || !writeGpxDocument(rows, output) ||
            !output.commit(final.u16string()))
            return std::filesystem::path();
        return final;
    }();
    return path;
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

void openLargeSavedSheet(benchmark::State& state) {
    const std::filesystem::path& path = largeSheetFile();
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

void readSameFileOnly(benchmark::State& state) {
    const std::filesystem::path& path = largeSheetFile();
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

BENCHMARK(openLargeSavedSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(readSameFileOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

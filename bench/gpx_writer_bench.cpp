// Writing a large sheet as GPX, natively: the document streamed through the pending buffer
// into a real file, then committed (final write, flush to disk, rename). Reported per point
// and as bytes per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "tests/support/sheet_fixture.h"

namespace {

void writeLargeSheet(benchmark::State& state) {
    static const SheetFixture sheet = randomSheet(2024, 1'050'000, 6536);
    size_t points = 0;
    for (const SheetEntry& row : sheet.rows) points += row.section.pointCount;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const WideString temporary = (folder / "wayledger-bench.gpx.partial").u16string();
    const WideString final = (folder / "wayledger-bench.gpx").u16string();
    uint64_t bytes = 0;
    for (auto _ : state) {
        {
            PartialFile output;
            platform::CreateOutcome outcome;
            output.handle = platform::createNewFile(temporary, outcome);
            if (outcome != platform::CreateOutcome::Created ||
                !writeGpxDocument(sheet.rows, output) || !output.commit(final)) {
                state.SkipWithError("could not write the document");
                return;
            }
        }
        bytes = std::filesystem::file_size(final);
        std::filesystem::remove(final);
    }
    state.SetLabel(std::to_string(sheet.rows.size()) + " rows, " + std::to_string(points) +
                   " points, " + std::to_string(bytes) + " bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(writeLargeSheet)->Unit(benchmark::kMillisecond);

}  // namespace

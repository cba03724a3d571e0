// Saving and opening sheets of stretches beside sheets of whole sections with as many points,
// natively: the real catalog's longest section, whole or its middle half, repeated until the
// sheet has two million points. Reported per written point, so that the two compare, in wall
// time: an open measures its rows on helper threads, whose work the reading thread's own
// processor time leaves out. An open whose rows are not the written ones fails the run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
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
#include "sheet/section_stretch.h"

namespace {

constexpr size_t WANTED_POINTS = 2'000'000;

struct BenchSheet {
    MileageSheet rows;
    size_t points = 0;
    std::filesystem::path file;
};

SheetEntry longestSection() {
    const std::vector<uint8_t>& container = realContainer();
    SheetEntry longest;
    for (int s = 0; s < STATE_COUNT; ++s)
        for (const RoadSection& section : stateSections(container, s))
            if (section.pointCount > longest.section.pointCount)
                longest = {section, s, routeLengthMiles(decodePoints(section))};
    return longest;
}

bool writeSheet(const MileageSheet& rows, const std::filesystem::path& final) {
    std::filesystem::remove(final);
    PartialFile output;
    platform::CreateOutcome outcome;
    std::filesystem::path partial = final;
    partial += ".partial";
    output.handle = platform::createNewFile(partial.u16string(), outcome);
    return outcome == platform::CreateOutcome::Created && writeGpxDocument(rows, output) &&
           output.commit(final.u16string());
}

// Whole sections, or the middle half of each as a stretch; written once for the opening.
const BenchSheet& benchSheet(bool stretches) {
    static const std::array<BenchSheet, 2> sheets = [] {
        const SheetEntry whole = longestSection();
        const uint32_t n = whole.section.pointCount;
        std::array<BenchSheet, 2> made;
        // Without the catalog there is no section to repeat: both sheets stay empty and the
        // runs fail.
        if (n < 4)
            return made;
        const SectionMeasure measure = measureSection(decodePoints(whole.section));
        const SheetEntry part = stretchEntry(whole.section, whole.stateIndex, measure,
                                             *stretchBetween(measure, n / 4, 3 * n / 4));
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        for (int s = 0; s < 2; ++s) {
            const SheetEntry& row = s ? part : whole;
            const size_t rowPoints = s ? part.stretch->last - part.stretch->first + 1 : n;
            made[s].rows.assign(WANTED_POINTS / rowPoints + 1, row);
            made[s].points = made[s].rows.size() * rowPoints;
            made[s].file =
                folder / (s ? "wayledger-bench-stretches.gpx" : "wayledger-bench-whole.gpx");
            if (!writeSheet(made[s].rows, made[s].file))
                made[s].file.clear();
        }
        return made;
    }();
    return sheets[stretches ? 1 : 0];
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether the opened rows are the written ones: the same sections, states, stretches and
// lengths, to the bit.
bool sameRows(const MileageSheet& opened, const MileageSheet& written) {
    if (opened.size() != written.size())
        return false;
    for (size_t i = 0; i < opened.size(); ++i) {
        const SheetEntry& a = opened[i];
        const SheetEntry& b = written[i];
        if (a.section.packedPoints != b.section.packedPoints || a.stateIndex != b.stateIndex ||
            !sameBits(a.miles, b.miles) || a.stretch.has_value() != b.stretch.has_value())
            return false;
        if (a.stretch &&
            (a.stretch->first != b.stretch->first || a.stretch->last != b.stretch->last ||
             !sameBits(a.stretch->startMile, b.stretch->startMile) ||
             !sameBits(a.stretch->endMile, b.stretch->endMile) ||
             !sameBits(a.stretch->sectionMiles, b.stretch->sectionMiles)))
            return false;
    }
    return true;
}

void perPoint(benchmark::State& state, const BenchSheet& sheet) {
    state.SetLabel(std::to_string(sheet.rows.size()) + " rows, " + std::to_string(sheet.points) +
                   " points");
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(sheet.points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void saveSheet(benchmark::State& state, bool stretches) {
    const BenchSheet& sheet = benchSheet(stretches);
    if (sheet.rows.empty()) {
        state.SkipWithError("no section to repeat: the catalog could not be read");
        return;
    }
    const std::filesystem::path final =
        std::filesystem::temp_directory_path() / "wayledger-bench-stretch-save.gpx";
    for (auto _ : state)
        if (!writeSheet(sheet.rows, final)) {
            state.SkipWithError("could not write the sheet");
            return;
        }
    std::filesystem::remove(final);
    perPoint(state, sheet);
}

void openSheet(benchmark::State& state, bool stretches) {
    const BenchSheet& sheet = benchSheet(stretches);
    if (sheet.file.empty()) {
        state.SkipWithError("could not write the sheet");
        return;
    }
    const std::vector<uint8_t>& container = realContainer();
    const size_t limit = longestSavedLine(container, UNNAMED_ROAD_TEXT);
    for (auto _ : state) {
        std::FILE* file = std::fopen(sheet.file.c_str(), "rb");
        const SavedSheetResult result = readSavedSheet(
            [file](uint8_t* buffer, size_t capacity) -> int64_t {
                const size_t count = std::fread(buffer, 1, capacity, file);
                return std::ferror(file) ? -1 : static_cast<int64_t>(count);
            },
            container, UNNAMED_ROAD_TEXT, limit);
        std::fclose(file);
        if (result.problem != SavedSheetProblem::None) {
            state.SkipWithError("the sheet was refused");
            return;
        }
        // Compared outside the timing.
        state.PauseTiming();
        const bool same = sameRows(result.rows, sheet.rows);
        state.ResumeTiming();
        if (!same) {
            state.SkipWithError("the opened rows are not the written ones");
            return;
        }
    }
    perPoint(state, sheet);
}

BENCHMARK_CAPTURE(saveSheet, whole, false)
    ->Name("stretch/save/whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(saveSheet, stretches, true)
    ->Name("stretch/save/stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, whole, false)
    ->Name("stretch/open/whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, stretches, true)
    ->Name("stretch/open/stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

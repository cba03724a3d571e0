// Saving and opening sheets of stretches beside sheets of whole sections with as many points,
// natively: the real catalog's longest section, whole or its middle half, repeated until the
// sheet has two million points; and short rows of ten points, whole sections or stretches of
// sections two points longer, where a row's own cost beyond its points shows. Reported per written
// point, so that the two compare, in wall time: an open measures its rows on helper threads, whose
// work the reading thread's own processor time leaves out. An open whose rows are not the written
// ones fails the run.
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

// The sheets compared: long rows, whole sections or the middle half of each as a stretch;
// and short rows, where what a row costs beyond its points shows.
enum class SheetKind { Whole, Stretches, ShortWhole, ShortStretches, Pieces };

constexpr uint32_t SHORT_POINTS = 10;

// Rows repeated in turn until the sheet has WANTED_POINTS points, written once for the opening.
BenchSheet repeatedSheet(const std::vector<SheetEntry>& rows, const char* fileName) {
    BenchSheet made;
    if (rows.empty())
        return made;
    for (size_t i = 0; made.points < WANTED_POINTS; ++i) {
        const SheetEntry& row = rows[i % rows.size()];
        made.rows.push_back(row);
        made.points +=
            row.stretch ? row.stretch->last - row.stretch->first + 1 : row.section.pointCount;
    }
    made.file = std::filesystem::temp_directory_path() / fileName;
    if (!writeSheet(made.rows, made.file))
        made.file.clear();
    return made;
}

// Every section of the real catalog of SHORT_POINTS points whole; and of every section two
// points longer, the stretch between its second point and its last but one, as many points:
// each stretch's section is walked for its miles along it, hardly more than its own points.
std::array<std::vector<SheetEntry>, 2> shortRows() {
    const std::vector<uint8_t>& container = realContainer();
    std::array<std::vector<SheetEntry>, 2> rows;
    for (int s = 0; s < STATE_COUNT; ++s)
        for (const RoadSection& section : stateSections(container, s)) {
            if (section.pointCount == SHORT_POINTS) {
                rows[0].push_back({section, s, routeLengthMiles(decodePoints(section))});
            } else if (section.pointCount == SHORT_POINTS + 2) {
                const SectionMeasure measure = measureSection(decodePoints(section));
                rows[1].push_back(
                    stretchEntry(section, s, measure, *stretchBetween(measure, 1, SHORT_POINTS)));
            }
        }
    return rows;
}

// The longest section cut into stretches of SHORT_POINTS points, each starting where the one
// before ends, in order: a long road taken a piece at a time, each row's section walked whole
// for its miles along it.
std::vector<SheetEntry> piecesOf(const SheetEntry& whole, const SectionMeasure& measure) {
    std::vector<SheetEntry> pieces;
    const uint32_t n = whole.section.pointCount;
    for (uint32_t first = 0; first + SHORT_POINTS <= n; first += SHORT_POINTS - 1)
        pieces.push_back(stretchEntry(whole.section, whole.stateIndex, measure,
                                      *stretchBetween(measure, first, first + SHORT_POINTS - 1)));
    return pieces;
}

const BenchSheet& benchSheet(SheetKind kind) {
    static const std::array<BenchSheet, 5> sheets = [] {
        std::array<BenchSheet, 5> made;
        const SheetEntry whole = longestSection();
        const uint32_t n = whole.section.pointCount;
        // Without the catalog there is no section to repeat: the sheets stay empty and the
        // runs fail.
        if (n < 4)
            return made;
        const SectionMeasure measure = measureSection(decodePoints(whole.section));
        const SheetEntry part = stretchEntry(whole.section, whole.stateIndex, measure,
                                             *stretchBetween(measure, n / 4, 3 * n / 4));
        made[0] = repeatedSheet({whole}, "wayledger-bench-whole.gpx");
        made[1] = repeatedSheet({part}, "wayledger-bench-stretches.gpx");
        const std::array<std::vector<SheetEntry>, 2> rows = shortRows();
        made[2] = repeatedSheet(rows[0], "wayledger-bench-short-whole.gpx");
        made[3] = repeatedSheet(rows[1], "wayledger-bench-short-stretches.gpx");
        made[4] = repeatedSheet(piecesOf(whole, measure), "wayledger-bench-pieces.gpx");
        return made;
    }();
    return sheets[static_cast<size_t>(kind)];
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
    state.counters["per_row"] = benchmark::Counter(
        static_cast<double>(sheet.rows.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void saveSheet(benchmark::State& state, SheetKind kind) {
    const BenchSheet& sheet = benchSheet(kind);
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

void openSheet(benchmark::State& state, SheetKind kind) {
    const BenchSheet& sheet = benchSheet(kind);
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

BENCHMARK_CAPTURE(saveSheet, whole, SheetKind::Whole)
    ->Name("stretch/save/whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(saveSheet, stretches, SheetKind::Stretches)
    ->Name("stretch/save/stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(saveSheet, short_whole, SheetKind::ShortWhole)
    ->Name("stretch/save/short_whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(saveSheet, short_stretches, SheetKind::ShortStretches)
    ->Name("stretch/save/short_stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(saveSheet, pieces, SheetKind::Pieces)
    ->Name("stretch/save/pieces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, whole, SheetKind::Whole)
    ->Name("stretch/open/whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, stretches, SheetKind::Stretches)
    ->Name("stretch/open/stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, short_whole, SheetKind::ShortWhole)
    ->Name("stretch/open/short_whole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, short_stretches, SheetKind::ShortStretches)
    ->Name("stretch/open/short_stretches")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(openSheet, pieces, SheetKind::Pieces)
    ->Name("stretch/open/pieces")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

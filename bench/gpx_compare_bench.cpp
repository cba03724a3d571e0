// GPX writing, natively, on two sheets: every section of the real catalog's largest block, and
// every section of the SYNTHETIC full-scale container's largest block (over two million
// points). Side by side in one run: the program's writer (writeGpxDocument into a real file),
// a plain writer with one snprintf per line into a file buffered alike, and two other programs
// writing the same tracks from the same data, the GPX the plain writer made: GDAL's ogr2ogr
// and GPSBabel, each also timed reading the same input and writing nothing, so that their
// writing cost can be told from their start-up and their reading. Each writer's file is read
// back through GDAL (bench/gpx_read_back.h): it must hold the sheet's tracks with their names
// and its points with the coordinates GDAL reads from the sheet's own document, bit for bit,
// or the benchmark fails instead of reporting a ratio; the counters say what it held.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "bench/bench_catalogs.h"
#include "bench/gpx_read_back.h"
#include "bench/process_run.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "tests/support/plain_gpx_writer.h"

namespace {

namespace fs = std::filesystem;

struct GpxSheet {
    std::string label;
    MileageSheet rows;
    size_t points = 0;
    fs::path input;  // the document, for the other programs to read
};

GpxSheet sheetOf(const std::vector<uint8_t>& container, const char* what, const char* file) {
    GpxSheet sheet;
    const int state = largestBlockState(container);
    for (const RoadSection& section : stateSections(container, state)) {
        sheet.rows.push_back({section, state, 0.0});
        sheet.points += section.pointCount;
    }
    fs::create_directories(WAYLEDGER_BENCH_WORK);
    sheet.input = fs::path(WAYLEDGER_BENCH_WORK) / file;
    if (FILE* out = std::fopen(sheet.input.c_str(), "wb")) {
        writePlainGpx(sheet.rows,
                      [&](const char* bytes, size_t count) { std::fwrite(bytes, 1, count, out); });
        std::fclose(out);
    }
    sheet.label = std::string(what) + " " +
                  (state >= 0 ? wideToUtf8(StateTable[state].postalCode) : std::string("?")) +
                  ", " + std::to_string(sheet.rows.size()) + " rows, " +
                  std::to_string(sheet.points) + " points";
    return sheet;
}

const GpxSheet& realSheet() {
    static const GpxSheet sheet = sheetOf(realContainer(), "real", "real-largest-block.gpx");
    return sheet;
}

const GpxSheet& fullScaleSheet() {
    static const GpxSheet sheet =
        sheetOf(syntheticContainer(), "SYNTHETIC", "SYNTHETIC-largest-block.gpx");
    return sheet;
}

fs::path outputPath(const char* name) {
    return fs::path(WAYLEDGER_BENCH_WORK) / name;
}

bool ready(benchmark::State& state, const GpxSheet& sheet) {
    if (sheet.rows.empty()) {
        state.SkipWithError("no catalog: build the catalog and the SYNTHETIC container first");
        return false;
    }
    return true;
}

void finish(benchmark::State& state, const GpxSheet& sheet) {
    state.SetLabel(sheet.label);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(sheet.points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What GDAL reads from the sheet's own document (the plain writer's, byte for byte what the
// program writes), with the names checked against the sheet's rows: what every writer's file
// must read back as.
const GpxContents& reference(const GpxSheet& sheet, std::string& problem) {
    static std::map<std::string, GpxContents> readings;
    static std::map<std::string, std::string> problems;
    if (!readings.count(sheet.label)) {
        GpxContents contents = readBackGpx(sheet.input);
        std::string& p = problems[sheet.label];
        if (!contents.read || contents.tracks != sheet.rows.size() ||
            contents.points != sheet.points)
            p = "the sheet's document reads back as " + describe(contents);
        for (size_t i = 0; p.empty() && i < sheet.rows.size(); ++i)
            if (contents.names[i] != wideToUtf8(trackName(sheet.rows[i])))
                p = "the sheet's document names track " + std::to_string(i + 1) + " [" +
                    contents.names[i] + "]";
        readings[sheet.label] = std::move(contents);
    }
    problem = problems[sheet.label];
    return readings[sheet.label];
}

// Reads the writer's file back; false, with the benchmark failed, unless it holds one track
// per row with the row's name and every point of the sheet with the same coordinates, bit for
// bit, as GDAL reads from the sheet's document. Each writer's file of each sheet is read once
// (a repetition writes the same bytes again), the later repetitions take the first reading.
bool holdsTheSheet(benchmark::State& state, const GpxSheet& sheet, const fs::path& file,
                   const std::string& writer) {
    struct Reading {
        uint64_t tracks = 0, points = 0, bytes = 0;
        std::string difference;
    };
    static std::map<std::string, Reading> readings;
    const std::string key = writer + " " + sheet.label;
    if (!readings.count(key)) {
        const GpxContents contents = readBackGpx(file);
        std::string problem;
        const GpxContents& want = reference(sheet, problem);
        Reading& r = readings[key];
        r = {contents.tracks, contents.points, contents.bytes, problem};
        if (r.difference.empty() && !contents.read)
            r.difference = describe(contents);
        if (r.difference.empty())
            r.difference = firstDifference(contents, want);
    }
    const Reading& reading = readings[key];
    state.counters["tracks"] = static_cast<double>(reading.tracks);
    state.counters["points"] = static_cast<double>(reading.points);
    state.counters["bytes"] = static_cast<double>(reading.bytes);
    // Every track name and every coordinate compared: the count of each, for the table.
    state.counters["names_same"] = reading.difference.empty() ? reading.tracks : 0;
    state.counters["coordinates_same"] = reading.difference.empty() ? 2.0 * reading.points : 0;
    if (reading.difference.empty())
        return true;
    state.SkipWithError((writer + "'s GPX differs from the sheet: " + reading.difference).c_str());
    return false;
}

// The program's writer: the document streamed into a new file, the rest flushed, the file
// closed. Like the other programs' output, the file is removed untimed before the next run.
// Once more, untimed, into a file that is kept and read back.
void oursWriter(benchmark::State& state, const GpxSheet* sheet) {
    if (!ready(state, *sheet))
        return;
    const auto write = [&](bool keep) {
        PartialFile output;
        platform::CreateOutcome outcome = platform::CreateOutcome::Failed;
        output.handle = platform::createNewFile(outputPath("ours.gpx").u16string(), outcome);
        if (!writeGpxDocument(sheet->rows, output) || !output.flushPending())
            return false;
        if (keep)
            return output.commit(outputPath("ours-kept.gpx").u16string());
        output.committed = true;  // closed as it is, removed after the timing
        return true;
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove(outputPath("ours.gpx"), ignored);
        state.ResumeTiming();
        if (!write(false)) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    std::error_code ignored;
    fs::remove(outputPath("ours.gpx"), ignored);
    fs::remove(outputPath("ours-kept.gpx"), ignored);
    if (!write(true)) {
        state.SkipWithError("the writer failed");
        return;
    }
    const bool holds =
        holdsTheSheet(state, *sheet, outputPath("ours-kept.gpx"), "writeGpxDocument");
    fs::remove(outputPath("ours-kept.gpx"), ignored);
    if (holds)
        finish(state, *sheet);
}

// One snprintf per line into a file with a buffer of the writer's flush size; removed
// untimed before the next run, as every writer's output.
void plainWriter(benchmark::State& state, const GpxSheet* sheet) {
    if (!ready(state, *sheet))
        return;
    const fs::path path = outputPath("plain.gpx");
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(path.c_str());
        state.ResumeTiming();
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) {
            state.SkipWithError("cannot create the plain writer's file");
            return;
        }
        std::setvbuf(out, nullptr, _IOFBF, GPX_FLUSH_THRESHOLD);
        writePlainGpx(sheet->rows,
                      [&](const char* bytes, size_t count) { std::fwrite(bytes, 1, count, out); });
        std::fclose(out);
    }
    std::remove(path.c_str());
    finish(state, *sheet);
}

// Another program, as a whole process; its output file is removed before each run, untimed,
// and the last one read back when the program writes one.
void otherProgram(benchmark::State& state, const GpxSheet* sheet,
                  std::vector<std::string> (*command)(const fs::path& input, const fs::path& out),
                  bool writes) {
    if (!ready(state, *sheet))
        return;
    const fs::path out = outputPath("other.gpx");
    const std::vector<std::string> arguments = command(sheet->input, out);
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove(out, ignored);
        state.ResumeTiming();
        if (!runProgram(arguments)) {
            state.SkipWithError(("could not run " + arguments[0]).c_str());
            return;
        }
    }
    const bool holds = !writes || holdsTheSheet(state, *sheet, out, arguments[0]);
    std::error_code ignored;
    fs::remove(out, ignored);  // a file of up to a few hundred megabytes, read back already
    if (holds)
        finish(state, *sheet);
}

std::vector<std::string> ogr2ogrWrite(const fs::path& input, const fs::path& out) {
    return {"ogr2ogr", "-f", "GPX", out.string(), input.string(), "tracks"};
}
// The same reading into GDAL's in-memory store, which writes no file.
std::vector<std::string> ogr2ogrRead(const fs::path& input, const fs::path&) {
    return {"ogr2ogr", "-f", "Memory", "in-memory", input.string(), "tracks"};
}
std::vector<std::string> gpsbabelWrite(const fs::path& input, const fs::path& out) {
    return {"gpsbabel", "-t", "-i", "gpx", "-f", input.string(), "-o", "gpx", "-F", out.string()};
}
// Reading only: GPSBabel without an output.
std::vector<std::string> gpsbabelRead(const fs::path& input, const fs::path&) {
    return {"gpsbabel", "-t", "-i", "gpx", "-f", input.string()};
}

[[maybe_unused]] const bool registered = [] {
    struct Sheet {
        const char* key;
        const GpxSheet* (*get)();
    };
    const Sheet sheets[] = {{"real_largest_block", [] { return &realSheet(); }},
                            {"full_scale_largest_block", [] { return &fullScaleSheet(); }}};
    for (const Sheet& s : sheets) {
        const std::string key = s.key;
        auto get = s.get;
        benchmark::RegisterBenchmark(("gpx/ours/" + key).c_str(),
                                     [get](benchmark::State& st) { oursWriter(st, get()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("gpx/plain/" + key).c_str(),
                                     [get](benchmark::State& st) { plainWriter(st, get()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        struct Other {
            const char* name;
            std::vector<std::string> (*command)(const fs::path&, const fs::path&);
            bool writes;
        };
        const Other others[] = {{"ogr2ogr", ogr2ogrWrite, true},
                                {"ogr2ogr_read", ogr2ogrRead, false},
                                {"gpsbabel", gpsbabelWrite, true},
                                {"gpsbabel_read", gpsbabelRead, false}};
        for (const Other& other : others)
            benchmark::RegisterBenchmark(("gpx/" + std::string(other.name) + "/" + key).c_str(),
                                         [get, other](benchmark::State& st) {
                                             otherProgram(st, get(), other.command, other.writes);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
    }
    return true;
}();

}  // namespace

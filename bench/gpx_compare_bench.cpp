// GPX writing, natively, on two sheets: every section of the real catalog's largest block, and
// every section of the SYNTHETIC full-scale container's largest block (over two million
// points). Side by side in one run: the program's writer (writeGpxDocument into a real file),
// a plain writer with one snprintf per line into a file buffered alike, and two other programs
// writing the same tracks from the same data, the GPX the plain writer made: GDAL's ogr2ogr
// and GPSBabel, each also timed reading the same input and writing nothing, so that their
// writing cost can be told from their start-up and their reading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_catalogs.h"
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

// The program's writer: the document streamed into a new file, the rest flushed; the file,
// never committed, goes when it is closed.
void oursWriter(benchmark::State& state, const GpxSheet* sheet) {
    if (!ready(state, *sheet))
        return;
    const WideString path = outputPath("ours.gpx").u16string();
    for (auto _ : state) {
        PartialFile output;
        platform::CreateOutcome outcome = platform::CreateOutcome::Failed;
        output.handle = platform::createNewFile(path, outcome);
        if (!writeGpxDocument(sheet->rows, output) || !output.flushPending()) {
            state.SkipWithError("the writer failed");
            return;
        }
    }
    finish(state, *sheet);
}

// One snprintf per line into a file with a buffer of the writer's flush size; removed after.
void plainWriter(benchmark::State& state, const GpxSheet* sheet) {
    if (!ready(state, *sheet))
        return;
    const fs::path path = outputPath("plain.gpx");
    for (auto _ : state) {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) {
            state.SkipWithError("cannot create the plain writer's file");
            return;
        }
        std::setvbuf(out, nullptr, _IOFBF, GPX_FLUSH_THRESHOLD);
        writePlainGpx(sheet->rows,
                      [&](const char* bytes, size_t count) { std::fwrite(bytes, 1, count, out); });
        std::fclose(out);
        std::remove(path.c_str());
    }
    finish(state, *sheet);
}

// Another program, as a whole process; its output file is removed between runs, untimed.
void otherProgram(benchmark::State& state, const GpxSheet* sheet,
                  std::vector<std::string> (*command)(const fs::path& input, const fs::path& out)) {
    if (!ready(state, *sheet))
        return;
    const fs::path out = outputPath("other.gpx");
    const std::vector<std::string> arguments = command(sheet->input, out);
    for (auto _ : state) {
        if (!runProgram(arguments)) {
            state.SkipWithError(("could not run " + arguments[0]).c_str());
            return;
        }
        state.PauseTiming();
        std::error_code ignored;
        fs::remove(out, ignored);
        state.ResumeTiming();
    }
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
        const std::pair<const char*, std::vector<std::string> (*)(const fs::path&, const fs::path&)>
            others[] = {{"ogr2ogr", ogr2ogrWrite},
                        {"ogr2ogr_read", ogr2ogrRead},
                        {"gpsbabel", gpsbabelWrite},
                        {"gpsbabel_read", gpsbabelRead}};
        for (const auto& [name, command] : others)
            benchmark::RegisterBenchmark(("gpx/" + std::string(name) + "/" + key).c_str(),
                                         [get, command = command](benchmark::State& st) {
                                             otherProgram(st, get(), command);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseRealTime();
    }
    return true;
}();

}  // namespace

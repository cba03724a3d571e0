// Reading a recorded drive, natively on one core, as the open job meets it: the file read
// 64 KiB at a time and each chunk pushed to the recording reader. A made drive of two million
// points a second apart (real catalog roads, 5 m of noise, times and elevations) as GPX and
// as CSV; the same GPX read by GDAL's own GPX driver in the same run (ogr2ogr into memory,
// its track points), timed as whole runs; the cleaning after the read. The heap the read
// holds is sampled after each chunk: its most above the start, per point. Thirty million
// points (a truck's year at a point a second) are read from text made as it is fed, for the
// memory a point costs at that size. Beside them the accuracy of the cleaning on made drives
// over each state's longest catalog roads: the worst miles error and what a 10-minute park adds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_catalogs.h"
#include "bench/process_run.h"
#include "catalog/point_decoder.h"
#include "drive/drive_cleaning.h"
#include "drive/recording_reader.h"
#include "drive/state_lines.h"
#include "gpx/own_file_marks.h"
#include "platform/platform.h"
#include "sheet/route_length.h"
#include "tests/support/logger_gpx.h"
#include "tests/support/made_track.h"
#include "tests/support/sheet_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t MADE_POINTS = 2'000'000;
constexpr size_t YEAR_POINTS = 30'000'000;
constexpr size_t CHUNK = 65536;

double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// The longest catalog sections of a few states with long roads of every kind.
std::vector<std::vector<GeoPoint>> longestRoutes(int state, size_t count) {
    const RoadCatalog sections = stateSections(realContainer(), state);
    std::vector<std::pair<double, size_t>> lengths;
    for (size_t i = 0; i < sections.size(); ++i)
        lengths.push_back({routeLengthMiles(decodePoints(sections[i])), i});
    std::sort(lengths.rbegin(), lengths.rend());
    std::vector<std::vector<GeoPoint>> routes;
    for (size_t k = 0; k < std::min(count, lengths.size()); ++k)
        routes.push_back(decodePoints(sections[lengths[k].second]));
    return routes;
}

struct MadeFiles {
    fs::path gpx, csv;
    size_t points = 0;
};

// Texas's longest roads end to end, there and back, until the drive has its points.
const MadeFiles& madeFiles() {
    static const MadeFiles files = [] {
        MadeFiles made;
        fs::create_directories(WAYLEDGER_BENCH_WORK);
        made.gpx = fs::path(WAYLEDGER_BENCH_WORK) / "made-drive-2M.gpx";
        made.csv = fs::path(WAYLEDGER_BENCH_WORK) / "made-drive-2M.csv";
        MadeTrackPlan plan;
        for (const std::vector<GeoPoint>& road : longestRoutes(43, 3)) {
            const std::vector<GeoPoint> both = thereAndBack(road);
            plan.route.insert(plan.route.end(), both.begin(), both.end());
        }
        if (plan.route.empty())
            return made;
        const std::vector<GeoPoint> once = plan.route;
        while (routeLengthMiles(plan.route) * 1609.344 / plan.speedMetresPerSecond < MADE_POINTS)
            plan.route.insert(plan.route.end(), once.begin(), once.end());
        plan.noiseMetres = 5.0;
        MadeTrack track = makeTrack(plan);
        track.points.resize(std::min(track.points.size(), MADE_POINTS));
        made.points = track.points.size();
        FILE* gpx = std::fopen(made.gpx.c_str(), "wb");
        FILE* csv = std::fopen(made.csv.c_str(), "wb");
        if (!gpx || !csv)
            return MadeFiles{};
        std::fputs(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
            "creator=\"Logger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
            "<trk><name>Made drive</name><trkseg>\n",
            gpx);
        std::fputs("time,latitude,longitude\n", csv);
        for (size_t i = 0; i < track.points.size(); ++i) {
            const RecordedPoint& p = track.points[i];
            const std::string lat = microText(p.latitudeMicro), lon = microText(p.longitudeMicro);
            const std::string time = fixTimeText(p.timeMillis);
            std::fprintf(gpx,
                         "<trkpt lat=\"%s\" lon=\"%s\"><ele>%zu.%zu</ele><time>%s</time></trkpt>\n",
                         lat.c_str(), lon.c_str(), 800 + i % 400, i % 10, time.c_str());
            std::fprintf(csv, "%s,%s,%s\n", time.c_str(), lat.c_str(), lon.c_str());
        }
        std::fputs("</trkseg></trk>\n</gpx>\n", gpx);
        std::fclose(gpx);
        std::fclose(csv);
        return made;
    }();
    return files;
}

struct FileRead {
    RecordingRead read;
    double peakHeapAbove = 0.0;
};

FileRead readFile(const fs::path& path) {
    FileRead result;
    const double start = heapBytes();
    RecordingReader reader(wayledgerFileMarks());
    std::vector<uint8_t> chunk(CHUNK);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return result;
    while (const size_t got = std::fread(chunk.data(), 1, chunk.size(), file)) {
        if (!reader.feed({chunk.data(), got}))
            break;
        result.peakHeapAbove = std::max(result.peakHeapAbove, heapBytes() - start);
    }
    std::fclose(file);
    result.read = reader.finish();
    return result;
}

void readMade(benchmark::State& state, bool csv, bool clean) {
    const MadeFiles& files = madeFiles();
    if (files.points == 0) {
        state.SkipWithError("no catalog to make the drive from");
        return;
    }
    double peak = 0;
    size_t points = 0;
    for (auto _ : state) {
        FileRead result = readFile(csv ? files.csv : files.gpx);
        if (result.read.problem != RecordingProblem::None ||
            result.read.points.size() != files.points) {
            state.SkipWithError("the made drive was not read whole");
            return;
        }
        if (clean)
            benchmark::DoNotOptimize(cleanDrive(result.read.points).path.data());
        peak = std::max(peak, result.peakHeapAbove);
        points = result.read.points.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(points * state.iterations()));
    state.counters["points"] = static_cast<double>(points);
    state.counters["heap_bytes_per_point"] = peak / static_cast<double>(points);
    state.counters["file_bytes_per_point"] =
        static_cast<double>(fs::file_size(csv ? files.csv : files.gpx)) /
        static_cast<double>(points);
}

void BM_ReadGpx(benchmark::State& state) {
    readMade(state, false, false);
}
void BM_ReadCsv(benchmark::State& state) {
    readMade(state, true, false);
}
void BM_ReadAndCleanGpx(benchmark::State& state) {
    readMade(state, false, true);
}

// GDAL's GPX driver reading the same file into memory, its track points layer whole: the
// run less GDAL's start-up (the same run on a file of one point), in processor time, as the
// reader's own figures are.
void BM_GdalReadGpx(benchmark::State& state) {
    const MadeFiles& files = madeFiles();
    if (files.points == 0) {
        state.SkipWithError("no catalog to make the drive from");
        return;
    }
    const fs::path tiny = fs::path(WAYLEDGER_BENCH_WORK) / "made-drive-1.gpx";
    if (FILE* out = std::fopen(tiny.c_str(), "wb")) {
        std::fputs(
            "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"Logger\" "
            "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg><trkpt lat=\"1\" "
            "lon=\"2\"/></trkseg></trk></gpx>\n",
            out);
        std::fclose(out);
    }
    // Processor time of the whole run, its threads too: the machine may be shared.
    auto run = [](const fs::path& input) {
        const ProgramRun ran = runProgramMeasured(
            {"ogr2ogr", "-f", "Memory", "in-memory", input.string(), "track_points"});
        if (!ran.ok)
            throw std::runtime_error("ogr2ogr failed");
        return ran.cpuSeconds;
    };
    double startUp = 0;
    for (auto _ : state) {
        try {
            startUp = run(tiny);
            state.SetIterationTime(std::max(0.0, run(files.gpx) - startUp));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(files.points * state.iterations()));
    state.counters["start_up_ms"] = startUp * 1000;
}

// Thirty million points: the text of a drive made as it is fed, 64 KiB at a time, so that
// only the reader holds memory; the clock (this thread's processor time) runs only inside
// feed.
void BM_ReadThirtyMillion(benchmark::State& state) {
    // Ten thousand points of a straight drive north, as GPX lines, repeated.
    std::string block;
    for (int i = 0; i < 10000; ++i)
        block += "<trkpt lat=\"" + microText(40000000 + i * 223) + "\" lon=\"" +
                 microText(-104000000 - i * 7) + "\"><ele>1600.0</ele><time>" +
                 fixTimeText(MADE_TRACK_START_MILLIS + i * 1000) + "</time></trkpt>\n";
    const std::string head =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"Logger\" "
        "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    const std::string tail = "</trkseg></trk></gpx>\n";
    double peak = 0, feeding = 0;
    size_t points = 0;
    for (auto _ : state) {
        const double start = heapBytes();
        RecordingReader reader(wayledgerFileMarks());
        std::string pending = head;
        feeding = 0;
        auto feed = [&](bool last) {
            while (pending.size() >= CHUNK || (last && !pending.empty())) {
                const size_t n = std::min(CHUNK, pending.size());
                const double before = threadSeconds();
                reader.feed({reinterpret_cast<const uint8_t*>(pending.data()), n});
                feeding += threadSeconds() - before;
                pending.erase(0, n);
                peak = std::max(peak, heapBytes() - start);
            }
        };
        for (size_t made = 0; made < YEAR_POINTS; made += 10000) {
            pending += block;
            feed(false);
        }
        pending += tail;
        feed(true);
        RecordingRead read = reader.finish();
        if (read.problem != RecordingProblem::None || read.points.size() != YEAR_POINTS) {
            state.SkipWithError("the thirty million points were not read whole");
            return;
        }
        points = read.points.size();
        state.SetIterationTime(feeding);
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["heap_bytes_per_point"] = peak / static_cast<double>(points);
    state.counters["points_per_second"] = static_cast<double>(points) / feeding;
}

// The cleaning's accuracy: each route driven at 25 m/s, a point a second, 5 m of noise and a
// 10-minute park half way, three seeds; the worst error of the cleaned miles against the
// route's, and the most a 10-minute park alone adds.
void BM_CleaningAccuracy(benchmark::State& state) {
    const int STATES[] = {12, 26, 5, 50, 43, 4};  // ID, MT, CO, WY, TX, CA
    std::vector<std::vector<GeoPoint>> routes;
    for (const int s : STATES)
        for (std::vector<GeoPoint>& route : longestRoutes(s, 3)) routes.push_back(std::move(route));
    if (routes.empty()) {
        state.SkipWithError("no catalog");
        return;
    }
    double worst = 0, meanError = 0, parked = 0;
    int drives = 0;
    for (auto _ : state) {
        for (const std::vector<GeoPoint>& route : routes) {
            for (const double speed : {12.0, 25.0, 31.0}) {
                for (uint64_t seed = 1; seed <= 3; ++seed) {
                    const MadeTrack track =
                        makeTrack(noisyParkedPlan(route, speed, seed, routeLengthMiles(route) / 2));
                    const double miles =
                        pathMiles(cleanDrive(std::span<const RecordedPoint>(track.points)).path);
                    const double error = (miles - track.trueMiles) / track.trueMiles;
                    worst = std::max(worst, std::abs(error));
                    meanError += error;
                    ++drives;
                }
            }
        }
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            const MadeTrack track = makeTrack(parkedJitterPlan(seed));
            parked = std::max(
                parked, pathMiles(cleanDrive(std::span<const RecordedPoint>(track.points)).path));
        }
    }
    state.counters["drives"] = drives / static_cast<double>(state.iterations());
    state.counters["worst_error_percent"] = worst * 100;
    state.counters["mean_error_percent"] = meanError / drives * 100;
    state.counters["park_10min_miles"] = parked;
}

const StateLines* realStateLines() {
    static StateLines lines;
    static const bool read = readStateLines(platform::stateLineResource(), lines).ok();
    return read ? &lines : nullptr;
}

// The read, the cleaning and the cut at state lines of the made drive, as the open job does
// them one after the other.
void BM_ReadCleanSplitGpx(benchmark::State& state) {
    const MadeFiles& files = madeFiles();
    const StateLines* lines = realStateLines();
    if (files.points == 0 || !lines) {
        state.SkipWithError("no catalog or no state lines");
        return;
    }
    size_t parts = 0;
    for (auto _ : state) {
        FileRead result = readFile(files.gpx);
        if (result.read.problem != RecordingProblem::None) {
            state.SkipWithError("the made drive was not read whole");
            return;
        }
        const CleanedDrive cleaned = cleanDrive(result.read.points);
        parts = splitByState(*lines, cleaned.path).size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(files.points * state.iterations()));
    state.counters["state_parts"] = static_cast<double>(parts);
}

std::vector<RecordedPoint> microPoints(const std::vector<GeoPoint>& route) {
    std::vector<RecordedPoint> points;
    for (const GeoPoint& p : route)
        points.push_back({static_cast<int32_t>(std::llround(p.longitude * 1e6)),
                          static_cast<int32_t>(std::llround(p.latitude * 1e6)), NO_FIX_TIME});
    return points;
}

// A road of one name from one state into the next: the two sections of that name whose ends
// lie closest, joined there; empty when no two ends lie within a kilometre.
std::vector<GeoPoint> acrossTheLine(int from, int to, std::u16string_view name) {
    const RoadCatalog a = stateSections(realContainer(), from);
    const RoadCatalog b = stateSections(realContainer(), to);
    double best = 1000.0;
    std::vector<GeoPoint> route;
    for (const RoadSection& x : a) {
        if (x.name != name)
            continue;
        const std::vector<GeoPoint> px = decodePoints(x);
        for (const RoadSection& y : b) {
            if (y.name != name || px.size() < 2)
                continue;
            const std::vector<GeoPoint> py = decodePoints(y);
            if (py.size() < 2)
                continue;
            for (const bool xForward : {true, false}) {
                for (const bool yForward : {true, false}) {
                    const GeoPoint xEnd = xForward ? px.back() : px.front();
                    const GeoPoint yStart = yForward ? py.front() : py.back();
                    const double metres = metresBetween(xEnd, yStart);
                    if (metres >= best)
                        continue;
                    best = metres;
                    route.assign(px.begin(), px.end());
                    if (!xForward)
                        std::reverse(route.begin(), route.end());
                    std::vector<GeoPoint> next(py.begin(), py.end());
                    if (!yForward)
                        std::reverse(next.begin(), next.end());
                    route.insert(route.end(), next.begin(), next.end());
                }
            }
        }
    }
    return route;
}

// Each state's miles of a drive over a state line, against the same route's own split: made
// drives of a point a second, 5 m of noise, a 10-minute park in the first state, three seeds
// and three speeds; the worst error of any state's miles, and the worst distance between where
// the cleaned drive and the true route cross the line.
void BM_StateMilesAccuracy(benchmark::State& state) {
    struct Crossing {
        int from, to;
        const char16_t* name;
    };
    // ID, MT, CO, WY, UT, NV, CA, OR, WA
    const Crossing crossings[] = {{12, 26, u"I- 90"}, {12, 26, u"US Hwy 12"}, {5, 50, u"I- 25"},
                                  {5, 44, u"I- 70"},  {50, 44, u"I- 80"},     {4, 28, u"I- 80"},
                                  {37, 47, u"I- 5"},  {12, 47, u"I- 90"}};
    const StateLines* lines = realStateLines();
    if (!lines) {
        state.SkipWithError("no state lines");
        return;
    }
    double worst = 0, worstCut = 0;
    int drives = 0, roads = 0;
    for (auto _ : state) {
        for (const Crossing& crossing : crossings) {
            const std::vector<GeoPoint> route =
                acrossTheLine(crossing.from, crossing.to, crossing.name);
            if (route.empty())
                continue;
            ++roads;
            const std::vector<StatePart> truth = splitByState(*lines, microPoints(route));
            for (const double speed : {12.0, 25.0, 31.0}) {
                for (uint64_t seed = 1; seed <= 3; ++seed) {
                    const MadeTrack track =
                        makeTrack(noisyParkedPlan(route, speed, seed, routeLengthMiles(route) / 4));
                    const std::vector<StatePart> parts = splitByState(
                        *lines, cleanDrive(std::span<const RecordedPoint>(track.points)).path);
                    ++drives;
                    for (const StatePart& want : truth) {
                        double got = 0;
                        for (const StatePart& part : parts)
                            if (part.state == want.state)
                                got += part.miles;
                        if (want.miles > 1.0)
                            worst = std::max(worst, std::abs(got - want.miles) / want.miles);
                    }
                    // Where each crosses from the first state into the next.
                    for (size_t t = 0; t + 1 < truth.size(); ++t)
                        for (size_t p = 0; p + 1 < parts.size(); ++p)
                            if (parts[p].state == truth[t].state &&
                                parts[p + 1].state == truth[t + 1].state) {
                                const RecordedPoint a = truth[t].points.back();
                                const RecordedPoint b = parts[p].points.back();
                                worstCut = std::max(
                                    worstCut,
                                    metresBetween(
                                        {a.longitudeMicro * 1e-6, a.latitudeMicro * 1e-6},
                                        {b.longitudeMicro * 1e-6, b.latitudeMicro * 1e-6}));
                            }
                }
            }
        }
    }
    state.counters["roads"] = roads / static_cast<double>(state.iterations());
    state.counters["drives"] = drives / static_cast<double>(state.iterations());
    state.counters["worst_state_error_percent"] = worst * 100;
    state.counters["worst_cut_metres"] = worstCut;
}

}  // namespace

BENCHMARK(BM_ReadGpx)->Name("recording/read_gpx_2M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCsv)->Name("recording/read_csv_2M")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCleanGpx)
    ->Name("recording/read_and_clean_gpx_2M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdalReadGpx)
    ->Name("recording/gdal_read_gpx_2M")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThirtyMillion)
    ->Name("recording/read_gpx_30M")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCleanSplitGpx)
    ->Name("recording/read_clean_split_gpx_2M")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateMilesAccuracy)
    ->Name("recording/state_miles_accuracy")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleaningAccuracy)
    ->Name("recording/cleaning_accuracy")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The match of a recorded drive to the real catalog, natively on one core: a ten-hour drive at
// one point a second (36,000 points, Colorado's longest I-70 section there and back, 5 m of
// noise) read from its GPX text and matched whole, beside the floor: the same text read and the
// nearest section of every point found through the same grid, and nothing else. The match's
// counters give points a second, the memory it adds while it runs (the most heap in use above the
// start, sampled each time the match asks whether to go on) and what it leaves behind (heap in use
// after), and the share of the drive put on catalog roads; the made drives of the test table give
// points a second and the matched share per row. Building Colorado's network, once per process in
// the program, is timed apart.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <limits>

#include "bench/bench_catalogs.h"
#include "drive/recording_reader.h"
#include "drive/state_line_resource.h"
#include "gpx/own_file_marks.h"
#include "matching/drive_match.h"
#include "matching/match_candidates.h"
#include "platform/platform.h"
#include "sheet/route_length.h"
#include "tests/support/logger_gpx.h"
#include "tests/support/made_track.h"

namespace {

constexpr int COLORADO = 5;
constexpr size_t TEN_HOURS = 36'000;

const RoadNetworks& networks() {
    static const RoadNetworks built(realContainer());
    return built;
}

const StateLines* lines() {
    static StateLines read;
    static const bool ok = readStateLines(platform::stateLineResource(), read).ok();
    return ok ? &read : nullptr;
}

uint32_t longestNamed(int state, std::u16string_view name) {
    const RoadCatalog catalog = stateSections(realContainer(), state);
    const RoadNetwork& network = networks().network(state);
    uint32_t best = 0;
    for (uint32_t s = 0; s < catalog.size(); ++s)
        if (catalog[s].name == name &&
            network.sections[s].points.size() > network.sections[best].points.size())
            best = s;
    return best;
}

const MadeTrack& tenHourDrive() {
    static const MadeTrack track = [] {
        const NetworkSection& i70 =
            networks().network(COLORADO).sections[longestNamed(COLORADO, u"I- 70")];
        MadeTrackPlan plan;
        while (plan.route.size() < 2 ||
               routeLengthMiles(plan.route) * 1609.344 / 25.0 < TEN_HOURS) {
            const std::vector<GeoPoint> both = thereAndBack(i70.points);
            plan.route.insert(plan.route.end(), both.begin() + (plan.route.empty() ? 0 : 1),
                              both.end());
        }
        plan.noiseMetres = 5;
        MadeTrack made = makeTrack(plan);
        made.points.resize(TEN_HOURS);
        return made;
    }();
    return track;
}

// The drive as a logger's GPX file, with a time on every point.
const std::vector<uint8_t>& tenHourGpx() {
    static const std::vector<uint8_t> bytes = [] {
        const std::string text = loggerGpx(tenHourDrive(), "Ten hours");
        return std::vector<uint8_t>(text.begin(), text.end());
    }();
    return bytes;
}

// The points as the program reads them from the file.
std::vector<RecordedPoint> readPoints(const std::vector<uint8_t>& bytes) {
    return readRecording(bytes, wayledgerFileMarks()).points.contiguous();
}

double heapInUseMegabytes() {
    return mallinfo2().uordblks / 1048576.0;
}

void BM_MatchTenHourDrive(benchmark::State& state) {
    const MadeTrack& track = tenHourDrive();
    networks().network(COLORADO);
    const double heapBefore = heapInUseMegabytes();
    double heapPeak = heapBefore;
    double matchedShare = 0;
    for (auto _ : state) {
        const DriveMatch match = matchDrive(networks(), lines(), track.points, [&](size_t) {
            heapPeak = std::max(heapPeak, heapInUseMegabytes());
            return true;
        });
        matchedShare = match.matchedMiles / match.totalMiles;
        benchmark::DoNotOptimize(match.pieces.data());
    }
    state.counters["points_per_second"] = benchmark::Counter(
        static_cast<double>(track.points.size() * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["matched_share"] = matchedShare;
    state.counters["heap_growth_while_matching_MB"] = heapPeak - heapBefore;
    state.counters["heap_after_MB"] = heapInUseMegabytes() - heapBefore;
}
BENCHMARK(BM_MatchTenHourDrive)->Name("match/ten_hour_drive")->Unit(benchmark::kMillisecond);

// The floor: the nearest section of each point, through the same grid, the same states.
void BM_NearestSectionFloor(benchmark::State& state) {
    const MadeTrack& track = tenHourDrive();
    std::vector<SectionPosition> near;
    for (auto _ : state) {
        size_t found = 0;
        for (const RecordedPoint& p : readPoints(tenHourGpx())) {
            const GeoPoint point{p.longitudeMicro / 1e6, p.latitudeMicro / 1e6};
            double nearest = std::numeric_limits<double>::infinity();
            for (int s = 0; s < STATE_COUNT; ++s) {
                if (!networks().mayHold(s, point, 0.01))
                    continue;
                sectionsNear(networks().network(s), point, CANDIDATE_METRES, near);
                for (const SectionPosition& position : near)
                    nearest = std::min(nearest, position.offsetMetres);
            }
            found += nearest < CANDIDATE_METRES;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["points_per_second"] = benchmark::Counter(
        static_cast<double>(track.points.size() * state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NearestSectionFloor)
    ->Name("match/nearest_section_floor")
    ->Unit(benchmark::kMillisecond);

void BM_BuildColoradoNetwork(benchmark::State& state) {
    const RoadCatalog catalog = stateSections(realContainer(), COLORADO);
    for (auto _ : state) {
        const RoadNetwork network = buildRoadNetwork(COLORADO, catalog);
        benchmark::DoNotOptimize(network.sections.data());
    }
}
BENCHMARK(BM_BuildColoradoNetwork)
    ->Name("match/build_colorado_network")
    ->Unit(benchmark::kMillisecond);

// The made drives of the test table, on 25 miles of Colorado's I-25.
struct DriveRow {
    const char* name;
    DriveShape shape;  // seconds, noise, offset, park and gap minutes
};
constexpr DriveRow ROWS[] = {
    {"1s_5m", {1, 5, 0, 0, 0}},
    {"10s_10m", {10, 10, 0, 0, 0}},
    {"60s", {60, 5, 0, 0, 0}},
    {"park_10min", {1, 5, 0, 10, 0}},
    {"tunnel_gap_5min", {1, 5, 0, 0, 5}},
    {"offset_25m", {1, 5, 25, 0, 0}},
};

void BM_MadeDriveRow(benchmark::State& state) {
    const DriveRow& row = ROWS[state.range(0)];
    const NetworkSection& i25 =
        networks().network(COLORADO).sections[longestNamed(COLORADO, u"I- 25")];
    const auto mile = [&](double m) {
        return i25.points.begin() +
               (std::lower_bound(i25.measure.mileAt.begin(), i25.measure.mileAt.end(), m) -
                i25.measure.mileAt.begin());
    };
    const MadeTrack track =
        makeTrack(shapedDrivePlan(std::vector<GeoPoint>(mile(20), mile(45) + 1), row.shape));
    double share = 0;
    for (auto _ : state) {
        const DriveMatch match = matchDrive(networks(), lines(), track.points);
        share = match.matchedMiles / track.trueMiles;
    }
    state.SetLabel(row.name);
    state.counters["points_per_second"] = benchmark::Counter(
        static_cast<double>(track.points.size() * state.iterations()), benchmark::Counter::kIsRate);
    state.counters["matched_share"] = share;
}
BENCHMARK(BM_MadeDriveRow)
    ->Name("match/made_drive")
    ->DenseRange(0, std::size(ROWS) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

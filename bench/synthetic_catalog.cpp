// Writes a SYNTHETIC container at the full catalog's scale from the real catalog, for the
// benchmarks only: every state keeps its own real names, repeated in order, and its sections
// are cut from its own real shapes, laid end to end and repeated, each repetition shifted one
// millidegree east. The per-state counts are set so that the whole has the full catalog's
// sections and points, the block with most sections has 13,789 of them, the largest block is
// 16,347,386 bytes with 10,830 sections and the smallest 64,353 bytes with 153; the first
// section of the largest state is a longest section of 6,536 points.
// Usage: synthetic_catalog <real container> <output file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/full_scale.h"
#include "catalog/container_reader.h"
#include "catalog/container_writer.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "platform/platform.h"

namespace {

constexpr int64_t REPETITION_SHIFT = 1000;  // microdegrees of longitude

struct Piece {
    std::string nameUtf8;
    std::vector<MicroPoint> points;
};

// The section's microdegree sums: a decoded coordinate is the sum times 1e-6, which rounds back
// to the sum exactly.
std::vector<MicroPoint> microPoints(const RoadSection& section) {
    std::vector<MicroPoint> points;
    points.reserve(section.pointCount);
    for (const GeoPoint& point : decodePoints(section))
        points.push_back({std::llround(point.longitude * 1e6), std::llround(point.latitude * 1e6)});
    return points;
}

// The real shapes of one state laid end to end, over and over, each round shifted east.
struct PointStream {
    const std::vector<Piece>* pool;
    size_t piece = 0;
    size_t point = 0;
    int64_t shift = 0;

    MicroPoint next() {
        const MicroPoint p = (*pool)[piece].points[point];
        if (++point == (*pool)[piece].points.size()) {
            point = 0;
            if (++piece == pool->size()) {
                piece = 0;
                shift += REPETITION_SHIFT;
            }
        }
        return {p.longitude + shift, p.latitude};
    }
};

// Splits `total` points over the sections in proportion to `weights` (the point counts of the
// real sections they are named after), each between 2 and the longest section's count.
std::vector<uint64_t> pointCounts(const std::vector<uint64_t>& weights, uint64_t total) {
    const uint64_t n = weights.size();
    if (total < 2 * n || total > FULL_LONGEST_SECTION * n)
        throw std::runtime_error("point total out of reach for the section count");
    double weightSum = 0;
    for (uint64_t w : weights) weightSum += static_cast<double>(w);
    std::vector<uint64_t> counts(n);
    double cumulative = 0;
    int64_t assigned = 0;
    for (uint64_t i = 0; i < n; ++i) {
        cumulative += static_cast<double>(weights[i]);
        const auto target =
            static_cast<int64_t>(std::llround(static_cast<double>(total) * cumulative / weightSum));
        counts[i] =
            static_cast<uint64_t>(std::clamp<int64_t>(target - assigned, 2, FULL_LONGEST_SECTION));
        assigned += static_cast<int64_t>(counts[i]);
    }
    // What rounding and the bounds left over goes to the last sections that have room.
    int64_t rest = static_cast<int64_t>(total) - assigned;
    for (uint64_t i = n; i-- > 0 && rest != 0;) {
        const int64_t room = rest > 0 ? FULL_LONGEST_SECTION - static_cast<int64_t>(counts[i])
                                      : 2 - static_cast<int64_t>(counts[i]);
        const int64_t step = rest > 0 ? std::min(rest, room) : std::max(rest, room);
        counts[i] = static_cast<uint64_t>(static_cast<int64_t>(counts[i]) + step);
        rest -= step;
    }
    return counts;
}

struct StatePlan {
    uint64_t sections = 0;
    uint64_t points = 0;
};

uint64_t nameBytes(const std::vector<Piece>& pool, uint64_t sections) {
    uint64_t bytes = 0;
    for (uint64_t i = 0; i < sections; ++i) bytes += pool[i % pool.size()].nameUtf8.size();
    return bytes;
}

// Points that fill a block of `bytes` with `sections` records named from `pool`.
uint64_t pointsForBlock(const std::vector<Piece>& pool, uint64_t sections, uint64_t bytes) {
    return (bytes - 4 - 8 * sections - nameBytes(pool, sections)) / 8;
}

// Shares `total` out in proportion to `weights`, largest remainders first.
std::vector<uint64_t> shares(const std::vector<uint64_t>& weights, uint64_t total) {
    double sum = 0;
    for (uint64_t w : weights) sum += static_cast<double>(w);
    std::vector<uint64_t> out(weights.size());
    std::vector<std::pair<double, size_t>> remainders;
    uint64_t given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = static_cast<double>(total) * static_cast<double>(weights[i]) / sum;
        out[i] = static_cast<uint64_t>(exact);
        given += out[i];
        remainders.push_back({exact - static_cast<double>(out[i]), i});
    }
    std::sort(remainders.rbegin(), remainders.rend());
    for (size_t k = 0; given < total; ++k, ++given) ++out[remainders[k % remainders.size()].second];
    return out;
}

std::vector<StatePlan> planStates(const std::vector<std::vector<Piece>>& pools) {
    std::vector<StatePlan> plans(STATE_COUNT);
    int most = -1, largest = -1, smallest = -1;
    for (int i = 0; i < STATE_COUNT; ++i) {
        if (StateTable[i].fipsCode == FULL_MOST_SECTIONS_FIPS)
            most = i;
        if (StateTable[i].fipsCode == FULL_LARGEST_BLOCK_FIPS)
            largest = i;
        if (StateTable[i].fipsCode == FULL_SMALLEST_BLOCK_FIPS)
            smallest = i;
    }
    plans[largest].sections = FULL_LARGEST_BLOCK_SECTIONS;
    plans[largest].points =
        pointsForBlock(pools[largest], FULL_LARGEST_BLOCK_SECTIONS, FULL_LARGEST_BLOCK_BYTES);
    plans[smallest].sections = FULL_SMALLEST_BLOCK_SECTIONS;
    plans[smallest].points =
        pointsForBlock(pools[smallest], FULL_SMALLEST_BLOCK_SECTIONS, FULL_SMALLEST_BLOCK_BYTES);
    // The state with most sections gets the average density of the whole catalog.
    plans[most].sections = FULL_MOST_SECTIONS;
    plans[most].points = static_cast<uint64_t>(
        std::llround(static_cast<double>(FULL_MOST_SECTIONS) * FULL_POINTS / FULL_SECTIONS));

    // The others share the rest: sections in proportion to their real counts, points in
    // proportion to their sections.
    std::vector<int> others;
    std::vector<uint64_t> realSections;
    uint64_t sectionsLeft = FULL_SECTIONS, pointsLeft = FULL_POINTS;
    for (int i = 0; i < STATE_COUNT; ++i) {
        if (i == most || i == largest || i == smallest) {
            sectionsLeft -= plans[i].sections;
            pointsLeft -= plans[i].points;
            continue;
        }
        others.push_back(i);
        realSections.push_back(pools[i].size());
    }
    const std::vector<uint64_t> sections = shares(realSections, sectionsLeft);
    const std::vector<uint64_t> points = shares(sections, pointsLeft);
    for (size_t k = 0; k < others.size(); ++k) plans[others[k]] = {sections[k], points[k]};
    return plans;
}

std::vector<SectionSource> stateSections(const std::vector<Piece>& pool, const StatePlan& plan,
                                         bool longestFirst) {
    std::vector<uint64_t> weights;
    for (uint64_t i = 0; i < plan.sections; ++i)
        weights.push_back(pool[i % pool.size()].points.size());
    std::vector<uint64_t> counts;
    if (longestFirst) {
        weights.erase(weights.begin());
        counts = pointCounts(weights, plan.points - FULL_LONGEST_SECTION);
        counts.insert(counts.begin(), FULL_LONGEST_SECTION);
    } else {
        counts = pointCounts(weights, plan.points);
    }
    PointStream stream{&pool};
    std::vector<SectionSource> sections(plan.sections);
    for (uint64_t i = 0; i < plan.sections; ++i) {
        sections[i].nameUtf8 = pool[i % pool.size()].nameUtf8;
        sections[i].points.reserve(counts[i]);
        for (uint64_t k = 0; k < counts[i]; ++k) sections[i].points.push_back(stream.next());
    }
    return sections;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: synthetic_catalog <real container> <output file>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> real((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::vector<std::vector<Piece>> pools(STATE_COUNT);
    for (int i = 0; i < STATE_COUNT; ++i) {
        RoadCatalog sections;
        if (!readStateBlock(real, StateTable[i].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections) ||
            sections.empty()) {
            std::fprintf(stderr, "synthetic_catalog: %s is not a readable catalog\n", argv[1]);
            return 1;
        }
        for (const RoadSection& s : sections)
            pools[i].push_back({wideToUtf8(s.name), microPoints(s)});
    }

    try {
        const std::vector<StatePlan> plans = planStates(pools);
        std::vector<StateSource> states;
        for (int i = 0; i < STATE_COUNT; ++i)
            states.push_back({StateTable[i].fipsCode,
                              stateSections(pools[i], plans[i],
                                            StateTable[i].fipsCode == FULL_MOST_SECTIONS_FIPS)});
        const std::vector<uint8_t> container = writeContainer(states);
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(container.data()),
                  static_cast<std::streamsize>(container.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "synthetic_catalog: could not write %s\n", argv[2]);
            return 1;
        }

        // What was written, read back through the program's own reader.
        uint64_t sections = 0, points = 0, longest = 0, mostSections = 0, largestBytes = 0;
        uint64_t smallestBytes = UINT64_MAX;
        std::string mostState, largestState, smallestState;
        for (int i = 0; i < STATE_COUNT; ++i) {
            RoadCatalog block;
            if (!readStateBlock(container, StateTable[i].fipsCode,
                                pick(UNNAMED_ROAD_TEXT, UiLanguage::English), block))
                throw std::runtime_error("the written container does not read back");
            const uint64_t bytes = encodeStateBlock(states[i].sections).size();
            const std::string postal = wideToUtf8(StateTable[i].postalCode);
            sections += block.size();
            for (const RoadSection& s : block) {
                points += s.pointCount;
                longest = std::max<uint64_t>(longest, s.pointCount);
            }
            if (block.size() > mostSections)
                mostSections = block.size(), mostState = postal;
            if (bytes > largestBytes)
                largestBytes = bytes, largestState = postal;
            if (bytes < smallestBytes)
                smallestBytes = bytes, smallestState = postal;
        }
        std::printf(
            "SYNTHETIC full-scale container (benchmark fixture, not shipped): %s\n"
            "  made from the real catalog %s by repeating and shifting its names and shapes\n"
            "  %llu bytes, %llu sections, %llu points; most sections %llu (%s); largest block "
            "%llu bytes (%s); smallest block %llu bytes (%s); longest section %llu points\n",
            argv[2], argv[1], static_cast<unsigned long long>(container.size()),
            static_cast<unsigned long long>(sections), static_cast<unsigned long long>(points),
            static_cast<unsigned long long>(mostSections), mostState.c_str(),
            static_cast<unsigned long long>(largestBytes), largestState.c_str(),
            static_cast<unsigned long long>(smallestBytes), smallestState.c_str(),
            static_cast<unsigned long long>(longest));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "synthetic_catalog: %s\n", e.what());
        return 1;
    }
    return 0;
}

// A section's points written out four at a time must be, point for point, the sums the
// one-by-one walk visits, and refused exactly where it refuses them: in the blocks of four,
// in the points after the last whole block, and where the 32-bit sums would wrap back into
// range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "catalog/packed_point_sums.h"
#include "catalog/packed_points.h"

namespace {

struct Sum {
    int32_t longitude;
    int32_t latitude;
    bool operator==(const Sum&) const = default;
};

uint32_t zigzag(int32_t delta) {
    return (static_cast<uint32_t>(delta) << 1) ^ static_cast<uint32_t>(delta >> 31);
}

// The four byte planes of a course of (longitude, latitude) deltas, as the catalog packs them.
std::vector<uint8_t> packed(const std::vector<std::pair<int32_t, int32_t>>& deltas) {
    const size_t values = 2 * deltas.size();
    std::vector<uint8_t> bytes(4 * values);
    for (size_t i = 0; i < deltas.size(); ++i) {
        const uint32_t pair[2] = {zigzag(deltas[i].first), zigzag(deltas[i].second)};
        for (size_t k = 0; k < 2; ++k)
            for (size_t plane = 0; plane < 4; ++plane)
                bytes[plane * values + 2 * i + k] = static_cast<uint8_t>(pair[k] >> (8 * plane));
    }
    return bytes;
}

struct Walked {
    bool inRange = false;
    std::vector<Sum> sums;
    std::vector<uint64_t> found;
};

// What the one-by-one walk gives: the sums it visits and which are `wanted`.
Walked oneByOne(const RoadSection& section, Sum wanted) {
    Walked walked;
    walked.inRange = walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        const Sum sum{static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
        if (sum == wanted)
            walked.found.push_back(walked.sums.size());
        walked.sums.push_back(sum);
    });
    return walked;
}

Walked fourAtATime(const RoadSection& section, Sum wanted) {
    Walked walked;
    walked.sums.resize(section.pointCount);
    walked.inRange = storePackedPointSums(section, walked.sums.data(), wanted,
                                          [&](uint64_t i) { walked.found.push_back(i); });
    return walked;
}

// Deltas of a random course near Denver, which passes `wanted` at the points listed.
std::vector<std::pair<int32_t, int32_t>> course(size_t count, std::vector<size_t> atWanted,
                                                Sum wanted, std::mt19937& random) {
    std::uniform_int_distribution<int32_t> step(-900, 900);
    std::vector<std::pair<int32_t, int32_t>> deltas;
    Sum at{-104990000, 39740000};
    for (size_t i = 0; i < count; ++i) {
        Sum next{at.longitude + step(random), at.latitude + step(random)};
        if (std::find(atWanted.begin(), atWanted.end(), i) != atWanted.end())
            next = wanted;
        else if (next == wanted)
            ++next.longitude;
        deltas.emplace_back(next.longitude - (i ? at.longitude : 0),
                            next.latitude - (i ? at.latitude : 0));
        at = next;
    }
    return deltas;
}

TEST(PackedPointSums, TheWalksSumsAndTheWantedPointAtEveryPlace) {
    const Sum wanted{-104991234, 39741234};
    struct Case {
        size_t points;
        std::vector<size_t> atWanted;
    };
    const Case cases[] = {
        {0, {}},  {1, {0}},     {3, {2}},         {4, {0, 3}},         {5, {4}},
        {7, {1}}, {8, {4, 5}},  {9, {0, 8}},      {33, {3, 4, 7, 31}}, {6536, {1633, 4901}},
        {2, {}},  {12, {0, 1}}, {1000, {999, 0}},
    };
    std::mt19937 random(23);
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = packed(course(c.points, c.atWanted, wanted, random));
        const RoadSection section{{}, bytes.data(), static_cast<uint32_t>(c.points), 1};
        const Walked expected = oneByOne(section, wanted);
        const Walked got = fourAtATime(section, wanted);
        ASSERT_TRUE(expected.inRange) << c.points;
        EXPECT_TRUE(got.inRange) << c.points;
        EXPECT_EQ(got.sums, expected.sums) << c.points;
        EXPECT_EQ(got.found, expected.found) << c.points;
        EXPECT_EQ(got.found.size(), c.atWanted.size()) << c.points;
    }
}

TEST(PackedPointSums, TheRangesEndsAreInRange) {
    // From 180, -90 to -180, 90 and back, in blocks and after them.
    std::vector<std::pair<int32_t, int32_t>> deltas(11, {0, 0});
    deltas[0] = {180000000, -90000000};
    for (const size_t at : {1, 3, 5, 9}) deltas[at] = {-360000000, 180000000};
    for (const size_t at : {2, 4, 8, 10}) deltas[at] = {360000000, -180000000};
    const std::vector<uint8_t> bytes = packed(deltas);
    const RoadSection section{{}, bytes.data(), 11, 1};
    const Walked expected = oneByOne(section, {180000000, -90000000});
    const Walked got = fourAtATime(section, {180000000, -90000000});
    ASSERT_TRUE(expected.inRange);
    EXPECT_TRUE(got.inRange);
    EXPECT_EQ(got.sums, expected.sums);
    EXPECT_EQ(got.found, expected.found);
}

TEST(PackedPointSums, RefusedWhereTheWalkRefuses) {
    constexpr int32_t MAX = 2147483647;
    constexpr int32_t MIN = -MAX - 1;
    struct Case {
        const char* what;
        size_t at;  // where the odd deltas start, in a course of 11 points
        std::vector<std::pair<int32_t, int32_t>> odd;
    };
    const Case cases[] = {
        {"first point past longitude 180", 0, {{180000001, 0}}},
        {"first point past latitude -90", 0, {{0, -90000001 - 39740000}}},
        {"inside a block of four", 2, {{400000000, 0}}},
        {"last of a block", 3, {{0, 100000000}}},
        {"in the points after the blocks", 9, {{-300000000, 0}}},
        {"the very last point", 10, {{0, -200000000}}},
        {"out and straight back", 5, {{2000000000, 0}, {-2000000000, 0}}},
        // As 32-bit sums these come back to where they started; the walk's do not.
        {"two steps that wrap back into range", 1, {{MAX, 0}, {MAX, 0}, {2, 0}}},
        {"the most negative steps", 6, {{MIN, MIN}, {MIN, MIN}}},
        {"wrapping across two blocks", 3, {{MAX, MAX}, {MAX, MAX}, {2, 2}}},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        std::vector<std::pair<int32_t, int32_t>> deltas = course(11, {}, {0, 0}, random);
        for (size_t k = 0; k < c.odd.size(); ++k) deltas.at(c.at + k) = c.odd[k];
        const std::vector<uint8_t> bytes = packed(deltas);
        const RoadSection section{{}, bytes.data(), 11, 1};
        EXPECT_FALSE(oneByOne(section, {0, 0}).inRange) << c.what;
        EXPECT_FALSE(fourAtATime(section, {0, 0}).inRange) << c.what;
    }
}

}  // namespace

// The cleaning of a recorded drive on made drives, where the true miles are known: noise and
// parked minutes add no miles, bends keep theirs, gaps are bridged and told.
#include "drive/drive_cleaning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"
#include "tests/support/catalog_file.h"
#include "tests/support/made_track.h"

namespace {

constexpr int IDAHO = 12;

double cleanedMiles(const MadeTrack& track) {
    return pathMiles(cleanDrive(std::span<const RecordedPoint>(track.points)).path);
}

const std::vector<GeoPoint> STRAIGHT = straightRoute({-114.5, 46.5}, 75.0, 10.0, 0.5);

TEST(DriveCleaning, ParkedJitterAddsNoMiles) {
    // Ten minutes standing, 5 m of noise: the raw fixes would add more than a mile.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const MadeTrack track = makeTrack(parkedJitterPlan(seed));
        ASSERT_GT(track.points.size(), 600u);
        EXPECT_LT(cleanedMiles(track), 0.01);
    }
}

TEST(DriveCleaning, NoiseAndParksAddNoMilesOnTheRoad) {
    struct Case {
        const char* what;
        double speed;
        double noise;
        double parkMinutes;
        double sideOffset;
        double tolerance;  // of the true miles
    };
    const Case cases[] = {
        {"town speed", 12.0, 5.0, 0.0, 0.0, 0.005},
        {"highway speed", 25.0, 5.0, 0.0, 0.0, 0.005},
        {"interstate speed", 31.0, 5.0, 0.0, 0.0, 0.005},
        {"a 10-minute park", 25.0, 5.0, 10.0, 0.0, 0.005},
        {"walking pace", 1.5, 5.0, 0.0, 0.0, 0.005},
        {"no noise", 25.0, 0.0, 0.0, 0.0, 0.005},
        {"beside the road", 25.0, 5.0, 0.0, 20.0, 0.005},
        // Twice the noise, four times the zig-zag: still within a percent, where the raw
        // fixes are 16% long.
        {"10 m noise", 25.0, 10.0, 0.0, 0.0, 0.01},
    };
    for (const Case& c : cases) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(seed));
            MadeTrackPlan plan;
            plan.route = STRAIGHT;
            plan.speedMetresPerSecond = c.speed;
            plan.noiseMetres = c.noise;
            plan.sideOffsetMetres = c.sideOffset;
            plan.seed = seed;
            if (c.parkMinutes > 0)
                plan.parks.push_back({4.0, c.parkMinutes});
            const MadeTrack track = makeTrack(plan);
            const CleanedDrive cleaned = cleanDrive(std::span<const RecordedPoint>(track.points));
            EXPECT_NEAR(pathMiles(cleaned.path), track.trueMiles, c.tolerance * track.trueMiles);
            EXPECT_EQ(cleaned.gaps.count, 0u);
            EXPECT_LT(cleaned.path.size(), track.points.size() + 1);
        }
    }
}

TEST(DriveCleaning, BendsKeepTheirMiles) {
    // The longest section of Idaho's catalog (US 12 over Lolo Pass and along the Clearwater):
    // a mountain road of tight bends, where a plain average would cut miles.
    const RoadCatalog idaho = realStateCatalog(IDAHO);
    ASSERT_FALSE(idaho.empty());
    std::vector<GeoPoint> route;
    for (const RoadSection& section : idaho) {
        std::vector<GeoPoint> points = decodePoints(section);
        if (routeLengthMiles(points) > routeLengthMiles(route))
            route = std::move(points);
    }
    ASSERT_GT(routeLengthMiles(route), 50.0);
    for (const double speed : {12.0, 25.0, 31.0}) {
        SCOPED_TRACE(speed);
        MadeTrackPlan plan;
        plan.route = route;
        plan.speedMetresPerSecond = speed;
        plan.noiseMetres = 5.0;
        plan.parks.push_back({routeLengthMiles(route) / 2, 10.0});
        const MadeTrack track = makeTrack(plan);
        EXPECT_NEAR(cleanedMiles(track), track.trueMiles, 0.005 * track.trueMiles);
    }
}

TEST(DriveCleaning, GapsAreBridgedAndTold) {
    struct Case {
        const char* what;
        double gapMinutes;
        bool times;
        double speed;
        double secondsApart;
        uint32_t gaps;
        double minutes;
    };
    // A minute of driving is 1.5 km at 25 m/s, 720 m at 12 m/s.
    const Case cases[] = {
        {"six minutes without a fix", 6.0, true, 25.0, 1.0, 1, 6.0 + 1.0 / 60},
        {"two and a half minutes, 1.8 km", 2.5, true, 12.0, 1.0, 1, 2.5 + 1.0 / 60},
        {"under two minutes is no gap", 1.9, true, 12.0, 1.0, 0, 0.0},
        {"fixes without times 3 km apart", 2.0, false, 25.0, 1.0, 1, 0.0},
        {"fixes without times 1.5 km apart", 1.0, false, 25.0, 1.0, 0, 0.0},
        {"a sparse log is no gap", 0.0, true, 25.0, 60.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeTrackPlan plan;
        plan.route = STRAIGHT;
        plan.noiseMetres = 5.0;
        plan.speedMetresPerSecond = c.speed;
        plan.secondsBetweenPoints = c.secondsApart;
        if (!c.times)
            plan.startMillis = NO_FIX_TIME;
        if (c.gapMinutes > 0)
            plan.gaps.push_back({3.0, c.gapMinutes});
        const MadeTrack track = makeTrack(plan);
        const CleanedDrive cleaned = cleanDrive(std::span<const RecordedPoint>(track.points));
        EXPECT_EQ(cleaned.gaps.count, c.gaps);
        EXPECT_NEAR(cleaned.gaps.minutes, c.minutes, 1.0 / 60);
        // On a straight road the bridge is the road: the miles stay whole.
        EXPECT_NEAR(pathMiles(cleaned.path), track.trueMiles, 0.005 * track.trueMiles);
        if (c.gaps > 0) {
            const double driven = c.gapMinutes * 60 * plan.speedMetresPerSecond / 1609.344;
            EXPECT_NEAR(cleaned.gaps.miles, driven, 0.02);
        } else {
            EXPECT_EQ(cleaned.gaps.miles, 0.0);
        }
    }
}

TEST(DriveCleaning, OverTheDateLine) {
    // Westward over the 180th meridian among the Aleutians.
    MadeTrackPlan plan;
    plan.route = straightRoute({179.9, 51.8}, 90.0, 10.0, 0.5);
    plan.noiseMetres = 5.0;
    const MadeTrack track = makeTrack(plan);
    // The made drive's own longitudes run past 180; the logger's wrap.
    std::vector<RecordedPoint> logged = track.points;
    for (RecordedPoint& point : logged)
        if (point.longitudeMicro > 180000000)
            point.longitudeMicro -= 360000000;
    ASSERT_LT(logged.back().longitudeMicro, 0);
    const CleanedDrive cleaned = cleanDrive(std::span<const RecordedPoint>(logged));
    EXPECT_EQ(cleaned.gaps.count, 0u);
    EXPECT_NEAR(pathMiles(cleaned.path), 10.0, 0.05);
    for (const RecordedPoint& point : cleaned.path) {
        ASSERT_LE(point.longitudeMicro, 180000000);
        ASSERT_GE(point.longitudeMicro, -180000000);
    }
}

TEST(DriveCleaning, FewPoints) {
    EXPECT_TRUE(cleanDrive(std::span<const RecordedPoint>()).path.empty());
    const RecordedPoint one{-114000000, 46000000, 0};
    const CleanedDrive single = cleanDrive(std::span<const RecordedPoint>(&one, 1));
    ASSERT_EQ(single.path.size(), 1u);
    EXPECT_EQ(single.path[0].longitudeMicro, one.longitudeMicro);
    EXPECT_EQ(single.path[0].latitudeMicro, one.latitudeMicro);
    // Two fixes far apart: a gap, bridged; the path is the two of them.
    const RecordedPoint two[] = {{-114000000, 46000000, NO_FIX_TIME},
                                 {-114000000, 46100000, NO_FIX_TIME}};
    const CleanedDrive far = cleanDrive(std::span<const RecordedPoint>(two));
    ASSERT_EQ(far.path.size(), 2u);
    EXPECT_EQ(far.gaps.count, 1u);
    EXPECT_NEAR(far.gaps.miles, pathMiles(far.path), 1e-12);
    EXPECT_NEAR(far.gaps.miles, 6.91, 0.01);
}

}  // namespace

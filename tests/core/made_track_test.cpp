// The made drives other tests measure against: their points must be where the plan puts them.
#include "tests/support/made_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "sheet/route_length.h"

namespace {

GeoPoint degrees(const RecordedPoint& point) {
    return {point.longitudeMicro * 1e-6, point.latitudeMicro * 1e-6};
}

const std::vector<GeoPoint> ROUTE = straightRoute({-114.5, 46.5}, 60.0, 3.0, 0.25);

TEST(MadeTrack, StraightRouteHasTheAskedLength) {
    EXPECT_NEAR(routeLengthMiles(ROUTE), 3.0, 1e-9);
    EXPECT_NEAR(routeLengthMiles(thereAndBack(ROUTE)), 6.0, 1e-9);
}

TEST(MadeTrack, PointsFollowThePlan) {
    struct Case {
        const char* what;
        double offsetMetres;
        double parkMinutes;
        double gapMinutes;
        double noiseMetres;
    };
    const Case cases[] = {
        {"plain", 0, 0, 0, 0}, {"offset", 20, 0, 0, 0}, {"parked", 0, 10, 0, 0},
        {"gap", 0, 0, 1, 0},   {"noisy", 0, 0, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeTrackPlan plan;
        plan.route = ROUTE;
        plan.sideOffsetMetres = c.offsetMetres;
        plan.noiseMetres = c.noiseMetres;
        if (c.parkMinutes > 0)
            plan.parks.push_back({1.0, c.parkMinutes});
        if (c.gapMinutes > 0)
            plan.gaps.push_back({1.5, c.gapMinutes});
        const MadeTrack track = makeTrack(plan);
        ASSERT_EQ(track.points.size(), track.onRoute.size());
        ASSERT_EQ(track.points.size(), track.alongMiles.size());
        EXPECT_NEAR(track.trueMiles, 3.0, 1e-9);
        EXPECT_DOUBLE_EQ(track.alongMiles.back(), track.trueMiles);

        const double drivingSeconds = 3.0 * 1609.344 / plan.speedMetresPerSecond;
        const double expected = drivingSeconds + 60 * (c.parkMinutes - c.gapMinutes);
        EXPECT_NEAR(static_cast<double>(track.points.size()), expected, 2.0);

        double largestStep = 0, worstOff = 0, sumOff = 0;
        size_t parked = 0;
        for (size_t i = 0; i < track.points.size(); ++i) {
            const double off = metresBetween(degrees(track.points[i]), track.onRoute[i]);
            worstOff = std::max(worstOff, off);
            sumOff += off;
            if (i > 0) {
                largestStep = std::max<double>(
                    largestStep, track.points[i].timeMillis - track.points[i - 1].timeMillis);
                parked += track.alongMiles[i] == track.alongMiles[i - 1];
            }
        }
        const double meanOff = sumOff / static_cast<double>(track.points.size());
        if (c.noiseMetres > 0) {
            // Two axes of 5 m: a mean distance of 5 * sqrt(pi / 2).
            EXPECT_NEAR(meanOff, c.noiseMetres * std::sqrt(std::numbers::pi / 2), 0.5);
        } else {
            EXPECT_NEAR(worstOff, c.offsetMetres, 0.2);
        }
        EXPECT_NEAR(static_cast<double>(parked), c.parkMinutes * 60, 1.0);
        EXPECT_NEAR(largestStep, std::max(1000.0, c.gapMinutes * 60000 + 1000), 1.0);
    }
}

TEST(MadeTrack, SameSeedSamePoints) {
    MadeTrackPlan plan;
    plan.route = ROUTE;
    plan.noiseMetres = 5;
    const MadeTrack a = makeTrack(plan);
    const MadeTrack b = makeTrack(plan);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i)
        ASSERT_EQ(a.points[i].latitudeMicro, b.points[i].latitudeMicro);
    plan.seed = 2;
    EXPECT_NE(makeTrack(plan).points[5].latitudeMicro, a.points[5].latitudeMicro);
}

TEST(MadeTrack, NoTimesWhenAskedForNone) {
    MadeTrackPlan plan;
    plan.route = ROUTE;
    plan.startMillis = NO_FIX_TIME;
    for (const RecordedPoint& point : makeTrack(plan).points)
        ASSERT_EQ(point.timeMillis, NO_FIX_TIME);
}

}  // namespace

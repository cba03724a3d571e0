#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tools/catalog_builder/road_points.h"

namespace {

TEST(RoadPoints, RoundsToTheNearestMicrodegree) {
    struct Case {
        double longitude, latitude;
        int64_t microLongitude, microLatitude;
    };
    const Case cases[] = {
        {-77.000577, 38.893404, -77000577, 38893404},  // products just off the whole number
        {-104.6734124, 39.8412006, -104673412, 39841201},
        {0.0000005, -0.0000005, 1, -1},  // halves away from zero
        {-0.0000004, 0.0000004, 0, 0},
        {180, 90, 180000000, 90000000},
        {-180, -90, -180000000, -90000000},
        {-159.780006, 19.05809, -159780006, 19058090},
    };
    for (const Case& c : cases) {
        const MicroPoint p = toMicroPoint(c.longitude, c.latitude);
        EXPECT_EQ(p.longitude, c.microLongitude) << c.longitude;
        EXPECT_EQ(p.latitude, c.microLatitude) << c.latitude;
    }
}

TEST(RoadPoints, RefusesCoordinatesOutsideTheRanges) {
    struct Case {
        double longitude, latitude;
        const char* message;
    };
    const Case cases[] = {
        {180.000001, 0, "longitude outside -180..180 in point (180.000001, 0)"},
        {-181, 45, "longitude outside -180..180 in point (-181, 45)"},
        {10, 90.5, "latitude outside -90..90 in point (10, 90.5)"},
        {10, -91, "latitude outside -90..90 in point (10, -91)"},
        {NAN, 0, "longitude outside -180..180"},
        {0, INFINITY, "latitude outside -90..90"},
    };
    for (const Case& c : cases) {
        try {
            toMicroPoint(c.longitude, c.latitude);
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const std::out_of_range& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    struct MicroCase {
        MicroPoint point;
        bool accepted;
    };
    const MicroCase microCases[] = {
        {{180000000, 90000000}, true}, {{-180000000, -90000000}, true}, {{180000001, 0}, false},
        {{-180000001, 0}, false},      {{0, 90000001}, false},          {{0, -90000001}, false},
    };
    for (const MicroCase& c : microCases) {
        bool accepted = true;
        try {
            checkMicroPoint(c.point);
        } catch (const std::out_of_range&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.point.longitude << ", " << c.point.latitude;
    }
}

TEST(RoadPoints, DropsOnlyPointsRepeatedRightAfterThemselves) {
    struct Case {
        const char* what;
        std::vector<MicroPoint> points;
        std::vector<MicroPoint> kept;
    };
    const Case cases[] = {
        {"none repeated", {{1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
        {"run of three", {{1, 2}, {1, 2}, {1, 2}, {3, 4}}, {{1, 2}, {3, 4}}},
        {"return to an earlier point stays", {{1, 2}, {3, 4}, {1, 2}}, {{1, 2}, {3, 4}, {1, 2}}},
        {"same longitude only", {{1, 2}, {1, 3}}, {{1, 2}, {1, 3}}},
        {"all the same", {{5, 5}, {5, 5}}, {{5, 5}}},
        {"empty", {}, {}},
    };
    for (Case c : cases) {
        dropRepeatedPoints(c.points);
        ASSERT_EQ(c.points.size(), c.kept.size()) << c.what;
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(c.points[i].longitude, c.kept[i].longitude) << c.what;
            EXPECT_EQ(c.points[i].latitude, c.kept[i].latitude) << c.what;
        }
    }
}

}  // namespace

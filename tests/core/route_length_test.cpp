#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"

namespace {

uint64_t bitsOf(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(RouteLength, ConstantsHaveTheirExactBits) {
    EXPECT_EQ(bitsOf(DEGREES_TO_RADIANS), 0x3F91DF46A2529D39u);
    EXPECT_EQ(bitsOf(EARTH_DIAMETER_MILES), 0x40BEED85C91D14E4u);
}

TEST(RouteLength, HaversineBitForBit) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;  // longitude, latitude
        double miles;
    };
    const Case cases[] = {
        {"one degree north", {{0, 0}, {0, 1}}, 69.093418985531},
        {"one degree east", {{0, 0}, {1, 0}}, 69.093418985531},
        {"north then east", {{0, 0}, {0, 1}, {1, 1}}, 138.17631444161117},
        {"half way round, h exactly 1", {{0, 0}, {180, 0}}, 12436.815417395579},
        // Nearly antipodal points, as the reader makes them from microdegrees, whose haversine
        // term rounds to 1 + 2^-51: unclamped, its square root is above 1, has no arcsine, and
        // the length would be NaN.
        {"almost half way round, h rounds above 1",
         {{-141610562 * 1e-6, -58644637 * 1e-6}, {38389439 * 1e-6, 58644638 * 1e-6}},
         12436.815417395579},
        {"all points the same", {{-104.9, 39.7}, {-104.9, 39.7}, {-104.9, 39.7}}, 0.0},
        {"one point", {{-104.9, 39.7}}, 0.0},
        {"no points", {}, 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(routeLengthMiles(c.points), c.miles) << c.what;
}

TEST(RouteLength, StepAcrossTheAntimeridianGoesTheShortWay) {
    const double across = routeLengthMiles({{179.5, 0}, {-179.5, 0}});
    EXPECT_NEAR(across, 69.093418985531, 1e-9);
}

TEST(RouteLength, SumsTheStepsInOrder) {
    const std::vector<GeoPoint> course = {
        {-105.0, 39.7}, {-104.9, 39.8}, {-104.7, 39.75}, {-104.7, 39.9}};
    double sum = 0.0;
    for (size_t i = 1; i < course.size(); ++i)
        sum = sum + routeLengthMiles({course[i - 1], course[i]});
    EXPECT_EQ(routeLengthMiles(course), sum);
}

}  // namespace

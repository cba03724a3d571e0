// routeLengthMiles takes each cosine once and hands it on to the next step; every section of
// the real catalog must still measure to the same bits as the formula written out step by step.
#include <gtest/gtest.h>

#include <cmath>

#include "catalog/point_decoder.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"
#include "tests/support/double_bits.h"
#include "tests/support/catalog_file.h"
#include "tests/support/wide_print.h"

namespace {

// The haversine sum as written: two sines, two cosines, a square root and an arcsine a step.
double stepByStepMiles(const std::vector<GeoPoint>& points) {
    double sum = 0.0;
    for (size_t i = 1; i < points.size(); ++i) {
        const GeoPoint& a = points[i - 1];
        const GeoPoint& b = points[i];
        const double sLat = std::sin((b.latitude - a.latitude) * DEGREES_TO_RADIANS * 0.5);
        const double sLon = std::sin((b.longitude - a.longitude) * DEGREES_TO_RADIANS * 0.5);
        double h = std::cos(a.latitude * DEGREES_TO_RADIANS) *
                       std::cos(b.latitude * DEGREES_TO_RADIANS) * sLon * sLon +
                   sLat * sLat;
        if (h > 1.0)
            h = 1.0;
        if (h < 0.0)
            h = 0.0;
        sum = sum + std::asin(std::sqrt(h)) * EARTH_DIAMETER_MILES;
    }
    return sum;
}

TEST(RouteLengthExact, EdgeCoursesAsTheFormula) {
    struct Case {
        const char* what;
        std::vector<GeoPoint> points;
    };
    const Case cases[] = {
        {"none", {}},
        {"one point", {{10, 10}}},
        {"half the globe", {{0, 0}, {180, 0}}},
        {"over the pole", {{0, 89.9}, {180, 89.9}, {0, -89.9}}},
        {"across the date line", {{179.9, 10}, {-179.9, 10}, {179.9, 10.5}}},
        {"standing still", {{-77, 38}, {-77, 38}, {-77, 38}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bitsOf(routeLengthMiles(c.points)), bitsOf(stepByStepMiles(c.points))) << c.what;
}

TEST(RouteLengthExact, EverySectionOfTheRealCatalogAsTheFormula) {
    ASSERT_FALSE(realCatalog().empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    size_t sections = 0;
    size_t differ = 0;
    for (int s = 0; s < STATE_COUNT; ++s) {
        for (const RoadSection& section : realStateCatalog(s)) {
            const std::vector<GeoPoint> points = decodePoints(section);
            ++sections;
            if (bitsOf(routeLengthMiles(points)) != bitsOf(stepByStepMiles(points)) &&
                ++differ <= 20)
                ADD_FAILURE() << utf8(StateTable[s].postalCode) << " #" << section.sectionNumber;
        }
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(sections, 0u);
}

}  // namespace

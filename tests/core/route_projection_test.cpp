// The preview's projection: device points for a course, at two DPI scales.
#include <gtest/gtest.h>

#include <vector>

#include "paint/route_projection.h"

namespace {

struct Case {
    const char* what;
    std::vector<GeoPoint> points;
    std::vector<DevicePoint> at100;
    std::vector<DevicePoint> at150;
};

const Case CASES[] = {
    {"one latitude: a horizontal line through y 170, 320 units long",
     {{-1, 10}, {0.25, 10}, {1, 10}},
     {{408, 170}, {608, 170}, {728, 170}},
     {{612, 255}, {912, 255}, {1092, 255}}},
    {"one longitude: a vertical line through x 568, 94 units long",
     {{-80, 30}, {-80, 30.5}, {-80, 31}},
     {{568, 217}, {568, 170}, {568, 123}},
     {{852, 326}, {852, 255}, {852, 185}}},
    {"identical points all land on the drawing centre",
     {{5, 5}, {5, 5}, {5, 5}},
     {{568, 170}, {568, 170}, {568, 170}},
     {{852, 255}, {852, 255}, {852, 255}}},
    {"the 180th meridian is crossed the short way",
     {{179.9, 0}, {-179.9, 0}},
     {{408, 170}, {728, 170}},
     {{612, 255}, {1092, 255}}},
    {"beyond 87.13 degrees the east-west squeeze stays at 0.05",
     {{0, 88}, {1, 88.5}},
     {{564, 217}, {572, 123}},
     {{846, 326}, {858, 185}}},
    {"a two-point section taller than wide fills the height",
     {{-86.5, 32.0}, {-86.0, 33.0}},
     {{549, 217}, {587, 123}},
     {{824, 326}, {881, 185}}},
    {"a course wider than tall fills the width, north up",
     {{-100, 40}, {-90, 41}},
     {{408, 191}, {728, 149}},
     {{612, 287}, {1092, 224}}},
    {"a single point draws nothing", {{1, 2}}, {}, {}},
    {"no points draw nothing", {}, {}, {}},
};

void expectPoints(const std::vector<DevicePoint>& got, const std::vector<DevicePoint>& want,
                  const char* what, double scale) {
    ASSERT_EQ(got.size(), want.size()) << what << " at " << scale;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << what << " at " << scale << ", point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << what << " at " << scale << ", point " << i;
    }
}

TEST(RouteProjection, DevicePointsFollowTheFittingRules) {
    for (const Case& c : CASES) {
        // The preview projects the candidate's stored points on every paint, and they must stay
        // as decoded: a projection that unwrapped them in place would still compile here.
        std::vector<GeoPoint> points = c.points;
        expectPoints(projectRoute(points, 1.0), c.at100, c.what, 1.0);
        expectPoints(projectRoute(points, 1.5), c.at150, c.what, 1.5);
        ASSERT_EQ(points.size(), c.points.size()) << c.what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].longitude, c.points[i].longitude) << c.what << ", point " << i;
            EXPECT_EQ(points[i].latitude, c.points[i].latitude) << c.what << ", point " << i;
        }
    }
}

TEST(RouteProjection, UnwrapShiftsByWholeTurnsOnly) {
    struct UnwrapCase {
        const char* what;
        std::vector<double> longitudes;
        std::vector<double> unwrapped;
    };
    const UnwrapCase cases[] = {
        {"east over the meridian", {179.9, -179.9}, {179.9, 180.1}},
        {"west over the meridian", {-179.9, 179.9}, {-179.9, -180.1}},
        {"a jump of exactly 180 stays", {0, 180}, {0, 180}},
        {"a jump of exactly -180 stays", {10, -170}, {10, -170}},
        {"two turns away comes back", {0, 721}, {0, 1}},
        {"each step follows the shifted one", {170, -170, -150, 175}, {170, 190, 210, 175}},
    };
    for (const UnwrapCase& c : cases) {
        std::vector<GeoPoint> points;
        for (double lon : c.longitudes) points.push_back({lon, 0});
        unwrapLongitudes(points);
        ASSERT_EQ(points.size(), c.unwrapped.size());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_NEAR(points[i].longitude, c.unwrapped[i], 1e-9) << c.what << ", point " << i;
    }
}

}  // namespace

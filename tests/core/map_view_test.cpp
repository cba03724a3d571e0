#include <gtest/gtest.h>

#include <cmath>

#include "catalog/state_plane.h"
#include "paint/map_view.h"
#include "paint/scale_bar.h"

namespace {

constexpr int32_t W = 800;
constexpr int32_t H = 600;
constexpr double MARGIN = 10.0;

PlaneBox boxOf(std::initializer_list<PlanePoint> points) {
    PlaneBox box;
    for (PlanePoint p : points) includePoint(box, p);
    return box;
}

PlanePoint micro(double lon, double lat) {
    return {static_cast<int32_t>(std::lround(lon * 1e6)),
            static_cast<int32_t>(std::lround(lat * 1e6))};
}

TEST(MapView, FitsOnePointAtTheCentreWithAKilometreAround) {
    const PlanePoint p = micro(-104.9, 39.7);
    const MapView view = fitMapView({}, boxOf({p}), W, H, MARGIN);
    const ScreenPoint s = planeToScreen(view, p);
    EXPECT_DOUBLE_EQ(s.x, W / 2.0);
    EXPECT_DOUBLE_EQ(s.y, H / 2.0);
    // The height less the margins spans the smallest fitted span of latitude.
    EXPECT_NEAR(view.pixelsPerDegree * MAP_MIN_FIT_SPAN_DEGREES, H - 2 * MARGIN, 1e-6);
    EXPECT_NEAR(view.squeeze, std::cos(39.7 * 3.14159265358979323846 / 180.0), 1e-9);
}

TEST(MapView, FitsAnEastWestLineByItsLengthAndANorthSouthLineByItsHeight) {
    struct Case {
        const char* what;
        PlanePoint a, b;
        bool across;  // the line should fill the width (else the height)
    };
    const Case cases[] = {
        {"east-west", micro(-105.0, 40.0), micro(-103.0, 40.0), true},
        {"north-south", micro(-105.0, 38.0), micro(-105.0, 41.0), false},
        {"a long diagonal", micro(-109.0, 37.0), micro(-102.0, 41.0), true},
    };
    for (const Case& c : cases) {
        const MapView view = fitMapView({}, boxOf({c.a, c.b}), W, H, MARGIN);
        const ScreenPoint a = planeToScreen(view, c.a), b = planeToScreen(view, c.b);
        if (c.across) {
            EXPECT_NEAR(std::min(a.x, b.x), MARGIN, 1e-6) << c.what;
            EXPECT_NEAR(std::max(a.x, b.x), W - MARGIN, 1e-6) << c.what;
            EXPECT_GE(std::min(a.y, b.y), MARGIN - 1e-6) << c.what;
            EXPECT_LE(std::max(a.y, b.y), H - MARGIN + 1e-6) << c.what;
        } else {
            EXPECT_NEAR(std::min(a.y, b.y), MARGIN, 1e-6) << c.what;
            EXPECT_NEAR(std::max(a.y, b.y), H - MARGIN, 1e-6) << c.what;
            EXPECT_NEAR(a.x, W / 2.0, 1e-6) << c.what;
        }
        // North up: the northern end is higher on the screen.
        if (c.a.y != c.b.y) {
            EXPECT_EQ(c.a.y<c.b.y, a.y> b.y) << c.what;
        }
    }
}

TEST(MapView, SqueezesLongitudeByTheCosineOfTheMidLatitude) {
    // A box one degree by one degree at 60 north is half as wide as it is high on the screen.
    const PlanePoint sw = micro(-150.0, 59.5), ne = micro(-149.0, 60.5);
    const MapView view = fitMapView({}, boxOf({sw, ne}), W, H, MARGIN);
    const ScreenPoint a = planeToScreen(view, sw), b = planeToScreen(view, ne);
    EXPECT_NEAR((b.x - a.x) / (a.y - b.y), 0.5, 1e-9);
}

TEST(MapView, KeepsAlaskaInOnePieceOverThe180thMeridian) {
    // Attu Island (172.9 E), Unalaska (166.5 W), Ketchikan (131.6 W), Utqiagvik (71.3 N).
    const GeoPoint attu{172.9, 52.9}, unalaska{-166.5, 53.9}, ketchikan{-131.6, 55.3},
        barrow{-156.8, 71.3};
    LongitudeRange range;
    for (const GeoPoint& g : {attu, unalaska, ketchikan, barrow})
        includeLongitude(range, std::llround(g.longitude * 1e6));
    const StatePlane plane = choosePlane(range);
    EXPECT_LT(plane.referenceLongitude, -150'000'000);
    EXPECT_GT(plane.referenceLongitude, -160'000'000);
    PlaneBox box;
    for (const GeoPoint& g : {attu, unalaska, ketchikan, barrow})
        includePoint(
            box, toPlane(plane, std::llround(g.longitude * 1e6), std::llround(g.latitude * 1e6)));
    // About 55.5 degrees wide, not 304.
    EXPECT_NEAR((box.maxX - box.minX) * 1e-6, 360.0 - 172.9 - 131.6, 1e-6);
    const MapView view = fitMapView(plane, box, W, H, MARGIN);
    const ScreenPoint a = geoToScreen(view, attu), u = geoToScreen(view, unalaska),
                      k = geoToScreen(view, ketchikan);
    EXPECT_LT(a.x, u.x);  // west to east across the meridian
    EXPECT_LT(u.x, k.x);
    for (const ScreenPoint& s : {a, u, k, geoToScreen(view, barrow)}) {
        EXPECT_GE(s.x, MARGIN - 1e-6);
        EXPECT_LE(s.x, W - MARGIN + 1e-6);
        EXPECT_GE(s.y, MARGIN - 1e-6);
        EXPECT_LE(s.y, H - MARGIN + 1e-6);
    }
    // Back from the screen, Attu is east longitude again.
    const GeoPoint back = screenToGeo(view, a);
    EXPECT_NEAR(back.longitude, 172.9, 1e-6);
    EXPECT_NEAR(back.latitude, 52.9, 1e-6);
}

TEST(MapView, ChoosesThePlainRangeForAStateAwayFromTheMeridian) {
    LongitudeRange range;
    includeLongitude(range, -109'050'000);
    includeLongitude(range, -102'040'000);
    EXPECT_EQ(choosePlane(range).referenceLongitude, -105'545'000);
    EXPECT_EQ(choosePlane(LongitudeRange{}).referenceLongitude, 0);
}

TEST(MapView, ScreenAndGeoRoundTrip) {
    const MapView fitted =
        fitMapView({}, boxOf({micro(-109.0, 37.0), micro(-102.0, 41.0)}), W, H, MARGIN);
    const MapView views[] = {fitted, zoomMapView(fitted, 37.0, {100, 500}),
                             panMapView(fitted, -250, 1000)};
    const ScreenPoint points[] = {{0, 0}, {W, H}, {123.25, 456.5}, {-500, 2000}};
    for (const MapView& view : views) {
        for (const ScreenPoint& s : points) {
            const ScreenPoint t = geoToScreen(view, screenToGeo(view, s));
            EXPECT_NEAR(t.x, s.x, 1e-3);
            EXPECT_NEAR(t.y, s.y, 1e-3);
        }
    }
}

TEST(MapView, ZoomKeepsThePointUnderTheCursorAndStopsAtItsLimits) {
    const MapView fitted =
        fitMapView({}, boxOf({micro(-109.0, 37.0), micro(-102.0, 41.0)}), W, H, MARGIN);
    const ScreenPoint cursor{613.0, 77.0};
    const GeoPoint under = screenToGeo(fitted, cursor);
    const MapView in = zoomMapView(fitted, 1.25, cursor);
    EXPECT_NEAR(in.pixelsPerDegree, fitted.pixelsPerDegree * 1.25, 1e-9);
    const ScreenPoint still = geoToScreen(in, under);
    EXPECT_NEAR(still.x, cursor.x, 1e-6);
    EXPECT_NEAR(still.y, cursor.y, 1e-6);
    EXPECT_EQ(in.squeeze, fitted.squeeze);  // kept from the fit

    MapView far = fitted;
    for (int i = 0; i < 200; ++i) far = zoomMapView(far, 2.0, cursor);
    EXPECT_EQ(far.pixelsPerDegree, MAP_MAX_PIXELS_PER_DEGREE);
    for (int i = 0; i < 400; ++i) far = zoomMapView(far, 0.5, cursor);
    EXPECT_EQ(far.pixelsPerDegree, MAP_MIN_PIXELS_PER_DEGREE);
    EXPECT_EQ(zoomMapView(fitted, 0.0, cursor).pixelsPerDegree, fitted.pixelsPerDegree);
}

TEST(MapView, PanMovesThePictureByTheDrag) {
    const MapView fitted =
        fitMapView({}, boxOf({micro(-109.0, 37.0), micro(-102.0, 41.0)}), W, H, MARGIN);
    const PlanePoint denver = micro(-104.99, 39.74);
    const ScreenPoint before = planeToScreen(fitted, denver);
    const ScreenPoint after = planeToScreen(panMapView(fitted, 35.0, -12.5), denver);
    EXPECT_NEAR(after.x - before.x, 35.0, 1e-9);
    EXPECT_NEAR(after.y - before.y, -12.5, 1e-9);
    // However far the drag, the centre stays on the globe.
    const MapView flung = panMapView(fitted, 0.0, 1e9);
    EXPECT_GE(flung.centreY, -90e6);
}

TEST(MapView, TellsWhetherABoxIsOutOfView) {
    const MapView view =
        fitMapView({}, boxOf({micro(-105.0, 39.0), micro(-104.0, 40.0)}), W, H, MARGIN);
    EXPECT_FALSE(boxOutsideView(view, boxOf({micro(-104.6, 39.4), micro(-104.4, 39.6)})));
    EXPECT_TRUE(boxOutsideView(view, boxOf({micro(-104.6, 39.4), micro(-101.0, 39.6)})));
    EXPECT_TRUE(boxOutsideView(view, boxOf({micro(-90.0, 30.0)})));
    EXPECT_FALSE(boxOutsideView(view, PlaneBox{}));
}

// Boxes made from client pixels through the inverse projection: one inside, and one crossing
// each edge of the client area by a few pixels.
TEST(MapView, ABoxCrossingAnyEdgeIsOutOfView) {
    const MapView view =
        fitMapView({}, boxOf({micro(-109.0, 37.0), micro(-102.0, 41.0)}), W, H, MARGIN);
    auto boxBetween = [&](double left, double top, double right, double bottom) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        screenToPlane(view, {left, top}, x0, y0);
        screenToPlane(view, {right, bottom}, x1, y1);
        return boxOf({{static_cast<int32_t>(std::ceil(x0)), static_cast<int32_t>(std::floor(y0))},
                      {static_cast<int32_t>(std::floor(x1)), static_cast<int32_t>(std::ceil(y1))}});
    };
    struct Case {
        const char* what;
        PlaneBox box;
        bool outside;
    };
    const Case cases[] = {
        {"inside", boxBetween(20, 20, W - 20, H - 20), false},
        {"across the north edge", boxBetween(20, -4, W - 20, H - 20), true},
        {"across the south edge", boxBetween(20, 20, W - 20, H + 4), true},
        {"across the west edge", boxBetween(-4, 20, W - 20, H - 20), true},
        {"across the east edge", boxBetween(20, 20, W + 4, H - 20), true},
        {"wholly north", boxBetween(300, -90, 400, -40), true},
        {"wholly south", boxBetween(300, H + 40, 400, H + 90), true},
    };
    for (const Case& c : cases) EXPECT_EQ(boxOutsideView(view, c.box), c.outside) << c.what;
}

TEST(ScaleBar, TakesTheLongestRoundLengthThatFits) {
    struct Case {
        double milesPerPixel, maxPixels, miles;
    };
    const Case cases[] = {
        {1.0, 100.0, 100.0}, {1.0, 99.0, 50.0},   {1.0, 49.0, 20.0},   {1.0, 19.9, 10.0},
        {0.01, 60.0, 0.5},   {0.001, 100.0, 0.1}, {3.7, 150.0, 500.0}, {0.25, 7.9, 1.0},
        {0.0, 100.0, 0.0},   {1.0, -5.0, 0.0},
    };
    for (const Case& c : cases) {
        const ScaleBar bar = chooseScaleBar(c.milesPerPixel, c.maxPixels);
        EXPECT_NEAR(bar.miles, c.miles, c.miles * 1e-12) << c.milesPerPixel << " " << c.maxPixels;
        if (c.miles > 0.0) {
            EXPECT_LE(bar.pixels, c.maxPixels + 1e-9);
            EXPECT_NEAR(bar.pixels, c.miles / c.milesPerPixel, 1e-9);
        }
    }
}

TEST(ScaleBar, MilesPerPixelFollowsTheZoom) {
    const MapView view =
        fitMapView({}, boxOf({micro(-105.0, 39.0), micro(-104.0, 40.0)}), W, H, MARGIN);
    EXPECT_NEAR(milesPerPixel(view) * view.pixelsPerDegree, 69.09, 0.01);
    EXPECT_NEAR(milesPerPixel(zoomMapView(view, 2.0, {0, 0})), milesPerPixel(view) / 2, 1e-12);
}

}  // namespace

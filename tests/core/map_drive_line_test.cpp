// A recorded drive on the state map: its line and its matched parts put into a state's plane,
// and what the decimation draws of them at a state's scale and zoomed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "paint/map_decimation.h"
#include "paint/map_drive.h"
#include "paint/map_drive_line.h"
#include "tests/support/made_track.h"

namespace {

std::vector<DrivePoint> drivePointsOf(const MadeTrack& track) {
    std::vector<DrivePoint> points;
    for (const RecordedPoint& p : track.points)
        points.push_back({p.longitudeMicro, p.latitudeMicro});
    return points;
}

// Twenty miles north across North Park, a point a second with 3 m of noise (1,288 points), and
// the middle third of it taken as matched to a road that runs beside it.
std::shared_ptr<const MapDrive> northParkDrive() {
    MadeTrackPlan plan;
    plan.route = straightRoute({-106.2, 40.6}, 0.0, 20.0, 0.05);
    plan.noiseMetres = 3.0;
    auto drive = std::make_shared<MapDrive>();
    drive->line = drivePointsOf(makeTrack(plan));
    const size_t third = drive->line.size() / 3;
    drive->matched.emplace_back(drive->line.begin() + static_cast<ptrdiff_t>(third),
                                drive->line.begin() + static_cast<ptrdiff_t>(2 * third));
    return drive;
}

std::span<const PlanePoint> lineOf(const MapLines& lines, uint32_t line) {
    return {lines.points.data() + lines.lineStart[line],
            lines.points.data() + lines.lineStart[line + 1]};
}

// The view of Colorado's plane centred on `centre` at `pixelsPerDegree`, 900 x 700 pixels.
MapView viewOn(StatePlane plane, PlanePoint centre, double pixelsPerDegree) {
    MapView view;
    view.plane = plane;
    view.centreX = centre.x;
    view.centreY = centre.y;
    view.squeeze = std::cos(40.7 * 3.14159265358979323846 / 180.0);
    view.pixelsPerDegree = pixelsPerDegree;
    view.width = 900;
    view.height = 700;
    return view;
}

constexpr StatePlane COLORADO_PLANE{-105'550'000};

TEST(MapDriveLine, EachDriveIsOneLineAndEachMatchedPartOneMoreInThePlane) {
    const auto drive = northParkDrive();
    auto single = std::make_shared<MapDrive>();  // a drive of one point draws nothing
    single->line = {drive->line.front()};
    auto shortPart = std::make_shared<MapDrive>(*drive);
    shortPart->matched.push_back({drive->line.back()});  // a part of one point neither
    const std::shared_ptr<const MapDrive> drives[] = {drive, nullptr, single, shortPart};
    const DriveLines lines = driveLinesIn(drives, COLORADO_PLANE);

    ASSERT_EQ(lines.line.lineCount(), 2u);
    ASSERT_EQ(lines.matched.lineCount(), 2u);
    EXPECT_FALSE(lines.empty());
    for (uint32_t l = 0; l < 2; ++l) {
        const std::span<const PlanePoint> points = lineOf(lines.line, l);
        ASSERT_EQ(points.size(), drive->line.size());
        PlaneBox box;
        for (size_t i = 0; i < points.size(); ++i) {
            const PlanePoint want =
                toPlane(COLORADO_PLANE, drive->line[i].longitude, drive->line[i].latitude);
            EXPECT_EQ(points[i].x, want.x) << i;
            EXPECT_EQ(points[i].y, want.y) << i;
            includePoint(box, want);
        }
        EXPECT_EQ(lines.line.boxes[l].minX, box.minX);
        EXPECT_EQ(lines.line.boxes[l].maxY, box.maxY);
        EXPECT_EQ(lineOf(lines.matched, l).size(), drive->matched.front().size());
    }
    EXPECT_TRUE(driveLinesIn({}, COLORADO_PLANE).empty());
}

// A logger's second-by-second points fall many to a pixel at a state's scale: the line is
// drawn from few of them, none more than a pixel from a point of the drive, from its first
// point to its last; zoomed in on its middle, only what is in view is drawn.
TEST(MapDriveLine, TheLineIsDecimatedAndCutToTheViewAsTheRoadsAre) {
    const std::shared_ptr<const MapDrive> drives[] = {northParkDrive()};
    const DriveLines lines = driveLinesIn(drives, COLORADO_PLANE);
    const std::span<const PlanePoint> points = lineOf(lines.line, 0);
    const PlanePoint middle = points[points.size() / 2];
    struct Case {
        const char* what;
        double pixelsPerDegree;
        bool whole;  // the whole drive in view
    };
    const Case cases[] = {{"the state", 140.0, true},
                          {"a county", 1200.0, true},
                          {"a town, zoomed in on the middle", 60000.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MapView view = viewOn(COLORADO_PLANE, middle, c.pixelsPerDegree);
        MapPolylines runs;
        decimateAllLines(lines.line, view, runs);
        ASSERT_FALSE(runs.runLengths.empty());
        EXPECT_LT(runs.points.size(), points.size() / 2);
        // Every drawn point within a pixel of a point of the drive, and in the view's reach.
        for (const DevicePoint& d : runs.points) {
            double nearest = 1e300;
            for (const PlanePoint& p : points) {
                const ScreenPoint s = planeToScreen(view, p);
                nearest = std::min(nearest, std::hypot(s.x - d.x, s.y - d.y));
            }
            EXPECT_LE(nearest, 0.71);
        }
        // Within a run, no two drawn points in a row on one pixel.
        size_t at = 0;
        for (uint32_t n : runs.runLengths) {
            for (size_t i = at + 1; i + 1 < at + n; ++i)
                EXPECT_FALSE(runs.points[i].x == runs.points[i - 1].x &&
                             runs.points[i].y == runs.points[i - 1].y);
            at += n;
        }
        const ScreenPoint first = planeToScreen(view, points.front());
        const ScreenPoint last = planeToScreen(view, points.back());
        if (c.whole) {
            ASSERT_EQ(runs.runLengths.size(), 1u);
            EXPECT_EQ(runs.points.front().x, std::lround(first.x));
            EXPECT_EQ(runs.points.front().y, std::lround(first.y));
            EXPECT_EQ(runs.points.back().x, std::lround(last.x));
            EXPECT_EQ(runs.points.back().y, std::lround(last.y));
        } else {
            // Driven north, its ends lie far below and above the window; nothing drawn
            // reaches them.
            EXPECT_GT(first.y, view.height + 1000.0);
            EXPECT_LT(last.y, -1000.0);
            for (const DevicePoint& d : runs.points) {
                EXPECT_GT(d.y, -view.height);
                EXPECT_LT(d.y, 2 * view.height);
            }
        }
    }
}

// A drive over the 180th meridian stays one piece in a plane that holds both sides (Alaska's):
// its box is a few miles wide, not the earth.
TEST(MapDriveLine, ADriveOverTheAntimeridianStaysOnePiece) {
    auto drive = std::make_shared<MapDrive>();
    for (int i = 0; i <= 40; ++i)
        drive->line.push_back(
            {i <= 20 ? 179'990'000 + i * 500 : -180'000'000 + (i - 20) * 500, 51'800'000});
    const std::shared_ptr<const MapDrive> drives[] = {drive};
    const DriveLines lines = driveLinesIn(drives, StatePlane{-150'000'000});
    ASSERT_EQ(lines.line.lineCount(), 1u);
    const PlaneBox& box = lines.line.boxes[0];
    EXPECT_LE(box.maxX - box.minX, 21'000);
    EXPECT_EQ(box.minX, 179'990'000 - 360'000'000);
}

TEST(MapDriveLine, TouchesAStateWhereAStepOfItsLineCrossesTheStatesBox) {
    const PlaneBox state{-109'000'000, 37'000'000, -102'000'000, 41'000'000};
    struct Case {
        const char* what;
        std::vector<DrivePoint> line;
        PlaneBox box;
        bool touches;
    };
    const Case cases[] = {
        {"inside", {{-105'000'000, 39'000'000}, {-105'100'000, 39'100'000}}, state, true},
        {"one step over it, no point in it",
         {{-110'000'000, 39'000'000}, {-101'000'000, 39'000'000}},
         state,
         true},
        {"beside it in Utah",
         {{-111'000'000, 39'000'000}, {-110'000'000, 39'500'000}},
         state,
         false},
        {"a corner's box overlaps, no step near",
         {{-110'000'000, 36'000'000}, {-110'000'000, 42'000'000}, {-101'000'000, 42'000'000}},
         state,
         false},
        {"no state box",
         {{-105'000'000, 39'000'000}, {-105'100'000, 39'100'000}},
         PlaneBox{},
         false},
    };
    for (const Case& c : cases) {
        auto drive = std::make_shared<MapDrive>();
        drive->line = c.line;
        const std::shared_ptr<const MapDrive> drives[] = {drive};
        EXPECT_EQ(driveLinesTouch(driveLinesIn(drives, COLORADO_PLANE), c.box), c.touches)
            << c.what;
    }
}

// The metres from `p` to the step a-b, by great-circle distances to points along the step: a
// measure of its own, not the thinning's flat one.
double metresToStep(DrivePoint p, DrivePoint a, DrivePoint b, double& sampleSpacing) {
    const GeoPoint at{p.longitude * 1e-6, p.latitude * 1e-6};
    const GeoPoint from{a.longitude * 1e-6, a.latitude * 1e-6};
    // The short way round, over the 180th meridian too.
    double toLongitude = b.longitude * 1e-6;
    if (toLongitude - from.longitude > 180.0)
        toLongitude -= 360.0;
    if (toLongitude - from.longitude < -180.0)
        toLongitude += 360.0;
    const GeoPoint to{toLongitude, b.latitude * 1e-6};
    constexpr int SAMPLES = 400;
    sampleSpacing = metresBetween(from, to) / SAMPLES;
    double best = 1e300;
    for (int i = 0; i <= SAMPLES; ++i) {
        const double t = static_cast<double>(i) / SAMPLES;
        best =
            std::min(best, metresBetween(at, {from.longitude + t * (to.longitude - from.longitude),
                                              from.latitude + t * (to.latitude - from.latitude)}));
    }
    return best;
}

TEST(MapDriveLine, AThinnedLineKeepsItsShapeWithinTheToleranceAndDropsTheRest) {
    MadeTrackPlan straight;
    straight.route = straightRoute({-106.2, 40.6}, 0.0, 5.0, 0.05);
    MadeTrackPlan noisy = straight;
    noisy.noiseMetres = 3.0;
    std::vector<DrivePoint> corner;  // a mile east, then a mile north, a point every 20 m
    for (int i = 0; i <= 80; ++i) corner.push_back({-106'200'000 + i * 237, 40'600'000});
    for (int i = 1; i <= 80; ++i) corner.push_back({-106'200'000 + 80 * 237, 40'600'000 + i * 180});
    std::vector<DrivePoint> antimeridian;  // straight east over the 180th
    for (int i = 0; i <= 200; ++i)
        antimeridian.push_back(
            {i <= 100 ? 179'990'000 + i * 100 : -180'000'000 + (i - 100) * 100, 51'800'000});
    struct Case {
        const char* what;
        std::vector<DrivePoint> points;
        size_t most;   // points kept at most
        size_t least;  // and at least
    };
    const std::vector<DrivePoint> noisyPoints = drivePointsOf(makeTrack(noisy));
    const Case cases[] = {
        {"a straight drive", drivePointsOf(makeTrack(straight)), 2, 2},
        {"a corner", corner, 3, 3},
        {"over the 180th meridian", antimeridian, 2, 2},
        {"3 m of noise at a point a second", noisyPoints, noisyPoints.size() - 1, 10},
        {"two points", {corner[0], corner[1]}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<DrivePoint> kept = thinnedDriveLine(c.points);
        EXPECT_LE(kept.size(), c.most);
        EXPECT_GE(kept.size(), c.least);
        // The kept points are points of the line in its order, from its first to its last, and
        // every point left out lies within the tolerance of the step kept over it.
        size_t k = 0;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const DrivePoint p = c.points[i];
            if (k < kept.size() && kept[k].longitude == p.longitude &&
                kept[k].latitude == p.latitude) {
                ++k;
                continue;
            }
            ASSERT_GT(k, 0u) << i;
            ASSERT_LT(k, kept.size()) << i;
            double spacing = 0;
            const double off = metresToStep(p, kept[k - 1], kept[k], spacing);
            EXPECT_LE(off, DRIVE_LINE_TOLERANCE_METRES * 1.01 + spacing) << i;
        }
        EXPECT_EQ(k, kept.size());
        EXPECT_EQ(kept.front().longitude, c.points.front().longitude);
        EXPECT_EQ(kept.back().latitude, c.points.back().latitude);
    }
}

}  // namespace

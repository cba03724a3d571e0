// A recording made into sheet rows: one per part of the drive in one state, in driving order,
// each with its own points, the miles of all of them those of the drive.
#include <gtest/gtest.h>

#include "catalog/state_table.h"
#include "drive/recorded_drive_rows.h"
#include "drive/state_lines.h"
#include "platform/platform.h"
#include "sheet/recorded_course.h"
#include "tests/support/test_catalog.h"
#include "tests/support/made_track.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int COLORADO = 5;
constexpr int WYOMING = 50;
// Where the Census outlines put the Colorado-Wyoming line at 106.2° west.
constexpr double OUTLINE_LINE_LATITUDE = 40.99765;

const StateLines* realLines() {
    static StateLines lines;
    static const bool read = readStateLines(builtStateLines(), lines).ok();
    return read ? &lines : nullptr;
}

RecordedPoints blocksOf(const std::vector<RecordedPoint>& points) {
    RecordedPoints held;
    for (const RecordedPoint& point : points) held.push_back(point);
    return held;
}

TEST(RecordedDriveRows, ADriveAcrossAStateLineIsOneRowPerStateInDrivingOrder) {
    const StateLines* lines = realLines();
    if (!lines)
        GTEST_SKIP() << "this build's tests carry no state lines";
    // North from Colorado into Wyoming across the 41st parallel, and back south.
    MadeTrackPlan plan;
    plan.route = thereAndBack(straightRoute({-106.2, 40.85}, 0.0, 20.0, 0.05));
    plan.noiseMetres = 3.0;
    plan.gaps = {{30.0, 4.0}};
    const MadeTrack track = makeTrack(plan);
    const RecordedDriveRows made =
        recordedDriveRows(blocksOf(track.points), *lines, u"Recorded: North Park 2027-01-04");

    ASSERT_EQ(made.rows.size(), 3u);
    const int expected[] = {COLORADO, WYOMING, COLORADO};
    double miles = 0.0;
    for (size_t i = 0; i < made.rows.size(); ++i) {
        const SheetEntry& row = made.rows[i];
        EXPECT_EQ(row.stateIndex, expected[i]) << i;
        ASSERT_TRUE(row.recorded) << i;
        EXPECT_EQ(utf8(row.recorded->title), "Recorded: North Park 2027-01-04");
        EXPECT_EQ(row.miles, recordedLengthMiles(row.recorded->points)) << i;
        if (i > 0) {
            // Each part starts where the one before it was cut.
            const CoursePoint end = made.rows[i - 1].recorded->points.back();
            const CoursePoint start = row.recorded->points.front();
            EXPECT_EQ(end.longitude, start.longitude);
            EXPECT_EQ(end.latitude, start.latitude);
            // The cut lies on Colorado's and Wyoming's line, which was meant to be the 41st
            // parallel; as surveyed, and in the outlines, it runs 260 m south of it here.
            EXPECT_NEAR(start.latitude * 1e-6, OUTLINE_LINE_LATITUDE, 0.0001) << i;
        }
        miles += row.miles;
    }
    // Each leg's miles north of the line are in Wyoming.
    EXPECT_NEAR(made.rows[1].miles, 2 * (20.0 - (OUTLINE_LINE_LATITUDE - 40.85) * 69.09), 0.1);
    EXPECT_NEAR(miles, track.trueMiles, track.trueMiles * 0.005);

    const RecordedDriveSummary& summary = made.summary;
    ASSERT_EQ(summary.states.size(), 2u);
    EXPECT_EQ(summary.states[0].state, COLORADO);
    EXPECT_EQ(summary.states[1].state, WYOMING);
    EXPECT_FALSE(summary.outside);
    EXPECT_EQ(summary.points, track.points.size());
    EXPECT_EQ(summary.gaps.count, 1u);
    EXPECT_NEAR(summary.miles, miles, 1e-9);
}

TEST(RecordedDriveRows, FarOutAtSeaIsOutsideTheStates) {
    const StateLines* lines = realLines();
    if (!lines)
        GTEST_SKIP() << "this build's tests carry no state lines";
    MadeTrackPlan plan;
    plan.route = straightRoute({-140.0, 30.0}, 90.0, 3.0, 0.1);
    const MadeTrack track = makeTrack(plan);
    const RecordedDriveRows made = recordedDriveRows(blocksOf(track.points), *lines, u"Sea");
    ASSERT_EQ(made.rows.size(), 1u);
    EXPECT_EQ(made.rows[0].stateIndex, OUTSIDE_THE_STATES_ROW);
    EXPECT_TRUE(made.summary.outside);
    EXPECT_TRUE(made.summary.states.empty());
}

}  // namespace

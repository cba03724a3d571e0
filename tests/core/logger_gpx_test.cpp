// The made logger files the recording tests open: their fix times are the instants the track
// holds, across month, year and leap-day ends, and before 1970.
#include "tests/support/logger_gpx.h"

#include <gtest/gtest.h>

#include "drive/recording_reader.h"
#include "drive/recording_values.h"

namespace {

TEST(LoggerGpx, FixTimesAreTheTracksInstants) {
    struct Case {
        int64_t millis;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {MADE_TRACK_START_MILLIS, "2027-01-03T12:00:00Z"},
        {951782399000, "2000-02-28T23:59:59Z"},
        {951782400000, "2000-02-29T00:00:00Z"},
        {1709251199999, "2024-02-29T23:59:59Z"},
        {1735689599000, "2024-12-31T23:59:59Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {-86400000, "1969-12-31T00:00:00Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixTimeText(c.millis), c.text);
        EXPECT_EQ(fixDateText(c.millis), std::string(c.text).substr(0, 10));
    }
    // Every day of four years, each read back as the instant it was written from.
    for (int64_t millis = MADE_TRACK_START_MILLIS - 4 * 365 * 86400000ll;
         millis <= MADE_TRACK_START_MILLIS; millis += 86400000ll + 3601000) {
        int64_t read = 0;
        ASSERT_TRUE(readIsoTime(fixTimeText(millis), read)) << fixTimeText(millis);
        ASSERT_EQ(read, millis) << fixTimeText(millis);
    }
}

TEST(LoggerGpx, EveryLayoutReadsAsTheTrack) {
    MadeTrackPlan plan;
    plan.route = straightRoute({-106.2, 40.85}, 0.0, 1.0, 0.05);
    plan.noiseMetres = 3.0;
    const MadeTrack track = makeTrack(plan);
    for (const LoggerLayout layout : {LoggerLayout{}, LoggerLayout{true, true}}) {
        SCOPED_TRACE(layout.crlf);
        const std::string text = loggerGpx(track, "North Park", layout);
        EXPECT_EQ(text.find("\r\n") != std::string::npos, layout.crlf);
        EXPECT_EQ(text.find("<ele>") != std::string::npos, layout.elevation);
        const RecordingRead read = readRecording(
            {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, OwnFileMarks{});
        ASSERT_EQ(read.problem, RecordingProblem::None);
        EXPECT_EQ(read.nameUtf8, "North Park");
        ASSERT_EQ(read.points.size(), track.points.size());
        for (size_t i = 0; i < track.points.size(); ++i) {
            EXPECT_EQ(read.points[i].latitudeMicro, track.points[i].latitudeMicro);
            EXPECT_EQ(read.points[i].longitudeMicro, track.points[i].longitudeMicro);
            // The file gives whole seconds, the second below each fix's instant.
            EXPECT_EQ(read.points[i].timeMillis, track.points[i].timeMillis / 1000 * 1000);
        }
    }
}

}  // namespace

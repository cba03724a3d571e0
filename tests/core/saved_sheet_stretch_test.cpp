// Stretches in a saved sheet: each is written as one track of its own points, read back only
// when it is byte for byte what the writer makes of its section and range, refused otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "catalog/point_decoder.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_track_names.h"
#include "text/text_catalogue.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "tests/support/double_bits.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;
constexpr int WYOMING = 50;

// Alabama: Main St #1 (three points); Colorado: Loop Rd #1, which passes its points again
// (a run of its lines fits more than one place); Wyoming: Long Rd #1 of 3,000 points.
struct Fixture {
    SheetFixture sheet;
    std::vector<SectionMeasure> measures;  // one per section row
    size_t lineLimit = 0;
};

const Fixture& fixture() {
    static const Fixture built = [] {
        std::mt19937_64 random(21);
        Fixture f;
        const MicroPoint a{-105000000, 39700000}, b{-105000100, 39700100}, c{-105000300, 39700100};
        f.sheet = buildSheet({
            {ALABAMA,
             {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}, {-86300400, 32401000}}}},
            {COLORADO, {"Loop Rd", {a, b, b, c, a, b, c, a}}},
            {WYOMING, {"Long Rd", randomCourse(random, 3000)}},
        });
        for (SheetEntry& row : f.sheet.rows) {
            const std::vector<GeoPoint> points = decodePoints(row.section);
            row.miles = routeLengthMiles(points);
            f.measures.push_back(measureSection(points));
        }
        f.lineLimit = longestSavedLine(f.sheet.container, TextId::UnnamedRoad);
        return f;
    }();
    return built;
}

// The row of points first..last of the fixture's section `row`.
SheetEntry stretchOf(size_t row, uint32_t first, uint32_t last) {
    const Fixture& f = fixture();
    const SheetEntry& whole = f.sheet.rows.at(row);
    return stretchEntry(whole.section, whole.stateIndex, f.measures[row],
                        *stretchBetween(f.measures[row], first, last));
}

SavedSheetResult readSheet(const std::string& bytes, size_t piece = SIZE_MAX) {
    return readSavedBytes(bytes, fixture().sheet.container, fixture().lineLimit, piece);
}

std::string pointLine(const MicroPoint& p) {
    return pointLineOf(p.latitude, p.longitude);
}

TEST(SavedSheetStretch, WrittenAsOneTrackOfItsOwnPoints) {
    const SheetEntry stretch = stretchOf(2, 100, 2000);
    const std::string document = writtenGpx({stretch});
    std::string track = "<trk><name>WY / Long Rd  #1  miles " +
                        trackMileText(stretch.stretch->startMile) + "\xE2\x80\x93" +
                        trackMileText(stretch.stretch->endMile) + "</name><trkseg>\n";
    const std::vector<MicroPoint>& points = fixture().sheet.sources[2].section.points;
    for (size_t i = 100; i <= 2000; ++i) track += pointLine(points[i]);
    track += "</trkseg></trk>\n";
    EXPECT_EQ(document, std::string(DOCUMENT_START) + track + std::string(DOCUMENT_END));

#ifndef _WIN32
    expectSchemaValid(writtenGpx({stretch, fixture().sheet.rows[0], stretchOf(1, 2, 5)}));
#endif
}

TEST(SavedSheetStretch, RoundTripGivesTheSameRowsAndTheSameBytes) {
    const Fixture& f = fixture();
    const MileageSheet rows = {
        stretchOf(2, 100, 2000),
        f.sheet.rows[0],
        stretchOf(2, 0, 2999),
        stretchOf(2, 2998, 2999),
        stretchOf(0, 0, 1),
        f.sheet.rows[2],
        stretchOf(1, 2, 5),
        stretchOf(1, 4, 6),
        stretchOf(1, 0, 7),
        stretchOf(1, 1, 2),  // two points in one place: a stretch of no length
        // The same two lines as points 0-1 and as points 4-5: the miles tell which.
        stretchOf(1, 4, 5),
        stretchOf(1, 0, 1),
    };
    const std::string document = writtenGpx(rows);
    for (size_t piece : {SIZE_MAX, size_t{1}, size_t{7}}) {
        const SavedSheetResult result = readSheet(document, piece);
        ASSERT_EQ(result.problem, SavedSheetProblem::None) << piece << " " << result.track;
        ASSERT_EQ(result.rows.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const SheetEntry& got = result.rows[i];
            EXPECT_EQ(got.section.packedPoints, rows[i].section.packedPoints) << i;
            EXPECT_EQ(bitsOf(got.miles), bitsOf(rows[i].miles)) << i;
            ASSERT_EQ(got.stretch.has_value(), rows[i].stretch.has_value()) << i;
            if (!got.stretch)
                continue;
            // Where the same lines fit more than one place, the miles in the name tell the
            // place: the stretch reads back where it was.
            EXPECT_EQ(got.stretch->first, rows[i].stretch->first) << i;
            EXPECT_EQ(got.stretch->last, rows[i].stretch->last) << i;
            EXPECT_EQ(trackMileText(got.stretch->startMile),
                      trackMileText(rows[i].stretch->startMile));
            EXPECT_EQ(trackMileText(got.stretch->endMile), trackMileText(rows[i].stretch->endMile));
        }
        EXPECT_EQ(writtenGpx(result.rows), document) << piece;
    }
    // A stretch of the whole section has the whole section's length, bit for bit.
    EXPECT_EQ(bitsOf(rows[2].miles), bitsOf(f.sheet.rows[2].miles));
}

// A road saved a piece at a time: stretch tracks of one section one after another, which the
// reader finds among the points it walked for the first of them (looked through, then, after
// enough of them, sorted), also where the section passes its points again.
TEST(SavedSheetStretch, PiecesOfOneSectionReadBackEachWhereItWas) {
    const Fixture& f = fixture();
    MileageSheet rows;
    for (uint32_t first = 0; first < 7; ++first)
        for (uint32_t last = first + 1; last < 8; ++last) rows.push_back(stretchOf(1, first, last));
    for (uint32_t first = 0; first + 9 < 3000; first += 9)
        rows.push_back(stretchOf(2, first, first + 9));
    rows.push_back(f.sheet.rows[2]);
    rows.push_back(stretchOf(2, 5, 50));
    rows.push_back(stretchOf(1, 4, 5));  // the same lines as points 0-1: the miles tell
    const std::string document = writtenGpx(rows);
    const SavedSheetResult result = readSheet(document);
    ASSERT_EQ(result.problem, SavedSheetProblem::None) << result.track;
    ASSERT_EQ(result.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(result.rows[i].stretch.has_value(), rows[i].stretch.has_value()) << i;
        EXPECT_EQ(bitsOf(result.rows[i].miles), bitsOf(rows[i].miles)) << i;
        if (!rows[i].stretch)
            continue;
        EXPECT_EQ(result.rows[i].stretch->first, rows[i].stretch->first) << i;
        EXPECT_EQ(result.rows[i].stretch->last, rows[i].stretch->last) << i;
        EXPECT_EQ(bitsOf(result.rows[i].stretch->startMile), bitsOf(rows[i].stretch->startMile))
            << i;
    }
    EXPECT_EQ(writtenGpx(result.rows), document);
}

TEST(SavedSheetStretch, BadStretchTracksAreRefusedNamingTheTrack) {
    const Fixture& f = fixture();
    const std::vector<MicroPoint>& points = f.sheet.sources[2].section.points;
    const SheetEntry stretch = stretchOf(2, 100, 2000);
    const SheetEntry atTheEnd = stretchOf(2, 2990, 2999);
    const std::string from = trackMileText(stretch.stretch->startMile);
    const std::string to = trackMileText(stretch.stretch->endMile);
    const std::string name = "WY / Long Rd  #1  miles " + from + "\u2013" + to;
    const std::string good = writtenGpx({f.sheet.rows[0], stretch});
    const std::string endGood = writtenGpx({f.sheet.rows[0], atTheEnd});
    const std::string endName = "WY / Long Rd  #1  miles " +
                                trackMileText(atTheEnd.stretch->startMile) + "\u2013" +
                                trackMileText(atTheEnd.stretch->endMile);
    auto shifted = [](const std::string& mile, double by) {
        return trackMileText(std::strtod(mile.c_str(), nullptr) + by);
    };
    std::string reversed = DOCUMENT_START.data();
    reversed = writtenGpx({f.sheet.rows[0]});
    reversed.resize(reversed.size() - DOCUMENT_END.size());
    reversed += "<trk><name>" + name + "</name><trkseg>\n";
    for (size_t i = 2000; i >= 100; --i) reversed += pointLine(points[i]);
    reversed += "</trkseg></trk>\n</gpx>\n";
    const std::string wholeLength = trackMileText(f.sheet.rows[2].miles);

    struct Case {
        const char* what;
        std::string bytes;
        SavedSheetProblem problem;
        std::string trackName;
    };
    const Case cases[] = {
        {"start mile 0.001 more", replaced(good, "miles " + from, "miles " + shifted(from, 0.001)),
         SavedSheetProblem::StretchMismatch,
         "WY / Long Rd  #1  miles " + shifted(from, 0.001) + "\u2013" + to},
        {"end mile 0.001 less",
         replaced(good, "\xE2\x80\x93" + to, "\xE2\x80\x93" + shifted(to, -0.001)),
         SavedSheetProblem::StretchMismatch,
         "WY / Long Rd  #1  miles " + from + "\u2013" + shifted(to, -0.001)},
        {"a point missing in the middle", replaced(good, pointLine(points[1000]), ""),
         SavedSheetProblem::StretchMismatch, name},
        {"a range past the section's end",
         replaced(replaced(endGood, pointLine(points[2999]),
                           pointLine(points[2999]) +
                               pointLine({points[2999].longitude + 1000, points[2999].latitude})),
                  "\xE2\x80\x93" + trackMileText(atTheEnd.stretch->endMile),
                  "\xE2\x80\x93" + shifted(wholeLength, 0.1)),
         SavedSheetProblem::StretchMismatch,
         "WY / Long Rd  #1  miles " + trackMileText(atTheEnd.stretch->startMile) + "\u2013" +
             shifted(wholeLength, 0.1)},
        {"the last point once more past the end",
         replaced(endGood, pointLine(points[2999]),
                  pointLine(points[2999]) + pointLine(points[2999])),
         SavedSheetProblem::StretchMismatch, endName},
        {"reversed order", reversed, SavedSheetProblem::StretchMismatch, name},
        {"an extra point at the end",
         replaced(good, pointLine(points[2000]), pointLine(points[2000]) + pointLine(points[2001])),
         SavedSheetProblem::StretchMismatch, name},
        {"an extra point in the middle",
         replaced(good, pointLine(points[1000]), pointLine(points[1000]) + pointLine(points[1000])),
         SavedSheetProblem::StretchMismatch, name},
        {"one point only",
         replaced(writtenGpx({f.sheet.rows[2], stretchOf(0, 0, 1)}),
                  pointLine(f.sheet.sources[0].section.points[1]), ""),
         SavedSheetProblem::StretchMismatch,
         "AL / Main St  #1  miles 0.000\u2013" + trackMileText(stretchOf(0, 0, 1).miles)},
        {"a broken point line", replaced(good, pointLine(points[1000]), "<trkpt lat=\"1\"/>\n"),
         SavedSheetProblem::Damaged, name},
        {"miles of no section", replaced(good, "Long Rd  #1", "Long Rd  #9"),
         SavedSheetProblem::NotInCatalog, "WY / Long Rd  #9  miles " + from + "\u2013" + to},
    };
    for (const Case& c : cases) {
        const SavedSheetResult result = readSheet(c.bytes);
        EXPECT_EQ(result.problem, c.problem) << c.what;
        EXPECT_EQ(result.track, c.problem == SavedSheetProblem::None ? 0u : 2u) << c.what;
        EXPECT_EQ(utf8(result.trackName), c.trackName) << c.what;
        EXPECT_TRUE(result.rows.empty()) << c.what;
    }
    // The untouched files are taken.
    EXPECT_EQ(readSheet(good).problem, SavedSheetProblem::None);
    EXPECT_EQ(readSheet(endGood).problem, SavedSheetProblem::None);
}

// A stretch's name carries its miles as the writer's classicFixed makes them, and the reader
// compares them with its own text of the measured miles: the two must be printf's "%.3f" for
// every mile, the exact halves and the longest text that fits too.
TEST(SavedSheetStretch, ReadsMilesAsTheWriterWritesThem) {
    auto printed = [](double mile) {
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%.3f", mile);
        return length > 0 && length < 64 ? std::string(text, length) : std::string();
    };
    std::vector<double> miles = {0.0, 0.0005, 0.0625, 2.0625, 0.1875, 12.3455, 1e20, 1e59, 1e60};
    std::mt19937_64 random(29);
    std::uniform_real_distribution<double> exponent(-4.0, 5.0);
    for (int i = 0; i < 20000; ++i) miles.push_back(std::pow(10.0, exponent(random)));
    for (const double mile : miles) {
        ASSERT_EQ(saved_sheet::mileText(mile), printed(mile)) << mile;
        if (!saved_sheet::mileText(mile).empty()) {
            ASSERT_EQ(saved_sheet::mileText(mile), utf8(classicFixed(mile, 3))) << mile;
        }
    }
    EXPECT_EQ(saved_sheet::mileText(1e59).size(), 63u);  // the longest that fits
    EXPECT_TRUE(saved_sheet::mileText(1e60).empty());
}

}  // namespace

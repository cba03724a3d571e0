// Recorded parts of a drive in a saved sheet: each is one track of its own points, named with
// its title and miles, read back exactly beside sections and stretches, refused when altered.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "catalog/point_decoder.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_sheet_text.h"
#include "text/text_catalogue.h"
#include "sheet/mileage_sheet.h"
#include "sheet/recorded_course.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "tests/support/double_bits.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/wide_print.h"

namespace {

// Builds one set of rows once, writes them out as GPX text, and reads that text back through
// readSheet, either untouched or altered in one way. The good direction is judged on exact
// equality: the bits of the miles, the bytes of the points, and the bytes of the document written
// again. The refusing direction expects one problem, the number and name of the track at fault,
// and no rows. Since the tests share the fixture read-only, a change to its points or titles moves
// the expected text in several of them.
constexpr int ALABAMA = 0;
// The writer turns this index into the code that starts the track name, so 12 must stay the state
// written as "ID" and 26 the one written as "MT".
constexpr int IDAHO = 12;
constexpr int MONTANA = 26;

// A drive of `count` points a second apart heading east at about 60 mph, weaving a little so
// that a point left out changes its length.
std::vector<CoursePoint> drive(int32_t longitude, int32_t latitude, size_t count) {
    // Latitude climbs 90 microdegrees a point for seven points, from -270 to 270, then drops back
    // by 540. Point 1000 has 1000 % 7 = 6 and so sits on a peak, with 180 before it and -270
    // after. Leaving it out shortens the drive by about 0.013 miles, enough to show in miles
    // written to three decimals.
    std::vector<CoursePoint> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back({longitude + static_cast<int32_t>(i) * 340,
                          latitude + static_cast<int32_t>(i % 7) * 90 - 270});
    return points;
}

// The sheet holds the container that readSheet passes to the reader, and the stretch is cut from
// that sheet's own row, so both must come from the same build.
struct Fixture {
    SheetFixture sheet;  // Alabama's Main St #1
    SheetEntry idaho;    // 2,000 points
    SheetEntry montana;  // three points, a title holding markup and accents
    SheetEntry stretch;  // points 1..2 of Main St
    SheetEntry outside;  // a ferry's crossing beyond every state
    size_t lineLimit = 0;
};

// The static local is built on the first call and shared by the tests after that. It is const, so
// a test copies rows out of it before changing anything.
const Fixture& fixture() {
    static const Fixture built = [] {
        Fixture f;
        f.sheet = buildSheet(
            {{ALABAMA,
              {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}, {-86300400, 32401000}}}}});
        // This is a reference into the fixture's own sheet, so the miles set below are those the
        // tests later write and compare.
        SheetEntry& main = f.sheet.rows[0];
        const SectionMeasure measure = measureSection(decodePoints(main.section));
        main.miles = routeLengthMiles(decodePoints(main.section));
        // Point numbers count from 0 and include both ends, so 1 and 2 are the last two of Main
        // St's three points. The result is dereferenced unchecked, which needs a range inside the
        // section.
        f.stretch = stretchEntry(main.section, ALABAMA, measure, *stretchBetween(measure, 1, 2));
        f.idaho = recordedEntry(IDAHO, u"Recorded: Lolo Pass 2015-07-02",
                                drive(-115200000, 46630000, 2000));
        f.montana =
            recordedEntry(MONTANA, u"Recorded: Café <A&B> 2015-07-02",
                          {{-114600000, 46700000}, {-114500000, 46710000}, {-114400000, 46700000}});
        f.outside = recordedEntry(OUTSIDE_THE_STATES_ROW, u"Recorded: Ferry 2015-07-03",
                                  {{-123000000, 48500000}, {-123100000, 48550000}});
        // The limit is worked out from the catalog's container alone, not from the recorded rows,
        // so the lines of recorded tracks have to be readable under it too.
        f.lineLimit = longestSavedLine(f.sheet.container, TextId::UnnamedRoad);
        return f;
    }();
    return built;
}

// With the default piece size the bytes are not split; a small one makes lines and names straddle
// the reads.
SavedSheetResult readSheet(const std::string& bytes, size_t piece = SIZE_MAX) {
    return readSavedBytes(bytes, fixture().sheet.container, fixture().lineLimit, piece);
}

// A CoursePoint is filled longitude first, while the line is written latitude first, so the two
// swap here.
std::string pointLine(const CoursePoint& p) {
    return pointLineOf(p.latitude, p.longitude);
}

TEST(SavedSheetRecorded, MilesAreTheCatalogMeasureOverTheOwnPoints) {
    // The same great-circle measure as a section's: the bits of the decoded points' length.
    const SheetEntry& idaho = fixture().idaho;
    std::vector<GeoPoint> decoded;
    // Multiplying by 1e-6 and dividing by 1e6 can round differently in the last bit, and the check
    // below compares bits.
    for (const CoursePoint& p : idaho.recorded->points)
        decoded.push_back({p.longitude * 1e-6, p.latitude * 1e-6});
    EXPECT_EQ(bitsOf(idaho.miles), bitsOf(routeLengthMiles(decoded)));
    EXPECT_GT(idaho.miles, 30.0);
}

TEST(SavedSheetRecorded, WrittenAsOneTrackOfItsOwnPointsNamedByTitleAndMiles) {
    const Fixture& f = fixture();
    const std::string document = writtenGpx({f.idaho, f.montana, f.outside});
    // The expected text is put together by hand rather than read from the writer, which pins the
    // two spaces before "miles", the line breaks and the order of the points.
    std::string expected(DOCUMENT_START);
    expected += "<trk><name>ID / Recorded: Lolo Pass 2015-07-02  miles " +
                trackMileText(f.idaho.miles) + "</name><trkseg>\n";
    for (const CoursePoint& p : f.idaho.recorded->points) expected += pointLine(p);
    expected += "</trkseg></trk>\n";
    // Markup in the title is escaped, but the accented letter stays as its two UTF-8 bytes.
    expected += "<trk><name>MT / Recorded: Caf\xC3\xA9 &lt;A&amp;B&gt; 2015-07-02  miles " +
                trackMileText(f.montana.miles) + "</name><trkseg>\n";
    for (const CoursePoint& p : f.montana.recorded->points) expected += pointLine(p);
    expected += "</trkseg></trk>\n";
    // A row outside the states has no code to write, so its name starts with two hyphens.
    expected += "<trk><name>-- / Recorded: Ferry 2015-07-03  miles " +
                trackMileText(f.outside.miles) + "</name><trkseg>\n";
    for (const CoursePoint& p : f.outside.recorded->points) expected += pointLine(p);
    expected += "</trkseg></trk>\n";
    expected += DOCUMENT_END;
    EXPECT_EQ(document, expected);

#ifndef _WIN32
    expectSchemaValid(writtenGpx({f.sheet.rows[0], f.idaho, f.stretch, f.montana, f.outside}));
#endif
}

TEST(SavedSheetRecorded, RoundTripBesideSectionsAndStretchesGivesTheSameRowsAndBytes) {
    const Fixture& f = fixture();
    // The Idaho drive stands at both ends, so equal tracks must come back as two rows and not be
    // merged.
    const MileageSheet rows = {f.idaho, f.sheet.rows[0], f.montana, f.outside, f.stretch, f.idaho};
    const std::string document = writtenGpx(rows);
    // What editors do to a file, which the reader takes for sections too.
    std::string crlf = "\xEF\xBB\xBF";
    for (const char c : document) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* what;
        std::string bytes;
        size_t piece;
    };
    const Case cases[] = {
        {"whole", document, SIZE_MAX},
        {"a byte at a time", document, 1},
        {"seven bytes at a time", document, 7},
        {"CR LF and a byte-order mark", crlf, 4096},
    };
    // Floating-point sums depend on the order of adding. Both totals add the rows in sheet order
    // from 0.0, which lets them be compared bit for bit.
    double total = 0.0;
    for (const SheetEntry& row : rows) total += row.miles;
    for (const Case& c : cases) {
        const SavedSheetResult result = readSheet(c.bytes, c.piece);
        ASSERT_EQ(result.problem, SavedSheetProblem::None) << c.what << " " << result.track;
        ASSERT_EQ(result.rows.size(), rows.size()) << c.what;
        double readTotal = 0.0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const SheetEntry& got = result.rows[i];
            EXPECT_EQ(got.stateIndex, rows[i].stateIndex) << c.what << i;
            EXPECT_EQ(bitsOf(got.miles), bitsOf(rows[i].miles)) << c.what << i;
            EXPECT_EQ(got.stretch.has_value(), rows[i].stretch.has_value()) << c.what << i;
            // This has to stop the test on a difference, since the branch below follows the
            // recorded pointer of both rows.
            ASSERT_EQ(got.recorded != nullptr, rows[i].recorded != nullptr) << c.what << i;
            if (got.recorded) {
                EXPECT_EQ(utf8(got.recorded->title), utf8(rows[i].recorded->title)) << c.what;
                ASSERT_EQ(got.recorded->points.size(), rows[i].recorded->points.size());
                // The sizes were asserted equal just above, so the comparison cannot run past the
                // shorter list.
                EXPECT_EQ(std::memcmp(got.recorded->points.data(), rows[i].recorded->points.data(),
                                      got.recorded->points.size() * sizeof(CoursePoint)),
                          0)
                    << c.what << i;
            } else {
                EXPECT_EQ(got.section.packedPoints, rows[i].section.packedPoints) << c.what << i;
            }
            readTotal += got.miles;
        }
        EXPECT_EQ(bitsOf(readTotal), bitsOf(total)) << c.what;
        // The comparison is with the plain document in the CR LF case too, so neither the
        // byte-order mark nor the carriage returns may survive into what is written again.
        EXPECT_EQ(writtenGpx(result.rows), document) << c.what;
    }
}

TEST(SavedSheetRecorded, AlteredRecordedTracksAreRefusedNamingTheTrack) {
    const Fixture& f = fixture();
    const std::vector<CoursePoint>& points = f.idaho.recorded->points;
    const std::string miles = trackMileText(f.idaho.miles);
    const std::string name = "ID / Recorded: Lolo Pass 2015-07-02  miles " + miles;
    // Main St goes first as an intact track, so the altered one is always track 2 and a good row
    // has already been read when the refusal comes.
    const std::string good = writtenGpx({f.sheet.rows[0], f.idaho});
    auto shifted = [&](double by) { return trackMileText(f.idaho.miles + by); };
    const std::string pair = writtenGpx({f.sheet.rows[0], f.montana});
    const std::vector<CoursePoint>& three = f.montana.recorded->points;
    // The miles are set to 0.000, the length of a single point, so that the number of points is
    // left as the ground for refusal and not a wrong length.
    const std::string onePoint =
        replaced(replaced(pair, pointLine(three[1]) + pointLine(three[2]), ""),
                 "miles " + trackMileText(f.montana.miles), "miles 0.000");

    struct Case {
        const char* what;
        std::string bytes;
        SavedSheetProblem problem;
        std::string trackName;
    };
    // Well-formed points that disagree with the miles give RecordedMismatch, while a point line in
    // another form, or a track that ends early, gives Damaged. The moved point goes 9000
    // microdegrees north, 0.009 of a degree or about a kilometre. The names show a second rule:
    // the writer's own escapes come back decoded, as in <A&B>, but an entity it does not write,
    // such as &apos;, is reported as it stood.
    const Case cases[] = {
        {"miles 0.001 more", replaced(good, "miles " + miles, "miles " + shifted(0.001)),
         SavedSheetProblem::RecordedMismatch,
         "ID / Recorded: Lolo Pass 2015-07-02  miles " + shifted(0.001)},
        {"miles 0.001 less", replaced(good, "miles " + miles, "miles " + shifted(-0.001)),
         SavedSheetProblem::RecordedMismatch,
         "ID / Recorded: Lolo Pass 2015-07-02  miles " + shifted(-0.001)},
        {"a point left out", replaced(good, pointLine(points[1000]), ""),
         SavedSheetProblem::RecordedMismatch, name},
        {"a point moved a kilometre",
         replaced(good, pointLine(points[1000]),
                  pointLine({points[1000].longitude, points[1000].latitude + 9000})),
         SavedSheetProblem::RecordedMismatch, name},
        {"one point only", onePoint, SavedSheetProblem::RecordedMismatch,
         "MT / Recorded: Caf\xC3\xA9 <A&B> 2015-07-02  miles 0.000"},
        {"a point with five decimals",
         replaced(good, pointLine(points[1000]), "<trkpt lat=\"46.63000\" lon=\"-115.0\"/>\n"),
         SavedSheetProblem::Damaged, name},
        {"a latitude past the pole",
         replaced(good, pointLine(points[1000]),
                  "<trkpt lat=\"90.000001\" lon=\"-115.000000\"/>\n"),
         SavedSheetProblem::Damaged, name},
        {"a time added to a point",
         replaced(good, pointLine(points[1000]),
                  pointLine(points[1000]).substr(0, pointLine(points[1000]).size() - 3) +
                      "><time>2015-07-02T10:00:00Z</time></trkpt>\n"),
         SavedSheetProblem::Damaged, name},
        {"the track cut off", good.substr(0, good.find(pointLine(points[1500]))),
         SavedSheetProblem::Damaged, name},
        {"an apostrophe as another program writes it",
         replaced(good, "Lolo Pass", "Lolo&apos;s Pass"), SavedSheetProblem::Changed,
         "ID / Recorded: Lolo&apos;s Pass 2015-07-02  miles " + miles},
        {"an entity XML does not know", replaced(good, "Lolo Pass", "Lolo &nbsp; Pass"),
         SavedSheetProblem::Damaged, "ID / Recorded: Lolo &nbsp; Pass 2015-07-02  miles " + miles},
        {"a state code of no state", replaced(good, "ID / Recorded", "ZZ / Recorded"),
         SavedSheetProblem::NotWayledger, "ZZ / Recorded: Lolo Pass 2015-07-02  miles " + miles},
        {"miles with four decimals", replaced(good, "miles " + miles, "miles " + miles + "0"),
         SavedSheetProblem::NotWayledger, name + "0"},
    };
    for (const Case& c : cases) {
        const SavedSheetResult result = readSheet(c.bytes);
        EXPECT_EQ(result.problem, c.problem) << c.what;
        // Tracks are counted from 1.
        EXPECT_EQ(result.track, 2u) << c.what;
        EXPECT_EQ(utf8(result.trackName), c.trackName) << c.what;
        // A refusal gives back nothing, not even the good Main St row before the bad track.
        EXPECT_TRUE(result.rows.empty()) << c.what;
    }
    // The untouched files are taken, and the refusal is told with its reason.
    EXPECT_EQ(readSheet(good).problem, SavedSheetProblem::None);
    EXPECT_EQ(readSheet(pair).problem, SavedSheetProblem::None);
    // This relies on the first case being the one with 0.001 miles too many; a case put before it
    // would change the sentence expected below.
    const SavedSheetResult mismatch = readSheet(cases[0].bytes);
    EXPECT_EQ(utf8(openedText(UiLanguage::English, u"drive.gpx", mismatch)),
              "Not opened: drive.gpx, track 2 \u201c" + cases[0].trackName +
                  "\u201d: its miles are not the length of its recorded points.");
}

TEST(SavedSheetRecorded, TitlesAreKeptOnOneLineAndCutToTheirRoom) {
    const WideString longTitle(RECORDED_TITLE_MAX + 10, u'x');
    // One unit short of the limit plus a two-unit character makes one unit too many. A cut exactly
    // at the limit would leave half a surrogate pair, so the whole character goes and the kept
    // title is one unit below the limit.
    WideString pairAtTheCut(RECORDED_TITLE_MAX - 1, u'x');
    pairAtTheCut += u"\U0001F697";  // a car, two units, whose second would be cut off
    struct Case {
        const char* what;
        WideString title;
        WideString kept;
    };
    // Each control character becomes one space, so the title keeps its length and the DEL at the
    // end leaves a trailing space.
    const Case cases[] = {
        {"plain", u"Recorded: Lolo Pass", u"Recorded: Lolo Pass"},
        {"tab, line feed, CR and DEL", u"Recorded:\tA\nB\rC\x7F", u"Recorded: A B C "},
        {"too long", longTitle, longTitle.substr(0, RECORDED_TITLE_MAX)},
        // The longest track start the writer can make of a title: five bytes a unit.
        {"all ampersands", WideString(RECORDED_TITLE_MAX, u'&'),
         WideString(RECORDED_TITLE_MAX, u'&')},
        {"a pair at the cut", pairAtTheCut, pairAtTheCut.substr(0, RECORDED_TITLE_MAX - 1)},
    };
    for (const Case& c : cases) {
        // Two points are the fewest that read back, as a recorded track with one is refused.
        const SheetEntry row =
            recordedEntry(IDAHO, c.title, {{-115000000, 46000000}, {-115000000, 46000100}});
        EXPECT_EQ(utf8(row.recorded->title), utf8(c.kept)) << c.what;
        // Whatever the title was, the row's track reads back as the row.
        const SavedSheetResult result = readSheet(writtenGpx({row}));
        // Stops here on a refusal, since the rows would then be empty and at(0) would throw.
        ASSERT_EQ(result.problem, SavedSheetProblem::None) << c.what;
        EXPECT_EQ(utf8(result.rows.at(0).recorded->title), utf8(c.kept)) << c.what;
    }
}

}  // namespace

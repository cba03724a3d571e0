// The recording reader: each form of GPX and CSV it takes, each bad file it refuses (with the
// line), whatever the chunks the bytes arrive in.
#include "drive/recording_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gpx/gpx_writer.h"
#include "gpx/own_file_marks.h"
#include "tests/support/test_env.h"

namespace {

using namespace std::string_literals;

// A view and not a copy, so the string must outlive the read. The length comes from the string,
// which keeps a NUL byte inside the text from ending it early.
std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Chunk sizes that cut every piece somewhere, and the open job's.
constexpr size_t CHUNK_SIZES[] = {1, 2, 7, 64, 65536};

// Degrees times a million, latitude first, and milliseconds since 1970 in UTC: 46.634950 is
// 46634950. A type of the test's own lets the cases list points briefly and gives gtest something
// to compare and print.
struct Point {
    int32_t lat, lon;
    int64_t time;
};
constexpr int64_t NO_TIME = NO_FIX_TIME;
constexpr int64_t JULY_2 = 1435845807000;  // 2015-07-02T14:03:27Z

// Copies by index into a plain vector, which can then be compared with the expected list in one
// step.
std::vector<Point> pointsOf(const RecordingRead& read) {
    std::vector<Point> points;
    for (size_t i = 0; i < read.points.size(); ++i)
        points.push_back({read.points[i].latitudeMicro, read.points[i].longitudeMicro,
                          read.points[i].timeMillis});
    return points;
}

// This and the output operator stand in the same namespace as Point, because vector's comparison
// and gtest look them up through the type of their arguments.
bool operator==(const Point& a, const Point& b) {
    return a.lat == b.lat && a.lon == b.lon && a.time == b.time;
}

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.lat << ", " << p.lon << ", " << p.time << ")";
}

const std::string XML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Leaves the root element open; whoever uses it has to add the closing tag, unless the missing end
// is what the case is about.
const std::string GPX11 =
    "<gpx version=\"1.1\" creator=\"Phone\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

// Each text is read once per chunk size and must give the same points, name, date and format each
// time, so state that the reader carries from one chunk to the next is tested along with the forms
// themselves.
TEST(RecordingReader, ReadsEachForm) {
    struct Case {
        const char* what;
        std::string text;
        RecordingFormat format;
        std::vector<Point> points;
        // The name of the first track or route that is read, not the one in the metadata; the CSV
        // cases expect an empty one.
        const char* name;
        // Taken from the points' times and not the metadata's, and empty when the points have no
        // time.
        const char* date;
    };
    // Points in waypoints, comments and extensions must not show up among the expected ones.
    // Coordinates are rounded to the nearest millionth, with a half going away from zero here:
    // -114.0000005 becomes -114000001. Times are brought to UTC: 08:03:27-06:00 is 14:03:27Z,
    // which is JULY_2, and a CSV time without an offset is taken as UTC already. Fractions of a
    // second count, so 28.25 is JULY_2 + 1250.
    const std::vector<Case> cases = {
        {"GPX 1.1 track with times, elevation and extensions",
         XML + GPX11 +
             "<metadata><name>not the track</name><time>2001-01-01T00:00:00Z</time></metadata>\n"
             "<trk><name>Lolo Pass</name><trkseg>\n"
             "<trkpt lat=\"46.634950\" lon=\"-114.578300\"><ele>1596.3</ele>"
             "<time>2015-07-02T14:03:27Z</time><extensions><x:speed "
             "xmlns:x=\"urn:x\">22.1</x:speed><trkpt lat=\"1\" lon=\"1\"/></extensions></trkpt>\n"
             "<trkpt lon='-114.5791' lat='46.6351'><time>2015-07-02T14:03:28.5Z</time></trkpt>\n"
             "</trkseg></trk>\n</gpx>\n",
         RecordingFormat::Gpx,
         {{46634950, -114578300, JULY_2}, {46635100, -114579100, JULY_2 + 1500}},
         "Lolo Pass",
         "2015-07-02"},
        {"GPX 1.0 route without times",
         XML + "<gpx version=\"1.0\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/0\">"
               "<rte><name>Ride</name><rtept lat=\"40\" lon=\"-105\"><ele>1600</ele></rtept>"
               "<rtept lat=\"40.5\" lon=\"-105.5\"/></rte></gpx>",
         RecordingFormat::Gpx,
         {{40000000, -105000000, NO_TIME}, {40500000, -105500000, NO_TIME}},
         "Ride",
         ""},
        {"namespace prefix, several tracks and segments in file order, a route between",
         "<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"c\">"
         "<g:wpt lat=\"9\" lon=\"9\"/>"
         "<g:trk><g:name>First</g:name><g:trkseg><g:trkpt lat=\"1\" lon=\"2\"/></g:trkseg>"
         "<g:trkseg><g:trkpt lat=\"3\" lon=\"4\"/></g:trkseg></g:trk>"
         "<g:rte><g:name>Second</g:name><g:rtept lat=\"5\" lon=\"6\"/></g:rte>"
         "<g:trk><g:trkseg><g:trkpt lat=\"7\" lon=\"8\"/></g:trkseg></g:trk></g:gpx>",
         RecordingFormat::Gpx,
         {{1000000, 2000000, NO_TIME},
          {3000000, 4000000, NO_TIME},
          {5000000, 6000000, NO_TIME},
          {7000000, 8000000, NO_TIME}},
         "First",
         ""},
        {"byte-order mark, CR LF, comments, a CDATA name, references",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- made by hand -->\r\n" + GPX11 +
             "<trk><name><![CDATA[Lolo <Pass>]]> &amp; &#x4C;&#111;&#x10348;</name>\r\n"
             "<trkseg><!-- a <trkpt lat=\"0\" lon=\"0\"/> in a comment -->\r\n"
             "<trkpt lat=\" 46.5 \" lon=\"-114.0000005\"><time>2015-07-02T08:03:27-06:00</time>"
             "</trkpt>\r\n</trkseg></trk></gpx>\r\n<!-- trailing -->\r\n",
         RecordingFormat::Gpx,
         {{46500000, -114000001, JULY_2}},
         "Lolo <Pass> & Lo\xF0\x90\x8D\x88",
         "2015-07-02"},
        {"CSV with a plain header",
         "latitude,longitude\n39.655193,-104.919294\n39.655494,-104.91943\n",
         RecordingFormat::Csv,
         {{39655193, -104919294, NO_TIME}, {39655494, -104919430, NO_TIME}},
         "",
         ""},
        {"CSV, semicolons, other names and case, times, blank lines, no last line end",
         "Time;LNG;Lat;Speed\r\n2015-07-02T14:03:27Z;-114.5;46.5;20\r\n\r\n"
         "2015-07-02T14:03:28.25;-114.6;46.6;21",
         RecordingFormat::Csv,
         {{46500000, -114500000, JULY_2}, {46600000, -114600000, JULY_2 + 1250}},
         "",
         "2015-07-02"},
        {"CSV of a fuel-tax log: date and time apart, quoted fields, a byte-order mark",
         "\xEF\xBB\xBF\"Date\",\"Time\",\"Latitude\",\"Longitude\",\"Note\"\n"
         "2015-07-02,14:03:27,46.5,-114.5,\"fuel, diesel\"\n"
         "2015-07-02,14:03:29,46.51,-114.51,\n",
         RecordingFormat::Csv,
         {{46500000, -114500000, JULY_2}, {46510000, -114510000, JULY_2 + 2000}},
         "",
         "2015-07-02"},
        {"CSV with lon and long, the first of each taken",
         "id,lat,lon,long\n1,1.5,2.5,99\n",
         RecordingFormat::Csv,
         {{1500000, 2500000, NO_TIME}},
         "",
         ""},
    };
    for (const Case& c : cases) {
        for (const size_t chunk : CHUNK_SIZES) {
            SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(chunk));
            const RecordingRead read = readRecording(bytesOf(c.text), wayledgerFileMarks(), chunk);
            // A failed read has no points to compare, so the test stops here and prints the line
            // the reader complained of.
            ASSERT_EQ(read.problem, RecordingProblem::None) << "line " << read.line;
            EXPECT_EQ(read.line, 0u);
            EXPECT_EQ(read.format, c.format);
            EXPECT_EQ(pointsOf(read), c.points);
            EXPECT_EQ(read.nameUtf8, c.name);
            EXPECT_EQ(read.firstDate, c.date);
            // Needs at least one expected point; a form that yields none belongs with the refusals
            // as NoDrive.
            EXPECT_EQ(read.firstTimeMillis, c.points.front().time);
        }
    }
}

std::string track(const std::string& points) {
    return XML + GPX11 + "<trk><name>T</name><trkseg>\n" + points + "</trkseg></trk>\n</gpx>\n";
}

// Besides the reason and its line, each case checks that a refused file hands back nothing of what
// was read before the fault, again for every chunk size.
TEST(RecordingReader, RefusesBadFilesWithTheirLine) {
    struct Case {
        const char* what;
        std::string text;
        RecordingProblem problem;
        // Counted from 1, and 0 when the fault belongs to the whole file and not to a place in it,
        // such as an empty file or one with no track points.
        uint64_t line;
    };
    const std::string good = "<trkpt lat=\"1\" lon=\"2\"/>\n";
    std::string nested = XML + GPX11;
    for (int i = 0; i < 300; ++i) nested += "<a>";
    const std::vector<Case> cases = {
        {"empty", "", RecordingProblem::NotARecording, 0},
        {"only space and a byte-order mark", "\xEF\xBB\xBF \r\n", RecordingProblem::NotARecording,
         0},
        {"plain text", "Dear diary,\nwe drove.\n", RecordingProblem::NotARecording, 1},
        {"CSV without a longitude", "lat,height\n1,2\n", RecordingProblem::NotARecording, 1},
        {"XML that is not GPX", XML + "<html><body/></html>", RecordingProblem::NotARecording, 2},
        {"a DOCTYPE", XML + "<!DOCTYPE gpx [<!ENTITY a \"aaaa\">]>\n" + GPX11 + "</gpx>",
         RecordingProblem::Doctype, 2},
        {"an entity beyond the five",
         track("<trkpt lat=\"1\" lon=\"2\"><name>&nbsp;</name>"
               "</trkpt>\n"),
         RecordingProblem::Entity, 4},
        {"an entity in an attribute", track(good + "<trkpt lat=\"1&foo;\" lon=\"2\"/>\n"),
         RecordingProblem::Entity, 5},
        {"a reference to NUL", track("<trkpt lat=\"1\" lon=\"2\"><desc>&#0;</desc></trkpt>\n"),
         RecordingProblem::Entity, 4},
        {"a reference to a surrogate", XML + GPX11 + "<trk><name>&#xD800;</name></trk></gpx>",
         RecordingProblem::Entity, 3},
        {"an ampersand alone",
         track(good + "<trkpt lat=\"1\" lon=\"2\"><cmt>a & b</cmt>"
                      "</trkpt>\n"),
         RecordingProblem::Entity, 5},
        {"latitude out of range", track(good + good + "<trkpt lat=\"90.000001\" lon=\"2\"/>\n"),
         RecordingProblem::OutOfRange, 6},
        {"longitude out of range", track("<trkpt lat=\"1\" lon=\"-181\"/>\n"),
         RecordingProblem::OutOfRange, 4},
        {"malformed latitude", track(good + "<trkpt lat=\"4x\" lon=\"2\"/>\n"),
         RecordingProblem::BadNumber, 5},
        {"exponent", track("<trkpt lat=\"1e1\" lon=\"2\"/>\n"), RecordingProblem::BadNumber, 4},
        {"no longitude", track(good + "\n\n<trkpt lat=\"1\"/>\n"), RecordingProblem::BadNumber, 7},
        {"bad time", track("<trkpt lat=\"1\" lon=\"2\"><time>yesterday</time></trkpt>\n"),
         RecordingProblem::BadTime, 4},
        {"waypoints only",
         XML + GPX11 + "<wpt lat=\"1\" lon=\"2\"/>\n<wpt lat=\"3\" lon=\"4\"/>\n</gpx>\n",
         RecordingProblem::NoDrive, 0},
        {"tracks without points", XML + GPX11 + "<trk><trkseg/></trk></gpx>",
         RecordingProblem::NoDrive, 0},
        {"CSV header alone", "lat,lon\n", RecordingProblem::NoDrive, 0},
        {"not UTF-8", track(good + "<trkpt lat=\"1\" lon=\"2\"><name>Caf\xE9</name></trkpt>\n"),
         RecordingProblem::NotUtf8, 5},
        {"an overlong form", "lat,lon\n1,2\n\xC0\xAF\n", RecordingProblem::NotUtf8, 3},
        {"a sequence cut off at the end", "lat,lon\n1,2\n\xE2\x82", RecordingProblem::NotUtf8, 3},
        {"a NUL byte", "lat,lon\n1,2\x00\n"s, RecordingProblem::NotUtf8, 2},
        {"cut off", track(good).substr(0, 140), RecordingProblem::BadMarkup, 3},
        {"an end tag that closes another", XML + GPX11 + "<trk><trkseg>" + good + "</trk></gpx>",
         RecordingProblem::BadMarkup, 4},
        {"text after the end", track(good) + "more\n", RecordingProblem::BadMarkup, 7},
        {"a second root", track(good) + GPX11 + "</gpx>", RecordingProblem::BadMarkup, 7},
        {"an attribute without quotes", track("<trkpt lat=1 lon=\"2\"/>\n"),
         RecordingProblem::BadMarkup, 4},
        {"CSV row without its longitude", "lat,lon\n1,2\n3\n", RecordingProblem::BadNumber, 3},
        {"CSV malformed number", "lat,lon\n1,2\n1,2.x\n", RecordingProblem::BadNumber, 3},
        {"CSV out of range", "lat;lon\r\n1;2\r\n-95;2\r\n", RecordingProblem::OutOfRange, 3},
        {"bad time after a named, timed point",
         XML + GPX11 + "<trk><name>Lolo</name><trkseg>\n<trkpt lat=\"1\" lon=\"2\"><time>" +
             "2015-07-02T14:03:27Z</time></trkpt>\n<trkpt lat=\"1\" lon=\"2\"><time>x</time>" +
             "</trkpt>\n</trkseg></trk></gpx>",
         RecordingProblem::BadTime, 5},
        {"CSV bad time", "time,lat,lon\n2015-07-02T14:03:27Z,1,2\nnoon,1,2\n",
         RecordingProblem::BadTime, 3},
        {"nesting too deep", nested, RecordingProblem::TooLong, 3},
        {"Wayledger's creator",
         std::string(DOCUMENT_START) + "<trk><name>x</name><trkseg>\n" + good +
             "</trkseg></trk>\n</gpx>\n",
         RecordingProblem::WrittenByWayledger, 2},
        {"a saved sheet's track name under another creator",
         XML + GPX11 + "<trk><name>MT / I-90  #12</name><trkseg>\n" + good +
             "</trkseg></trk>\n</gpx>\n",
         RecordingProblem::WrittenByWayledger, 3},
        {"a saved sheet's name on a later track",
         track(good).substr(0, track(good).size() - 7) +
             "<trk><name>ID / Recorded: Lolo Pass 2015-07-02  miles 1.000</name></trk></gpx>\n",
         RecordingProblem::WrittenByWayledger, 6},
    };
    for (const Case& c : cases) {
        for (const size_t chunk : CHUNK_SIZES) {
            SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(chunk));
            const RecordingRead read = readRecording(bytesOf(c.text), wayledgerFileMarks(), chunk);
            // These are EXPECT and not ASSERT, so one wrong case doesn't hide the results of the
            // others.
            EXPECT_EQ(read.problem, c.problem) << c.what;
            EXPECT_EQ(read.line, c.line) << c.what;
            // Cases with good lines before the bad one make this and the next three checks count:
            // the one with a named, timed point before the bad time has a name, a date and a first
            // time to drop as well.
            EXPECT_TRUE(read.points.empty());
            EXPECT_TRUE(read.nameUtf8.empty());
            EXPECT_TRUE(read.firstDate.empty());
            EXPECT_EQ(read.firstTimeMillis, NO_FIX_TIME);
        }
    }
}

// Two kinds of long input are told apart: a tag or CSV line past the limit is refused, while a
// long name is shortened and a long comment passed over, both with the read succeeding.
TEST(RecordingReader, LongPiecesAreBoundedNotHeld) {
    // A tag and a CSV line past the bound are refused as they grow, in any chunk size.
    const std::string longTag = XML + GPX11 + "<trk a=\"" +
                                std::string(RECORDING_PIECE_LIMIT + 10, 'x') + "\"></trk></gpx>";
    // Has no line feed after the digits, so the refusal can't wait for the end of the line.
    const std::string longLine = "lat,lon\n" + std::string(RECORDING_PIECE_LIMIT + 10, '1');
    for (const std::string* text : {&longTag, &longLine}) {
        const RecordingRead read = readRecording(bytesOf(*text), wayledgerFileMarks(), 4096);
        EXPECT_EQ(read.problem, RecordingProblem::TooLong);
    }
    // A long name is kept cut at a character's start; a long comment costs nothing.
    std::string name;
    while (name.size() < 3000) name += "\xC3\xA9";
    // The single-byte "a" puts every two-byte character at an odd offset, so a name cut at a whole
    // character has an odd length, and a cut at an even one would split a character. The comment
    // is three times the piece limit long, which would be TooLong if it were held like a tag.
    const std::string text = XML + GPX11 + "<!--" + std::string(3 * RECORDING_PIECE_LIMIT, '-') +
                             "x-->" + "<trk><name>a" + name +
                             "</name><trkseg><trkpt lat=\"1\" "
                             "lon=\"2\"/></trkseg></trk></gpx>";
    const RecordingRead read = readRecording(bytesOf(text), wayledgerFileMarks(), 65536);
    ASSERT_EQ(read.problem, RecordingProblem::None);
    EXPECT_LE(read.nameUtf8.size(), RECORDING_NAME_LIMIT);
    // One byte short of the limit is allowed, as that is the most a cut back to the start of a
    // two-byte character can cost.
    EXPECT_GE(read.nameUtf8.size(), RECORDING_NAME_LIMIT - 1);
    // \xA9 is the second byte of the repeated character; a name cut in its middle would end in
    // \xC3.
    EXPECT_EQ(read.nameUtf8.back(), '\xA9');
}

// The mark is a known state code in capitals followed by a space, a slash and a space. XX has the
// right shape but is no state, "MT/" lacks the space, and the code alone isn't enough; what
// follows the slash may be a road or a recording's title.
TEST(OwnFileMarks, SavedTrackNames) {
    struct Case {
        const char* name;
        bool own;
    };
    const Case cases[] = {
        {"MT / I-90  #12", true},
        {"DC / Unnamed road  #3  miles 1.000\xE2\x80\x93"
         "2.000",
         true},
        {"ID / Recorded: Lolo Pass 2015-07-02  miles 120.417", true},
        {"XX / I-90", false},
        {"mt / I-90", false},
        {"MT/ I-90", false},
        {"Montana / I-90", false},
        {"MT", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSavedTrackName(c.name), c.own) << c.name;
    EXPECT_EQ(wayledgerCreator(), "Wayledger");
}

// Opened as binary so that line ends reach the reader unchanged. A file that can't be opened gives
// an empty string, which the caller has to check for.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same drives stored in both formats must give equal points, times included, so the two
// parsers are checked against each other on real data and not only on texts written for the test.
TEST(RecordingReader, RealTracesReadTheSameAsGpxAndCsv) {
    // Beside the GPX schema: <shared>/data/gpx/gpx.xsd and <shared>/data/tracks/.
    const std::string xsd = testEnv("WAYLEDGER_GPX_XSD");
    // An unset variable fails the test instead of skipping it.
    ASSERT_FALSE(xsd.empty());
    // Goes up two levels: the inner search finds the slash before gpx.xsd, the outer one, starting
    // a character earlier, the slash before the gpx folder. What remains is <shared>/data, to
    // which the tracks folder is added.
    const std::string folder =
        xsd.substr(0, xsd.find_last_of("/\\", xsd.find_last_of("/\\") - 1)) + "/tracks";
    const size_t expected[] = {1053, 799, 1466};
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const std::string gpx = fileText(folder + "/denver-trace-" + std::to_string(i) + ".gpx");
        const std::string csv = fileText(folder + "/sample_trace_" + std::to_string(i) + ".csv");
        ASSERT_FALSE(gpx.empty());
        ASSERT_FALSE(csv.empty());
        // No chunk size is given here, so these reads use the reader's default.
        const RecordingRead fromGpx = readRecording(bytesOf(gpx), wayledgerFileMarks());
        const RecordingRead fromCsv = readRecording(bytesOf(csv), wayledgerFileMarks());
        ASSERT_EQ(fromGpx.problem, RecordingProblem::None);
        ASSERT_EQ(fromCsv.problem, RecordingProblem::None);
        // A fixed count, since two parsers that both dropped the same points would still agree
        // with each other.
        EXPECT_EQ(fromGpx.points.size(), expected[i - 1]);
        EXPECT_EQ(pointsOf(fromGpx), pointsOf(fromCsv));
        // The track name inside each GPX file is the name of its CSV twin, which confirms that the
        // right two files were paired.
        EXPECT_EQ(fromGpx.nameUtf8, "sample_trace_" + std::to_string(i) + ".csv");
        // Denver: every point within a degree of the city.
        for (const Point& p : pointsOf(fromGpx)) {
            // A million is one degree in these units. ASSERT ends the test at the first stray
            // point, where EXPECT could print hundreds of failures.
            ASSERT_NEAR(p.lat, 39700000, 1000000);
            ASSERT_NEAR(p.lon, -104900000, 1000000);
        }
    }
}

}  // namespace

// Reading back a saved sheet: the round trip on a catalog built here, chunk boundaries
// anywhere, the unnamed texts of every language, and a table of files that must be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "gpx/saved_sheet_reader.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/wide_print.h"

namespace {

// Each test turns catalog sections into the writer's exact bytes, damages or re-chunks those
// bytes, reads them back and compares the problem, the track number and the rows. One lazily built
// fixture supplies the catalog container, the line limit and a good document. It is shared and
// constant, so tests edit copies of its bytes, and tests that need special names build a small
// sheet of their own. Reads of the fixture's catalog mostly go through readSheet, while tests that
// count bytes or vary the limit call readSavedSheet directly. The three constants are the state
// indexes whose tracks start with AL, CO and WY.
constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;
constexpr int WYOMING = 50;

// Alabama's block: Main St #1, Peña & <Co> #2, an unnamed #3, a section named with the French
// unnamed text #4; Colorado: Peña Blvd #1, Bob's "Rd" #2; Wyoming: one long section #1 and
// Broken Rd #2, whose stored points do not decode (it is no row of the sheet: no save has it).
struct Fixture {
    // Its container and its rows differ on purpose: the container holds eight sections, the rows
    // only the seven that can be saved. A track for the eighth can therefore name a section the
    // catalog really has.
    SheetFixture sheet;
    // Computed from the whole container, not from the rows, so it also allows for a track start of
    // Broken Rd.
    size_t lineLimit = 0;
    std::string document;
};

// Built on the first call and then shared by every test that asks for it. Track numbers in the
// expectations follow the row order set here, so inserting or moving a section shifts them: Main
// St is track 1, Bob's "Rd" is track 7.
const Fixture& fixture() {
    static const Fixture built = [] {
        // The fixed seed gives the same generator sequence on every run, so a failure can be
        // repeated.
        std::mt19937_64 random(14);
        Fixture f;
        f.sheet = buildSheet({
            {ALABAMA,
             {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}, {-86300400, 32401000}}}},
            {ALABAMA, {"Peña & <Co>", {{-86100000, 32100000}, {-86100000, 32100900}}}},
            {ALABAMA, {"", {{-86000000, 32000000}, {-85999000, 32000000}}}},
            {ALABAMA, {"Route sans nom", {{-86000000, 32000000}, {-85999000, 32000001}}}},
            {COLORADO, {"Peña Blvd", {{-104700000, 39800000}, {0, 0}, {-104710000, 39810000}}}},
            {WYOMING, {"Long Rd", randomCourse(random, 3000)}},
            {COLORADO, {"Bob's \"Rd\"", {{-105000000, 39700000}, {-105000100, 39700100}}}},
            {WYOMING, {"Broken Rd", {{-181000000, 44000000}, {-107000000, 44000000}}}},
        });
        // Drops Broken Rd, whose first longitude is -181 degrees, from the rows only. It must be
        // the last section given above for pop_back to hit it, and it must go before the loop and
        // the writer below, which take rows whose points decode.
        f.sheet.rows.pop_back();
        f.lineLimit = longestSavedLine(f.sheet.container, UNNAMED_ROAD_TEXT);
        // The miles are measured from the decoded points because expectSameRows compares them with
        // the reader's own measure bit for bit.
        for (SheetEntry& row : f.sheet.rows)
            row.miles = routeLengthMiles(decodePoints(row.section));
        f.document = writtenGpx(f.sheet.rows);
        return f;
    }();
    return built;
}

// The default piece sets no limit on how much one read may return, and the default failAfter lies
// beyond any document, so no read fails. A small piece puts chunk ends inside lines, and a small
// failAfter breaks the read off early.
SavedSheetResult readSheet(const std::string& bytes, size_t piece = SIZE_MAX,
                           uint64_t failAfter = UINT64_MAX) {
    return readSavedBytes(bytes, fixture().sheet.container, fixture().lineLimit, piece, failAfter);
}

// Compares two sheets row by row, order included. The size check is an ASSERT, so a mismatch
// leaves this helper before any index runs past the shorter sheet. It leaves only the helper: the
// calling test goes on.
void expectSameRows(const MileageSheet& got, const MileageSheet& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(utf8(got[i].section.name), utf8(want[i].section.name)) << what << " row " << i;
        EXPECT_EQ(got[i].section.packedPoints, want[i].section.packedPoints)
            << what << " row " << i;
        EXPECT_EQ(got[i].section.pointCount, want[i].section.pointCount) << what << " row " << i;
        EXPECT_EQ(got[i].section.sectionNumber, want[i].section.sectionNumber) << what;
        EXPECT_EQ(got[i].stateIndex, want[i].stateIndex) << what << " row " << i;
        // Exact equality of doubles, with no tolerance: the reader has to reach the same bits as
        // routeLengthMiles did for the expected row.
        EXPECT_EQ(got[i].miles, want[i].miles) << what << " row " << i;
        EXPECT_EQ(utf8(sheetRowText(got[i])), utf8(sheetRowText(want[i]))) << what;
    }
}

TEST(SavedSheetReader, RoundTripGivesTheSameRowsAndTheSameBytes) {
    const Fixture& f = fixture();
    // The check is on the fixture's document, but it carries over to the one written below: that
    // one holds the 3000-point Long Rd twice and leaves out only the two-point Bob's "Rd".
    ASSERT_GT(f.document.size(), GPX_FLUSH_THRESHOLD);  // written in several flushes
    // Rows in a new order, repeats included, across three states.
    const MileageSheet& all = f.sheet.rows;
    // The states run WY, AL, AL, CO, AL, AL, AL, WY, so the reader can rely neither on states
    // being grouped nor on section numbers rising, and it has to give a repeated section as a row
    // of its own each time.
    const MileageSheet rows = {all[5], all[1], all[0], all[4], all[1], all[2], all[3], all[5]};
    const std::string document = writtenGpx(rows);
    const SavedSheetResult result = readSheet(document);
    EXPECT_EQ(result.problem, SavedSheetProblem::None);
    EXPECT_EQ(result.track, 0u);
    expectSameRows(result.rows, rows, "round trip");
    // Equal rows could still hide a difference the comparison above does not look at. Writing them
    // again and comparing all the bytes closes that gap.
    EXPECT_EQ(writtenGpx(result.rows), document);
}

// Every LF of `text` made CR LF, except the one that ends the first `keep` line.
std::string crlfLines(const std::string& text, const std::string& keep = "") {
    // The index of the one LF to leave alone. `keep` has to occur in `text` and end in LF: for
    // "</gpx>\n", 7 bytes long and found 7 bytes before the end, this gives the last index.
    // Without a `keep` it is npos, which no index equals, so every LF changes.
    const size_t kept = keep.empty() ? std::string::npos : text.find(keep) + keep.size() - 1;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && i != kept)
            out += '\r';
        out += text[i];
    }
    return out;
}

// What an editor or a version-control system does to a file leaves its rows the same: taken.
TEST(SavedSheetReader, CrLfLineEndsAndAByteOrderMarkAreTaken) {
    const Fixture& f = fixture();
    const std::string crlf = crlfLines(f.document);
    // Exactly one byte was added per LF. This guards the helper itself: were the text unchanged,
    // the cases below would pass without testing CR LF at all.
    ASSERT_EQ(crlf.size(), f.document.size() + static_cast<size_t>(std::count(
                                                   f.document.begin(), f.document.end(), '\n')));
    struct Case {
        const char* what;
        std::string bytes;
        size_t piece;
    };
    // Read a byte at a time, the three bytes of the mark arrive in three reads and each CR comes
    // without its LF, so the reader has to carry both decisions across reads. In pieces of 7, the
    // mark shares the first read with four bytes of the declaration.
    const Case cases[] = {
        {"CR LF line ends", crlf, SIZE_MAX},
        {"CR LF line ends, read a byte at a time", crlf, 1},
        {"a byte-order mark", "\xEF\xBB\xBF" + f.document, SIZE_MAX},
        {"a byte-order mark, read a byte at a time", "\xEF\xBB\xBF" + f.document, 1},
        {"both", "\xEF\xBB\xBF" + crlf, 7},
    };
    for (const Case& c : cases) {
        const SavedSheetResult result = readSheet(c.bytes, c.piece);
        EXPECT_EQ(result.problem, SavedSheetProblem::None) << c.what;
        expectSameRows(result.rows, f.sheet.rows, c.what);
    }
}

TEST(SavedSheetReader, ChunkBoundariesFallAnywhere) {
    const Fixture& f = fixture();
    // Pieces of 1, 2, 3 and 7 bytes are shorter than any point line, so no such line arrives
    // whole. A piece of 44 is close to one line: Main St's second point line has 42 bytes with its
    // LF, so over lines of that length the chunk ends move by two bytes a line.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{44}, size_t{4097}}) {
        const SavedSheetResult result = readSheet(f.document, piece);
        EXPECT_EQ(result.problem, SavedSheetProblem::None) << piece;
        expectSameRows(result.rows, f.sheet.rows, "pieces of " + std::to_string(piece));
    }
}

TEST(SavedSheetReader, AnUnnamedSectionMatchesTheTextOfAnyLanguage) {
    const Fixture& f = fixture();
    // These two indexes rely on the order of the fixture's sections. The first row is stored with
    // an empty name; the second really has the name "Route sans nom".
    const SheetEntry& unnamed = f.sheet.rows[2];
    const SheetEntry& namedLikeUnnamed = f.sheet.rows[3];
    struct Case {
        const char* what;
        const SheetEntry* row;
        const char16_t* writtenName;
        bool accepted;
    };
    // The leniency goes one way. A section stored without a name takes the text of any language
    // but not an empty name, since the writer always puts some text there. A section with a stored
    // name takes that name only, even when it happens to equal an unnamed text.
    const Case cases[] = {
        {"unnamed, saved in English", &unnamed, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), true},
        {"unnamed, saved in Spanish", &unnamed, pick(UNNAMED_ROAD_TEXT, UiLanguage::Spanish), true},
        {"unnamed, saved in French", &unnamed, pick(UNNAMED_ROAD_TEXT, UiLanguage::French), true},
        {"unnamed, another text", &unnamed, u"Nameless road", false},
        {"unnamed, empty", &unnamed, u"", false},
        {"named \"Route sans nom\", as stored", &namedLikeUnnamed, u"Route sans nom", true},
        {"named \"Route sans nom\", in English", &namedLikeUnnamed,
         pick(UNNAMED_ROAD_TEXT, UiLanguage::English), false},
    };
    for (const Case& c : cases) {
        // Only the name is replaced in this copy. The state, the section number and the points
        // stay those of the catalog section, so a refusal can come from nothing but the name.
        SheetEntry row = *c.row;
        row.section.name = c.writtenName;
        const SavedSheetResult result = readSheet(writtenGpx({row}));
        EXPECT_EQ(result.problem,
                  c.accepted ? SavedSheetProblem::None : SavedSheetProblem::NotInCatalog)
            << c.what;
        // A refused file gives no rows, so rows[0] may be looked at only for an accepted one. The
        // row is expected to carry the name as the file wrote it, not the empty name the catalog
        // stores.
        if (c.accepted) {
            ASSERT_EQ(result.rows.size(), 1u) << c.what;
            EXPECT_EQ(utf8(result.rows[0].section.name), utf8(c.writtenName)) << c.what;
        }
    }
}

TEST(SavedSheetReader, BadFilesAreRefusedWithTheFirstFailingTrack) {
    const Fixture& f = fixture();
    const std::string& good = f.document;  // tracks: Main St, Peña & <Co>, unnamed, ...
    // Track starts exactly as the writer makes them, with two spaces before the number and the
    // name already escaped. The edits below search for these bytes, so a change of the writer's
    // format has to be followed here.
    const std::string mainSt = "<trk><name>AL / Main St  #1</name><trkseg>\n";
    const std::string pena = "<trk><name>AL / Peña &amp; &lt;Co&gt;  #2</name><trkseg>\n";
    // The start of the second track, from which the cut-off cases count. Cutting 20 bytes past its
    // start line ends the file inside its first point line; cutting 20 bytes into the start line
    // ends it inside the name.
    const size_t penaStart = good.find(pena);
    ASSERT_NE(penaStart, std::string::npos);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    using P = SavedSheetProblem;
    // Tracks count from 1. Track 0 means the failure belongs to none: it came in the header or
    // after the document end. Track 8 means all seven tracks were read and the failure came where
    // an eighth would start. The name is the one read for the failing track, with &amp; and &lt;
    // decoded but other references left as they stand, and it is empty when no whole name was
    // read.
    struct Case {
        const char* what;
        std::string bytes;
        P problem;
        uint32_t track;
        const char16_t* trackName;
    };
    // What separates the answers: CR LF on some lines only, or a character written by another
    // valid reference, is Changed; a broken line or an early end is Damaged; points missing from
    // an otherwise matching section are PartOfSection. A number in good form but outside the state
    // is NotInCatalog: Alabama has four sections, so #5 and #0 match none. A number in bad form is
    // NotWayledger, as with #01. 4294967297 is 2^32 + 1, which cut to 32 bits would be 1 and pass
    // as Main St.
    const Case cases[] = {
        {"empty", "", P::NotWayledger, 0, u""},
        {"not XML", "Main St, 12.3 miles\n", P::NotWayledger, 0, u""},
        {"only the declaration", declaration, P::NotWayledger, 0, u""},
        {"another creator", replaced(good, "creator=\"Wayledger\"", "creator=\"Other\""),
         P::NotWayledger, 0, u""},
        {"a DTD with entity definitions",
         replaced(good, "<gpx ", "<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">]>\n<gpx "),
         P::NotWayledger, 0, u""},
        {"a byte-order mark on another program's file", "\xEF\xBB\xBFMain St, 12.3 miles\n",
         P::NotWayledger, 0, u""},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + good, P::NotWayledger, 0, u""},
        {"CR LF on the first line only", replaced(good, "UTF-8\"?>\n", "UTF-8\"?>\r\n"), P::Changed,
         0, u""},
        {"CR LF on one point line", replaced(good, "-86.300100\"/>\n", "-86.300100\"/>\r\n"),
         P::Changed, 1, u"AL / Main St  #1"},
        {"CR LF on every line but one", crlfLines(good, "-86.300100\"/>\n"), P::Changed, 1,
         u"AL / Main St  #1"},
        {"CR LF on every line but a track start", crlfLines(good, pena), P::Changed, 2,
         u"AL / Peña & <Co>  #2"},
        {"CR LF on every line but the last", crlfLines(good, "</gpx>\n"), P::Changed, 8, u""},
        {"an apostrophe as &apos;", replaced(good, "Bob's", "Bob&apos;s"), P::Changed, 7,
         u"CO / Bob&apos;s \"Rd\"  #2"},
        {"a double quote as &quot;", replaced(good, "\"Rd\"", "&quot;Rd&quot;"), P::Changed, 7,
         u"CO / Bob's &quot;Rd&quot;  #2"},
        {"an accent as a character reference", replaced(good, "Peña Blvd", "Pe&#xF1;a Blvd"),
         P::Changed, 5, u"CO / Pe&#xF1;a Blvd  #1"},
        {"a catalog name that is only the start of the track's",
         replaced(good, "AL / Main St  #1", "AL / Main St  #1  #1"), P::NotInCatalog, 1,
         u"AL / Main St  #1  #1"},
        {"a track of no points for a section whose points do not decode",
         replaced(good, "</gpx>\n",
                  "<trk><name>WY / Broken Rd  #2</name><trkseg>\n" + std::string(TRACK_END) +
                      "</gpx>\n"),
         P::NotInCatalog, 8, u"WY / Broken Rd  #2"},
        // A stretch walks its section as it looks for its first point: the damage still tells
        // first, whatever the lines hold.
        {"a stretch of a section whose points do not decode",
         replaced(good, "</gpx>\n",
                  "<trk><name>WY / Broken Rd  #2  miles 0.000\u20130.000</name><trkseg>\n"
                  "<trkpt lat=\"44.000000\" lon=\"-107.000000\"/>\n"
                  "<trkpt lat=\"44.000000\" lon=\"-107.000000\"/>\n" +
                      std::string(TRACK_END) + "</gpx>\n"),
         P::NotInCatalog, 8, u"WY / Broken Rd  #2  miles 0.000\u20130.000"},
        {"a stretch of a section whose points do not decode, its first line another's",
         replaced(good, "</gpx>\n",
                  "<trk><name>WY / Broken Rd  #2  miles 0.000\u20130.000</name><trkseg>\n"
                  "<trkpt lat=\"44.000000\" lon=\"-107.000000\"/>\r\n" +
                      std::string(TRACK_END) + "</gpx>\n"),
         P::NotInCatalog, 8, u"WY / Broken Rd  #2  miles 0.000\u20130.000"},
        {"NUL bytes in a point",
         replaced(good, "<trkpt lat=\"32.400500", std::string("<trkpt\0\0\0", 9)), P::Damaged, 1,
         u"AL / Main St  #1"},
        {"one point changed", replaced(good, "lat=\"32.400500\"", "lat=\"32.400501\""),
         P::NotInCatalog, 1, u"AL / Main St  #1"},
        // The section is in the catalog, named as in the file: the file lost some of its points.
        {"the last point left out",
         replaced(good, "<trkpt lat=\"32.401000\" lon=\"-86.300400\"/>\n", ""), P::PartOfSection, 1,
         u"AL / Main St  #1"},
        {"a middle point left out",
         replaced(good, "<trkpt lat=\"32.400500\" lon=\"-86.300100\"/>\n", ""), P::PartOfSection, 1,
         u"AL / Main St  #1"},
        {"the first point left out",
         replaced(good, "<trkpt lat=\"32.400000\" lon=\"-86.300000\"/>\n", ""), P::PartOfSection, 1,
         u"AL / Main St  #1"},
        {"a point left out, a later one changed",
         replaced(replaced(good, "<trkpt lat=\"32.400500\" lon=\"-86.300100\"/>\n", ""),
                  "lat=\"32.401000\"", "lat=\"32.401001\""),
         P::NotInCatalog, 1, u"AL / Main St  #1"},
        {"a point more",
         replaced(good, "<trkpt lat=\"32.401000\" lon=\"-86.300400\"/>\n",
                  "<trkpt lat=\"32.401000\" lon=\"-86.300400\"/>\n<trkpt lat=\"32.401000\" "
                  "lon=\"-86.300400\"/>\n"),
         P::NotInCatalog, 1, u"AL / Main St  #1"},
        {"a point line broken", replaced(good, "lat=\"32.400500\"", "lat=32.400500"), P::Damaged, 1,
         u"AL / Main St  #1"},
        {"a track name changed", replaced(good, "AL / Main St  #1", "AL / Main Rd  #1"),
         P::NotInCatalog, 1, u"AL / Main Rd  #1"},
        {"the second track's name changed", replaced(good, "&lt;Co&gt;", "&lt;Co&gt; "),
         P::NotInCatalog, 2, u"AL / Peña & <Co>   #2"},
        {"a character reference for &", replaced(good, "&amp;", "&#38;"), P::Changed, 2,
         u"AL / Peña &#38; <Co>  #2"},
        {"an entity the writer does not use", replaced(good, "&amp;", "&a;"), P::NotInCatalog, 2,
         u"AL / Peña &a; <Co>  #2"},
        {"an empty reference", replaced(good, "&amp;", "&;"), P::NotInCatalog, 2,
         u"AL / Peña &; <Co>  #2"},
        {"a character reference of no digits", replaced(good, "&amp;", "&#;"), P::NotInCatalog, 2,
         u"AL / Peña &#; <Co>  #2"},
        {"a section number past the state's count",
         replaced(good, "AL / Main St  #1", "AL / Main St  #5"), P::NotInCatalog, 1,
         u"AL / Main St  #5"},
        {"section number 0", replaced(good, "AL / Main St  #1", "AL / Main St  #0"),
         P::NotInCatalog, 1, u"AL / Main St  #0"},
        {"a section number with a leading zero",
         replaced(good, "AL / Main St  #1", "AL / Main St  #01"), P::NotWayledger, 1,
         u"AL / Main St  #01"},
        {"a section number past 32 bits",
         replaced(good, "AL / Main St  #1", "AL / Main St  #4294967297"), P::NotWayledger, 1,
         u"AL / Main St  #4294967297"},
        {"a postal code that is no state", replaced(good, "AL / Main St  #1", "ZZ / Main St  #1"),
         P::NotWayledger, 1, u"ZZ / Main St  #1"},
        {"a track name without a number", replaced(good, "AL / Main St  #1", "AL / Main St"),
         P::NotWayledger, 1, u"AL / Main St"},
        {"cut off in the middle of a track", good.substr(0, penaStart + pena.size() + 20),
         P::Damaged, 2, u"AL / Peña & <Co>  #2"},
        {"cut off inside a track name", good.substr(0, penaStart + 20), P::Damaged, 2, u""},
        {"cut off before the document end", good.substr(0, good.size() - 7), P::Damaged, 8, u""},
        {"the last LF missing", good.substr(0, good.size() - 1), P::Damaged, 8, u""},
        {"an LF after the document end", good + "\n", P::Changed, 0, u""},
        {"a byte after the document end, no LF", good + "x", P::Changed, 0, u""},
        {"bytes after the document end, no LF", good + "xyz", P::Changed, 0, u""},
        {"a line after the document end", good + "xyz\n", P::Changed, 0, u""},
        {"another element between tracks",
         replaced(good, pena, "<wpt lat=\"1\" lon=\"2\"/>\n" + pena), P::Damaged, 2, u""},
        {"a name element left open",
         replaced(good, mainSt, "<trk><name>AL / Main St  #1<trkseg>\n"), P::Damaged, 1,
         u"AL / Main St  #1"},
        {"a UTF-16 file",
         [&] {
             // The little-endian byte-order mark, then a zero byte after each byte of the
             // document. That is true UTF-16 for the ASCII characters only, which is enough here:
             // the expected answer is track 0, a refusal before any track.
             std::string wide = "\xFF\xFE";
             for (char c : good) {
                 wide += c;
                 wide += '\0';
             }
             return wide;
         }(),
         P::NotWayledger, 0, u""},
    };
    for (const Case& c : cases) {
        const SavedSheetResult result = readSheet(c.bytes);
        EXPECT_EQ(result.problem, c.problem) << c.what;
        EXPECT_EQ(result.track, c.track) << c.what;
        EXPECT_EQ(utf8(result.trackName), utf8(c.trackName)) << c.what;
        // Nothing is handed over in part: even when the failure comes at track 7 or 8, the rows of
        // the good tracks before it must not come back.
        EXPECT_TRUE(result.rows.empty()) << c.what;
    }
}

TEST(SavedSheetReader, AReadFailureIsUnreadableWhereverItComes) {
    const Fixture& f = fixture();
    // With pieces of 64 bytes, the failure comes before any byte, within the first piece, within
    // the fourth (bytes 192 to 255), and three bytes before the end, when every track has already
    // been read. The bytes at hand then look like a file cut short, yet the answer has to be
    // Unreadable rather than Damaged, and no rows may come back.
    for (uint64_t failAfter :
         {uint64_t{0}, uint64_t{50}, uint64_t{200}, uint64_t{f.document.size() - 3}}) {
        const SavedSheetResult result = readSheet(f.document, 64, failAfter);
        EXPECT_EQ(result.problem, SavedSheetProblem::Unreadable) << failAfter;
        EXPECT_TRUE(result.rows.empty()) << failAfter;
    }
}

// The header, a track start, then `filler` bytes of one endless name, made as they are read.
ByteReader endlessName(uint64_t filler, std::shared_ptr<ReadCount> count) {
    // Held through a shared pointer so that the text outlives this function and copies of the
    // returned reader share it.
    const auto head =
        std::make_shared<std::string>(std::string(DOCUMENT_START) + "<trk><name>AL / Main St");
    return [head, filler, count](uint8_t* buffer, size_t capacity) -> int64_t {
        const uint64_t total = head->size() + filler;
        size_t n = 0;
        while (n < capacity && count->bytes < total) {
            buffer[n++] =
                count->bytes < head->size() ? static_cast<uint8_t>((*head)[count->bytes]) : 'a';
            ++count->bytes;
        }
        ++count->calls;
        return static_cast<int64_t>(n);
    };
}

// Names whose bytes the writer escapes, drops or keeps: each reads back as its section, and a
// file that keeps what the writer drops, or drops what it keeps, is not its section's.
TEST(SavedSheetReader, EveryNameReadsBackAsTheWriterWroteIt) {
    struct Case {
        const char* what;
        std::string name;
        std::string written;    // the name as the file gives it
        std::string otherwise;  // the same name as the writer never writes it
        SavedSheetProblem problem;
    };
    using P = SavedSheetProblem;
    // A bare < cannot stand inside a name, so the first case is Damaged, while a bare & leaves the
    // line readable and merely matches no section. A name may hold a line feed, so one track start
    // can span two lines of the file. The accent's literal is split after \xB1 because the letter
    // a that follows would be taken as one more hex digit.
    const Case cases[] = {
        {"markup", "A & <B> C", "A &amp; &lt;B&gt; C", "A &amp; <B> C", P::Damaged},
        {"a bare ampersand", "A & B", "A &amp; B", "A & B", P::NotInCatalog},
        {"a tab", "Tab\tRd", "Tab\tRd", "TabRd", P::NotInCatalog},
        {"a control character", "Ctl\x01Rd", "CtlRd", "Ctl\x01Rd", P::NotInCatalog},
        {"a CR", "Cr\rRd", "Cr\rRd", "CrRd", P::NotInCatalog},
        {"DEL", "Del\x7FRd", "Del\x7FRd", "DelRd", P::NotInCatalog},
        {"a line feed", "Two\nLines", "Two\nLines", "Two Lines", P::NotInCatalog},
        {"an accent",
         "Pe\xC3\xB1"
         "a Rd",
         "Pe\xC3\xB1"
         "a Rd",
         "Pena Rd", P::NotInCatalog},
        {"a name ending as the unnamed text", "Unnamed road", "Unnamed road", "Unnamed road ",
         P::NotInCatalog},
        {"one letter", "x", "x", "X", P::NotInCatalog},
    };
    for (const Case& c : cases) {
        // The section under test comes second in its state, so it is written as #2 and its failure
        // is reported on track 2. That also shows that a good first track does not hide it.
        SheetFixture sheet = buildSheet(
            {{WYOMING, {"First", {{0, 0}, {1, 1}}}}, {WYOMING, {c.name, {{2, 2}, {3, 3}}}}});
        for (SheetEntry& row : sheet.rows) row.miles = routeLengthMiles(decodePoints(row.section));
        const size_t limit = longestSavedLine(sheet.container, UNNAMED_ROAD_TEXT);
        const std::string document = writtenGpx(sheet.rows);
        // Stops at </name>, so putting the other form in its place changes the name alone and
        // leaves the points as they were.
        const std::string start = "<trk><name>WY / " + c.written + "  #2</name>";
        ASSERT_NE(document.find(start), std::string::npos) << c.what;
        // readSheet is tied to the fixture's catalog, so this reads against the case's own
        // container and limit instead.
        auto read = [&](const std::string& bytes) {
            return readSavedSheet(
                memoryReader(std::make_shared<std::string>(bytes), std::make_shared<ReadCount>()),
                sheet.container, UNNAMED_ROAD_TEXT, limit);
        };
        const SavedSheetResult same = read(document);
        EXPECT_EQ(same.problem, P::None) << c.what;
        expectSameRows(same.rows, sheet.rows, c.what);
        const SavedSheetResult other =
            read(replaced(document, start, "<trk><name>WY / " + c.otherwise + "  #2</name>"));
        EXPECT_EQ(other.problem, c.problem) << c.what;
        EXPECT_EQ(other.track, 2u) << c.what;
    }
}

// The limit is the longest track start a stretch of any section can have: its escaped name
// and the widest miles its steps can reach, whatever its number of points.
TEST(SavedSheetReader, TheLimitFollowsEachNameAndPointCount) {
    // A hundred bytes make the track start longer than any point line. With a short name the limit
    // would be TRACK_POINT_BUFFER, and the name's share could not be seen.
    const std::string padding(100, 'a');
    struct Case {
        std::string name;
        size_t escaped;
        size_t points;
    };
    // The escaped sizes follow the writer: & grows to 5 bytes, <> to 8, \x01 is dropped, a tab
    // stays 1 byte and the accented letter stays 2. The point counts come in pairs around a new
    // digit in the miles: 8 steps of about 12,437 miles reach 99,496 and 9 reach 111,933; 80 steps
    // stay below a million and 81 pass it; 804 stay below ten million and 805 pass it.
    const Case cases[] = {
        {padding + "&", 105, 2},
        {padding + "<>", 108, 2},
        {padding + "\x01", 100, 2},
        {padding + "\t", 101, 2},
        {padding + "\xC3\xB1", 102, 2},
        {padding, 100, 9},
        {padding, 100, 10},
        {padding, 100, 81},
        {padding, 100, 82},
        {padding, 100, 805},
        {padding, 100, 806},
    };
    for (const Case& c : cases) {
        // Neighbouring points lie a millionth of a degree apart, so the real length is next to
        // nothing. The limit still has to grow with the number of points, because it is reckoned
        // from the count and not from the distances.
        std::vector<MicroPoint> course(c.points);
        for (size_t i = 0; i < c.points; ++i)
            course[i] = {static_cast<int64_t>(i), static_cast<int64_t>(i)};
        const SheetFixture sheet = buildSheet({{WYOMING, {c.name, course}}});
        char mile[64];
        // Only the printed width is used. A step is at most half the earth's circumference, the
        // diameter times pi/2, and 1.5708 is pi/2 rounded slightly up.
        const int width = std::snprintf(mile, sizeof mile, "%.3f",
                                        (c.points - 1) * EARTH_DIAMETER_MILES * 1.5708);
        // The width counts twice, for the two ends of the stretch, and the en dash takes three
        // bytes in UTF-8. For the names that are padding alone, substr(100) starts right at the
        // end and gives an empty string.
        EXPECT_EQ(longestSavedLine(sheet.container, UNNAMED_ROAD_TEXT),
                  std::string("<trk><name>WY / ").size() + c.escaped +
                      std::string("  #1</name><trkseg>\n").size() +
                      std::string("  miles \u2013").size() + 2 * static_cast<size_t>(width))
            << c.points << " points, " << c.name.substr(100);
    }
    // A section stored without a name may be written with the longest unnamed text.
    const SheetFixture unnamed = buildSheet({{WYOMING, {"", {{0, 0}, {1, 1}}}}});
    // The Spanish text, at 20 bytes, is longer than the English with 12 and the French with 14, so
    // it sets the limit. The larger of the two values is taken because the limit never falls below
    // a point line's buffer.
    EXPECT_EQ(
        longestSavedLine(unnamed.container, UNNAMED_ROAD_TEXT),
        std::max(TRACK_POINT_BUFFER,
                 std::string("<trk><name>WY / Carretera sin nombre  #1</name><trkseg>\n").size() +
                     std::string("  miles 12436.967\u201312436.967").size()));
}

TEST(SavedSheetReader, ALongerLineThanTheWriterMakesEndsTheRead) {
    const Fixture& f = fixture();
    // Short names: a track point line is the longest the writer may make.
    EXPECT_EQ(f.lineLimit, TRACK_POINT_BUFFER);
    constexpr uint64_t HUNDRED_MB = 100ull << 20;
    // A tally kept by the test, because the result alone cannot tell whether the reader stopped
    // early or swallowed the whole name first.
    auto count = std::make_shared<ReadCount>();
    const SavedSheetResult result = readSavedSheet(
        endlessName(HUNDRED_MB, count), f.sheet.container, UNNAMED_ROAD_TEXT, f.lineLimit);
    EXPECT_EQ(result.problem, SavedSheetProblem::Damaged);
    EXPECT_EQ(result.track, 1u);
    // Stopped within the first chunk, instead of reading 100 MB into one line.
    EXPECT_LE(count->bytes, SAVED_SHEET_CHUNK);
}

TEST(SavedSheetReader, TheLongestTrackStartIsTheLimit) {
    // A name of 150 ampersands escapes to 750 bytes.
    const SheetFixture sheet = buildSheet({{WYOMING, {std::string(150, '&'), {{0, 0}, {1, 1}}}}});
    const size_t limit = longestSavedLine(sheet.container, UNNAMED_ROAD_TEXT);
    // A stretch of its one step may add "  miles ", an en dash and two miles of at most half
    // the earth's circumference, 12,437 miles: "12436.967".
    EXPECT_EQ(limit, std::string("<trk><name>WY / ").size() + 750 +
                         std::string("  #1</name><trkseg>\n").size() +
                         std::string("  miles 12436.967\u201312436.967").size());
    const std::string document = writtenGpx(sheet.rows);
    struct Case {
        size_t limit;
        SavedSheetProblem problem;
    };
    // The document holds the whole section, so its track start lacks the miles of a stretch: 8
    // bytes of "  miles ", twice 9 for the numbers and 3 for the en dash, 29 in all. That leaves
    // 16 + 750 + 20 = 786 bytes with the LF. A limit of 786 takes the line and 785 refuses it, so
    // the limit itself is still allowed.
    const size_t wholeLimit = limit - 29;
    for (const Case c : {Case{wholeLimit, SavedSheetProblem::None},
                         Case{wholeLimit - 1, SavedSheetProblem::Damaged}}) {
        auto count = std::make_shared<ReadCount>();
        const SavedSheetResult result =
            readSavedSheet(memoryReader(std::make_shared<std::string>(document), count),
                           sheet.container, UNNAMED_ROAD_TEXT, c.limit);
        EXPECT_EQ(result.problem, c.problem) << c.limit;
    }
}

#ifndef _WIN32
// GPSBabel is a program of the native build machine; under Wine the same reader runs the other
// cases.
TEST(SavedSheetReader, AnotherProgramsGpxIsNotASavedSheet) {
    // GPSBabel rewrites the same tracks in its own way: same points, another document.
    ScratchFolder folder;
    const fs::path ours = folder.path / "ours.gpx";
    const fs::path theirs = folder.path / "theirs.gpx";
    writeBytes(ours, fixture().document);
    // Both paths are quoted for the shell, so a scratch folder with spaces in its name still
    // works.
    const std::string command =
        "gpsbabel -i gpx -f '" + ours.string() + "' -o gpx -F '" + theirs.string() + "'";
    // The test needs gpsbabel on the machine: when it is absent or fails, the command's status is
    // not 0 and the test fails here instead of being skipped.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = readBytes(theirs);
    // Makes sure the converted file still holds track points. An empty conversion would be refused
    // as well, and the refusal below would then prove nothing.
    ASSERT_NE(bytes.find("<trkpt"), std::string::npos);
    const SavedSheetResult result = readSheet(bytes);
    EXPECT_EQ(result.problem, SavedSheetProblem::NotWayledger);
    EXPECT_TRUE(result.rows.empty());
}
#endif

}  // namespace

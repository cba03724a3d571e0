#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gpx/gpx_writer.h"
#include "platform/platform.h"
#include "platform/platform_testing.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/test_env.h"

namespace {

using platform::testing::FileHooks;
using platform::testing::setFileHooks;

constexpr size_t HEADER_BYTES = 121;
const std::string HEADER =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Wayledger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";

struct HooksOff {
    ~HooksOff() { setFileHooks({}); }
};

// Writes a sheet into a PartialFile that has no file: nothing may be flushed, so the whole
// document must still be pending afterwards.
std::string documentOf(const MileageSheet& rows) {
    PartialFile output;
    EXPECT_TRUE(writeGpxDocument(rows, output));
    return output.pending;
}

SectionSource section(std::string name, std::vector<MicroPoint> points) {
    return {std::move(name), std::move(points)};
}

TEST(GpxWriter, OneRowOfTwoPointsIsSevenLines) {
    // Section 12 of Alabama: eleven others come first in its block.
    std::vector<RowSource> sources;
    for (int i = 0; i < 11; ++i) sources.push_back({0, section("Filler", {{0, 0}, {1, 1}})});
    sources.push_back({0, section("Phenix City N Byp / US Hwy 80",
                                  {{-85000577, 32470001}, {-85001000, 32469000}})});
    SheetFixture sheet = buildSheet(sources);
    const MileageSheet rows = {sheet.rows.back()};

    const std::string expected = HEADER +
                                 "<trk><name>AL / Phenix City N Byp / US Hwy 80  #12</name>"
                                 "<trkseg>\n"
                                 "<trkpt lat=\"32.470001\" lon=\"-85.000577\"/>\n"
                                 "<trkpt lat=\"32.469000\" lon=\"-85.001000\"/>\n"
                                 "</trkseg></trk>\n"
                                 "</gpx>\n";
    const std::string document = documentOf(rows);
    EXPECT_EQ(document, expected);
    EXPECT_EQ(HEADER.size(), HEADER_BYTES);
    EXPECT_EQ(document.compare(0, HEADER_BYTES, HEADER), 0);
    EXPECT_EQ(std::count(document.begin(), document.end(), '\n'), 7);
    EXPECT_EQ(document.back(), '\n');
    EXPECT_EQ(document.find('\r'), std::string::npos);
}

TEST(GpxWriter, EmptySheetIsHeaderAndRootEnd) {
    EXPECT_EQ(documentOf({}), HEADER + "</gpx>\n");
}

TEST(GpxWriter, RowWithoutPointsHasAnEmptySegment) {
    SheetEntry row;
    row.section.name = u"Nowhere";
    row.section.sectionNumber = 3;
    row.stateIndex = 50;
    EXPECT_EQ(documentOf({row}),
              HEADER + "<trk><name>WY / Nowhere  #3</name><trkseg>\n</trkseg></trk>\n</gpx>\n");
}

TEST(GpxWriter, TrackNameIsPostalCodeAndSectionLabel) {
    struct Case {
        const char* what;
        int32_t stateIndex;
        const char16_t* name;
        int32_t sectionNumber;
        const char* written;
    };
    const Case cases[] = {
        {"plain", 0, u"Main St", 7, "AL / Main St  #7"},
        {"last state", 50, u"I-80", 13789, "WY / I-80  #13789"},
        {"slashes pass", 8, u"A / B", 1, "DC / A / B  #1"},
        {"empty name", 4, u"", 2, "CA /   #2"},
        {"number read unsigned", 1, u"X", -1, "AK / X  #4294967295"},
        {"number zero", 1, u"X", 0, "AK / X  #0"},
        {"unnamed text as stored", 44, u"Carretera sin nombre", 5, "UT / Carretera sin nombre  #5"},
        {"markup", 9, u"<A & B>", 10, "FL / &lt;A &amp; B&gt;  #10"},
    };
    for (const Case& c : cases) {
        SheetEntry row;
        row.section.name = c.name;
        row.section.sectionNumber = c.sectionNumber;
        row.stateIndex = c.stateIndex;
        const std::string document = documentOf({row});
        EXPECT_EQ(document,
                  HEADER + "<trk><name>" + c.written + "</name><trkseg>\n</trkseg></trk>\n</gpx>\n")
            << c.what;
    }
}

TEST(GpxWriter, RowOfNoStateEndsTheSaveInsteadOfReadingPastTheTable) {
    for (int32_t stateIndex : {-1, 51}) {
        SheetEntry row;
        row.stateIndex = stateIndex;
        PartialFile output;
        EXPECT_THROW(writeGpxDocument({row}, output), std::out_of_range) << stateIndex;
    }
}

// A stretch is written as its own points; one that is no part of its section (past its last
// point, reversed, a single point) fails the save instead of being cut to fit or read past
// the section's points.
TEST(GpxWriter, AStretchIsItsPointsAndOneNoPartOfItsSectionFailsTheSave) {
    SheetFixture sheet = buildSheet(
        {{50, section("Three Pt Rd",
                      {{-107000000, 44000000}, {-107000100, 44000100}, {-107000200, 44000300}})}});
    struct Case {
        uint32_t first, last;
        bool written;
        size_t pointLines;
    };
    const Case cases[] = {
        {0, 2, true, 3},  {1, 2, true, 2},
        {0, 1, true, 2},  {1, 3, false, 0},  // its end one past the last point
        {2, 3, false, 0}, {0, 100, false, 0},
        {2, 1, false, 0}, {1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SheetEntry row = sheet.rows[0];
        SectionStretch stretch;
        stretch.first = c.first;
        stretch.last = c.last;
        row.stretch = stretch;
        PartialFile output;
        EXPECT_EQ(writeGpxDocument({row}, output), c.written) << c.first << "-" << c.last;
        if (!c.written)
            continue;
        size_t lines = 0;
        for (size_t at = output.pending.find("<trkpt "); at != std::string::npos;
             at = output.pending.find("<trkpt ", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.pointLines) << c.first << "-" << c.last;
        const std::string firstPoint = c.first == 0 ? "lat=\"44.000000\" lon=\"-107.000000\""
                                                    : "lat=\"44.000100\" lon=\"-107.000100\"";
        EXPECT_NE(output.pending.find("<trkseg>\n<trkpt " + firstPoint), std::string::npos)
            << c.first << "-" << c.last;
    }
}

// Rows of one section that follow one another share its one walk: each track must still be
// what the row gives written alone, whichever rows come before it.
TEST(GpxWriter, EachRowIsWrittenAsAloneWhateverCameBefore) {
    SheetFixture sheet =
        buildSheet({{50, section("Four Pt Rd", {{-107000000, 44000000},
                                                {-107000100, 44000100},
                                                {-107000200, 44000300},
                                                {-107000300, 44000600}})},
                    {50, section("Two Pt Rd", {{-106000000, 43000000}, {-106000100, 43000100}})}});
    auto piece = [&](uint32_t first, uint32_t last) {
        SheetEntry row = sheet.rows[0];
        SectionStretch stretch;
        stretch.first = first;
        stretch.last = last;
        row.stretch = stretch;
        return row;
    };
    const MileageSheet rows = {piece(0, 1),   piece(1, 3), sheet.rows[0], piece(2, 3),
                               sheet.rows[1], piece(0, 2), piece(0, 2),   sheet.rows[0]};
    const std::string end = "</gpx>\n";
    std::string expected = HEADER;
    for (const SheetEntry& row : rows) {
        const std::string alone = documentOf({row});
        expected += alone.substr(HEADER.size(), alone.size() - HEADER.size() - end.size());
    }
    EXPECT_EQ(documentOf(rows), expected + end);
}

TEST(EscapeXmlUtf8, EscapesMarkupKeepsWhitespaceDropsOtherControls) {
    struct Case {
        const char* what;
        WideString text;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", u"", ""},
        {"plain", u"Main St", "Main St"},
        {"ampersand", u"A&B", "A&amp;B"},
        {"less and greater", u"<b>", "&lt;b&gt;"},
        {"already escaped text is escaped again", u"&amp;", "&amp;amp;"},
        {"quotes unchanged", u"\"Bob's\"", "\"Bob's\""},
        {"e acute as UTF-8", u"Caf\u00e9", "Caf\xc3\xa9"},
        {"n tilde as UTF-8", u"Pe\u00f1a",
         "Pe\xc3\xb1"
         "a"},
        {"tab, LF and CR kept", u"a\tb\nc\rd", "a\tb\nc\rd"},
        {"other controls dropped",
         WideString(u"a\x01"
                    "b\x1f"
                    "c\0d",
                    7),
         "abcd"},
        {"every control below 0x20 but three",
         [] {
             WideString all;
             for (char16_t c = 0; c < 0x20; ++c) all.push_back(c);
             return all;
         }(),
         "\t\n\r"},
        {"DEL is not below 0x20", u"\x7f", "\x7f"},
        {"next to markup", u"\x07<\x08>", "&lt;&gt;"},
        {"three-byte character", u"\u20ac", "\xe2\x82\xac"},
        {"surrogate pair", u"\U0001F697", "\xf0\x9f\x9a\x97"},
        {"lone surrogate", WideString(1, char16_t(0xD800)), "\xef\xbf\xbd"},
        {"lone low surrogate amid text", WideString(u"a") + char16_t(0xDC00) + u"b",
         "a\xef\xbf\xbd"
         "b"},
        {"lone surrogate before a pair", WideString(1, char16_t(0xD800)) + u"\U0001F697&",
         "\xef\xbf\xbd\xf0\x9f\x9a\x97&amp;"},
        {"the ends of the two- and three-byte forms", u"\u007f\u0080\u07ff\u0800\uffff",
         "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
        {"a stretch's en dash between miles", u"CO / Main St  #7  miles 1.000\u20132.500",
         "CO / Main St  #7  miles 1.000\xe2\x80\x93"
         "2.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(escapeXmlUtf8(c.text), c.bytes) << c.what;
}

TEST(GpxWriter, CoordinatesPrintTheMicrodegreeSumExactly) {
    struct Case {
        int64_t longitude, latitude;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, "<trkpt lat=\"0.000000\" lon=\"0.000000\"/>\n"},
        {-1, -1, "<trkpt lat=\"-0.000001\" lon=\"-0.000001\"/>\n"},
        {1, 999999, "<trkpt lat=\"0.999999\" lon=\"0.000001\"/>\n"},
        {-77000577, 38893404, "<trkpt lat=\"38.893404\" lon=\"-77.000577\"/>\n"},
        {-180000000, -90000000, "<trkpt lat=\"-90.000000\" lon=\"-180.000000\"/>\n"},
        {180000000, 90000000, "<trkpt lat=\"90.000000\" lon=\"180.000000\"/>\n"},
        {-159780006, 70206554, "<trkpt lat=\"70.206554\" lon=\"-159.780006\"/>\n"},
    };
    for (const Case& c : cases) {
        // The first point's deltas are its coordinates; a second point repeats it.
        const SheetFixture sheet =
            buildSheet({{0, section("R", {{c.longitude, c.latitude}, {c.longitude, c.latitude}})}});
        const std::string document = documentOf(sheet.rows);
        const std::string line = c.line;
        EXPECT_NE(document.find(line + line), std::string::npos) << c.line;
    }
}

TEST(GpxWriter, EveryCoordinateOfTheRangeIsExact) {
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int64_t> longitude(-180000000, 180000000);
    std::uniform_int_distribution<int64_t> latitude(-90000000, 90000000);
    // Rows of 1,000 points, each short enough to stay pending.
    for (int row = 0; row < 20; ++row) {
        std::vector<MicroPoint> points(1000);
        for (MicroPoint& p : points) p = {longitude(random), latitude(random)};
        const SheetFixture sheet = buildSheet({{row % 51, section("Range", std::move(points))}});
        EXPECT_EQ(documentOf(sheet.rows), expectedGpx(sheet).bytes) << "row " << row;
    }
}

// Under a locale with a decimal comma (the CTest runs of this test set LC_ALL) the document
// still has full stops.
TEST(GpxWriter, FullStopsWhateverTheUserLocale) {
    const std::string locale = testEnv("LC_ALL");
    if (locale.rfind("es_", 0) == 0 || locale.rfind("fr_", 0) == 0) {
        ASSERT_EQ(platform::decimalSeparator(), u",") << locale << " is not in effect";
    }
    const SheetFixture sheet =
        buildSheet({{5, section("Pe\xc3\xb1"
                                "a Blvd",
                                {{-104987654, 39739236}, {-104987655, 39739236}})}});
    const std::string document = documentOf(sheet.rows);
    EXPECT_NE(document.find("<trkpt lat=\"39.739236\" lon=\"-104.987654\"/>\n"), std::string::npos);
    EXPECT_NE(document.find("<trkpt lat=\"39.739236\" lon=\"-104.987655\"/>\n"), std::string::npos);
    EXPECT_EQ(document.find(','), std::string::npos);
}

// A PartialFile on a real file in a scratch folder, with every write's size recorded.
struct RecordedFile {
    ScratchFolder scratch;
    WideString path = (scratch.path / "document.gpx.partial").u16string();
    std::optional<PartialFile> file{std::in_place};
    std::vector<uint32_t> writes;
    RecordedFile() {
        platform::CreateOutcome outcome;
        file->handle = platform::createNewFile(path, outcome);
        EXPECT_EQ(outcome, platform::CreateOutcome::Created);
    }
    // The file is held exclusively while it is open.
    void close() { file.reset(); }
    void record(int64_t budget = -1) {
        FileHooks hooks;
        hooks.beforeWrite = [this](uint32_t count) { writes.push_back(count); };
        hooks.writeBudget = budget;
        setFileHooks(std::move(hooks));
    }
};

TEST(GpxWriter, ShortDocumentIsLeftPendingForTheCommit) {
    HooksOff off;
    const SheetFixture sheet = randomSheet(11, 500, 100);
    const ExpectedGpx expected = expectedGpx(sheet);
    ASSERT_LT(expected.bytes.size(), GPX_FLUSH_THRESHOLD);
    RecordedFile out;
    out.record();
    ASSERT_TRUE(writeGpxDocument(sheet.rows, *out.file));
    EXPECT_TRUE(out.writes.empty());
    EXPECT_EQ(out.file->pending, expected.bytes);
    ASSERT_TRUE(out.file->flushPending());
    EXPECT_EQ(out.writes, std::vector<uint32_t>{static_cast<uint32_t>(expected.bytes.size())});
}

TEST(GpxWriter, LargeSheetGoesOutInWholePiecesOfAtLeast64KiB) {
    HooksOff off;
    // Over a million points in a few hundred rows.
    const SheetFixture sheet = randomSheet(2024, 1'050'000, 6536);
    const ExpectedGpx expected = expectedGpx(sheet);
    size_t longestPiece = 0;
    for (size_t i = 0, start = 0; i < expected.pieceEnds.size(); start = expected.pieceEnds[i++])
        longestPiece = std::max(longestPiece, expected.pieceEnds[i] - start);

    RecordedFile out;
    out.record();
    ASSERT_TRUE(writeGpxDocument(sheet.rows, *out.file));
    const size_t leftOver = out.file->pending.size();
    EXPECT_LT(leftOver, GPX_FLUSH_THRESHOLD);
    const size_t writerWrites = out.writes.size();
    ASSERT_TRUE(out.file->commit((out.scratch.path / "document.gpx").u16string()));

    // Every write of the writer holds at least the threshold and at most one piece more; it
    // ends where a piece ends. The commit writes the rest.
    ASSERT_EQ(out.writes.size(), writerWrites + 1);
    size_t offset = 0;
    for (size_t i = 0; i < writerWrites; ++i) {
        EXPECT_GE(out.writes[i], GPX_FLUSH_THRESHOLD) << "write " << i;
        EXPECT_LE(out.writes[i], GPX_FLUSH_THRESHOLD - 1 + longestPiece) << "write " << i;
        offset += out.writes[i];
        EXPECT_TRUE(
            std::binary_search(expected.pieceEnds.begin(), expected.pieceEnds.end(), offset))
            << "write " << i << " ends at " << offset;
    }
    EXPECT_EQ(out.writes.back(), leftOver);
    EXPECT_EQ(offset + leftOver, expected.bytes.size());
    EXPECT_GT(writerWrites, expected.bytes.size() / (GPX_FLUSH_THRESHOLD + longestPiece));
    EXPECT_LE(writerWrites, expected.bytes.size() / GPX_FLUSH_THRESHOLD);

    // The same bytes as one write of the whole document would give.
    out.close();
    const fs::path written = out.scratch.path / "document.gpx";
    EXPECT_TRUE(readBytes(written) == expected.bytes);

    // The CTest run under Wine keeps the file for the schema check that follows it.
    const std::string keep = testEnv("WAYLEDGER_GPX_KEEP");
    if (!keep.empty())
        fs::copy_file(written, fs::path(keep), fs::copy_options::overwrite_existing);
#ifndef _WIN32
    expectSchemaValid(written);
#endif
}

TEST(GpxWriter, StopsAtTheFirstFailedFlush) {
    HooksOff off;
    const SheetFixture sheet = randomSheet(5, 20'000, 2000);
    ASSERT_GT(expectedGpx(sheet).bytes.size(), 3 * GPX_FLUSH_THRESHOLD);
    RecordedFile out;
    // The disk takes the first write and part of the second.
    out.record(GPX_FLUSH_THRESHOLD + GPX_FLUSH_THRESHOLD / 2);
    EXPECT_FALSE(writeGpxDocument(sheet.rows, *out.file));
    ASSERT_EQ(out.writes.size(), 2u);
    // The failed flush leaves its bytes pending and nothing was appended after it.
    EXPECT_EQ(out.file->pending.size(), out.writes[1]);
}

}  // namespace

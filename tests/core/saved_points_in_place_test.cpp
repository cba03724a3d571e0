// The quick pass over a saved track's points: it may take only lines that are exactly the
// writer's, and a file it does not take must get the answer the line checks alone give. Read
// in pieces shorter than any point line, no line is ever wholly at hand, so the line checks
// alone decide: that reading is the reference for every damaged file here.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <string>

#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "gpx/gpx_writer.h"
#include "gpx/point_lines_in_place.h"
#include "gpx/saved_sheet_reader.h"
#include "sheet/route_length.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/sheet_fixture.h"
#include "tests/support/wide_print.h"

namespace {

// The writer's lines of stored points, made of the decoded points.
std::string pointLines(const std::vector<MicrodegreePoint>& points) {
    std::string lines;
    char line[TRACK_POINT_BUFFER];
    for (const MicrodegreePoint& point : points) {
        const GeoPoint decoded{static_cast<double>(point.longitude) * 1e-6,
                               static_cast<double>(point.latitude) * 1e-6};
        lines.append(line, trackPointLine(decoded, line));
    }
    return lines;
}

std::span<const uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(PointLinesInPlace, TakesWholeWrittenLinesUpToTheFirstOtherByte) {
    const std::vector<MicrodegreePoint> points = {
        {-86300000, 32400000}, {-86300100, 32400500}, {0, -1}};
    const std::string all = pointLines(points);
    const size_t first = pointLines({points[0]}).size();
    const size_t two = pointLines({points[0], points[1]}).size();
    struct Case {
        std::string bytes;
        size_t matched;
        size_t consumed;
    };
    std::string otherDigit = all;
    otherDigit[first + 14] = otherDigit[first + 14] == '1' ? '2' : '1';
    std::string crlf = all;
    crlf.insert(two - 1, 1, '\r');
    const Case cases[] = {
        {all, 3, all.size()},
        {std::string(all).append("</trkseg></trk>\n"), 3, all.size()},
        {all.substr(0, all.size() - 1), 2, two},  // the last line's LF is not at hand
        {all.substr(0, first), 1, first},
        {"", 0, 0},
        {otherDigit, 1, first},
        {crlf, 1, first},
        {std::string(" ").append(all), 0, 0},
        // The same lines with what follows them at hand, as in the middle of a chunk.
        {std::string(all).append(64, 'x'), 3, all.size()},
        {std::string(otherDigit).append(64, 'x'), 1, first},
    };
    for (const Case& c : cases) {
        size_t consumed = 99;
        EXPECT_EQ(matchPointLinesInPlace(bytesOf(c.bytes), points, consumed), c.matched) << c.bytes;
        EXPECT_EQ(consumed, c.consumed) << c.bytes;
    }
    // A count beyond the catalog's range is no stored point's: its line, even as the writer
    // prints it, is left to the line checks.
    const std::vector<MicrodegreePoint> far = {points[0], {0, 200000000}};
    const std::string farLines = pointLines(far).append(64, 'x');
    size_t consumed = 0;
    EXPECT_EQ(matchPointLinesInPlace(bytesOf(farLines), far, consumed), 1u);
    EXPECT_EQ(consumed, first);
}

// The lines the writer makes of a point, and near misses of them, against the text the writer
// makes: the pass takes a line exactly when its bytes are that text, and a whole line is read
// as a point only when it is that point's text.
TEST(PointLinesInPlace, TakesALineExactlyWhenItIsTheWritersText) {
    std::mt19937_64 random(5);
    const std::vector<std::pair<int64_t, int64_t>> fixed = {{0, 0},
                                                            {-1, 1},
                                                            {999999, -999999},
                                                            {1000000, -1000000},
                                                            {-86300100, 32400500},
                                                            {179999999, -89999999},
                                                            {-180000000, 90000000},
                                                            {-99999999, 9999999},
                                                            {100000000, -10000000},
                                                            {-999, 1000},
                                                            {1001, -999000},
                                                            {180000000, -90000000}};
    std::vector<MicrodegreePoint> points;
    for (const auto& [lon, lat] : fixed)
        points.push_back({static_cast<int32_t>(lon), static_cast<int32_t>(lat)});
    for (int i = 0; i < 2000; ++i) {
        const auto lon = static_cast<int64_t>(random() % 360000001) - 180000000;
        const auto lat = static_cast<int64_t>(random() % 180000001) - 90000000;
        points.push_back({static_cast<int32_t>(lon), static_cast<int32_t>(lat)});
    }
    const std::string edits[] = {"", "0", "-", "+", ".", "00", "9", " "};
    size_t taken = 0, refused = 0;
    for (size_t n = 0; n < points.size(); ++n) {
        const MicrodegreePoint& point = points[n];
        const std::string line = pointLines({point});
        // The line itself, and the line with one byte changed, dropped or added anywhere.
        std::vector<std::string> candidates = {line};
        for (size_t at = 0; at < line.size(); ++at) {
            for (const std::string& edit : edits) {
                std::string changed = line;
                changed.replace(at, 1, edit);
                candidates.push_back(changed);
                std::string added = line;
                added.insert(at, edit);
                candidates.push_back(added);
            }
        }
        for (const std::string& candidate : candidates) {
            // The line at the end of the bytes at hand, and with more bytes after it.
            for (const std::string& bytes : {candidate, candidate + std::string(64, 'x')}) {
                const bool writers = bytes.starts_with(line);
                size_t consumed = 0;
                const size_t matched =
                    matchPointLinesInPlace(bytesOf(bytes), {&point, 1}, consumed);
                EXPECT_EQ(matched, writers ? 1u : 0u) << candidate << " for " << line;
                EXPECT_EQ(consumed, writers ? line.size() : 0u) << candidate;
            }
            const bool writers = candidate.starts_with(line);
            (writers ? taken : refused) += 1;
            // A whole line is a stored point's exactly when it is that point's line.
            MicrodegreePoint of{};
            const bool whole = writtenPointOfLine(bytesOf(candidate), of);
            EXPECT_EQ(whole && of.longitude == point.longitude && of.latitude == point.latitude,
                      candidate == line)
                << candidate;
            if (whole) {
                EXPECT_EQ(pointLines({of}), candidate);
            }
        }
    }
    EXPECT_GT(taken, points.size());
    EXPECT_GT(refused, 100 * points.size());
}

struct Fixture {
    SheetFixture sheet;
    size_t lineLimit = 0;
    std::string document;
};

const Fixture& fixture() {
    static const Fixture built = [] {
        std::mt19937_64 random(23);
        Fixture f;
        // Two long tracks, so that chunk ends fall inside both, and two short ones.
        f.sheet = buildSheet({
            {0, {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}}}},
            {50, {"Long Rd", randomCourse(random, 2500)}},
            {5, {"Peña Blvd", {{-104700000, 39800000}, {-104710000, 39810000}}}},
            {50, {"Other Rd", randomCourse(random, 2500)}},
        });
        f.lineLimit = longestSavedLine(f.sheet.container, UNNAMED_ROAD_TEXT);
        f.document = writtenGpx(f.sheet.rows);
        return f;
    }();
    return built;
}

SavedSheetResult readSheet(const std::string& bytes, size_t piece) {
    return readSavedBytes(bytes, fixture().sheet.container, fixture().lineLimit, piece);
}

TEST(PointLinesInPlace, TheWholeFileReadsAsTheLineChecksReadIt) {
    const Fixture& f = fixture();
    ASSERT_GT(f.document.size(), 2 * SAVED_SHEET_CHUNK);
    const SavedSheetResult quick = readSheet(f.document, SIZE_MAX);
    ASSERT_EQ(quick.problem, SavedSheetProblem::None);
    ASSERT_EQ(quick.rows.size(), f.sheet.rows.size());
    for (size_t i = 0; i < quick.rows.size(); ++i) {
        EXPECT_EQ(quick.rows[i].section.packedPoints, f.sheet.rows[i].section.packedPoints);
        // Measured on a helper thread, the same bits as measured alone.
        EXPECT_EQ(quick.rows[i].miles, routeLengthMiles(decodePoints(f.sheet.rows[i].section)))
            << i;
    }
}

TEST(PointLinesInPlace, EveryDamageGetsTheAnswerOfTheLineChecks) {
    const Fixture& f = fixture();
    const std::string& doc = f.document;
    // Places around each chunk end, at the first and last points of each track, and spread
    // through the file.
    std::vector<size_t> places;
    for (size_t end = SAVED_SHEET_CHUNK; end < doc.size(); end += SAVED_SHEET_CHUNK)
        for (size_t d : {0, 1, 2, 17, 40}) {
            places.push_back(end - d - 1);
            places.push_back(end + d);
        }
    for (size_t at = doc.find("<trkpt"); at != std::string::npos; at = doc.find("<trkseg>", at)) {
        places.push_back(at + 13);
        at = doc.find("</trkseg>", at);
        places.push_back(at - 3);
    }
    for (size_t at = 0; at < doc.size(); at += doc.size() / 23) places.push_back(at);

    // The same file with CR LF ends, which the reader takes too.
    std::string crlfDoc;
    for (char c : doc) {
        if (c == '\n')
            crlfDoc += '\r';
        crlfDoc += c;
    }
    size_t cases = 0;
    for (size_t at : places) {
        if (at >= doc.size())
            continue;
        std::string digit = doc;
        digit[at] = digit[at] == '7' ? '8' : '7';
        std::string crlf = doc;
        const size_t lf = doc.find('\n', at);
        crlf.insert(lf == std::string::npos ? doc.size() : lf, 1, '\r');
        std::string missing = doc;
        missing.erase(at, 1);  // a byte missing
        std::string more = doc;
        more.insert(at, 1, 'x');  // a byte more
        // One line of the CR LF file without its CR.
        std::string oneLf = crlfDoc;
        const size_t cr = oneLf.find('\r', at);
        if (cr != std::string::npos)
            oneLf.erase(cr, 1);
        const std::string edits[] = {digit, missing, more, doc.substr(0, at), crlf, crlfDoc, oneLf};
        for (const std::string& edited : edits) {
            ++cases;
            const SavedSheetResult quick = readSheet(edited, SIZE_MAX);
            const SavedSheetResult lines = readSheet(edited, 7);
            const std::string where =
                "place " + std::to_string(at) + ", case " + std::to_string(cases);
            EXPECT_EQ(quick.problem, lines.problem) << where;
            EXPECT_EQ(quick.track, lines.track) << where;
            EXPECT_EQ(utf8(quick.trackName), utf8(lines.trackName)) << where;
            ASSERT_EQ(quick.rows.size(), lines.rows.size()) << where;
            for (size_t i = 0; i < quick.rows.size(); ++i)
                EXPECT_EQ(quick.rows[i].miles, lines.rows[i].miles) << where;
        }
    }
    EXPECT_GT(cases, 100u);
}

}  // namespace

#include <gtest/gtest.h>

#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/highway_routes.h"

namespace {

// One record line: fields joined by the byte 0x01.
std::string record(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& f : fields) {
        if (!out.empty())
            out += '\x01';
        out += f;
    }
    return out + "\n";
}

TEST(HighwayRoutes, ParsesRecordsIntoStatesNamesAndPieces) {
    const std::string text =
        record({"ALUS84", "US Hwy 84 Byp", "!4F", "_p~iF~ps|U_ulLnnqC", "_p~iF~ps|U??"}) +
        record({"DCI395", "I- 395", "5[", "_p~iF~ps|U_ulLnnqC_mqNvxq`@"}) +
        record({"TXSR1", "", "x"});
    const std::vector<HighwayRecord> records = parseHighwayRoutes(text, "routes.txt");
    ASSERT_EQ(records.size(), 3u);

    EXPECT_EQ(records[0].state->fipsCode, 1);
    EXPECT_EQ(records[0].routeCode, "US84");
    EXPECT_EQ(records[0].nameUtf8, "US Hwy 84 Byp");
    EXPECT_EQ(records[0].lineNumber, 1u);
    ASSERT_EQ(records[0].pieces.size(), 1u) << "the piece of one repeated point is skipped";
    EXPECT_EQ(records[0].skippedPieces, 1u);
    EXPECT_EQ(records[0].pointsRead, 4u);
    // 1e-5 degrees become microdegrees, longitude first.
    EXPECT_EQ(records[0].pieces[0][0].longitude, -120200000);
    EXPECT_EQ(records[0].pieces[0][0].latitude, 38500000);
    EXPECT_EQ(records[0].pieces[0][1].longitude, -120950000);
    EXPECT_EQ(records[0].pieces[0][1].latitude, 40700000);

    EXPECT_EQ(records[1].state->fipsCode, 11);
    EXPECT_EQ(records[1].pieces.at(0).size(), 3u);
    EXPECT_EQ(records[2].state->fipsCode, 48);
    EXPECT_EQ(records[2].nameUtf8, "");
    EXPECT_TRUE(records[2].pieces.empty());
}

TEST(HighwayRoutes, RefusesBadLinesNamingTheFileTheLineAndTheRecord) {
    const std::string good = record({"ALUS84", "US Hwy 84", "!4F", "_p~iF~ps|U_ulLnnqC"});
    struct Case {
        const char* what;
        std::string line;
        std::string message;
    };
    const Case cases[] = {
        {"unknown state", record({"PRUS1", "US Hwy 1", "x", "??AA"}),
         "r.txt: line 2 (record PRUS1): unknown state \"PR\""},
        {"lower-case state", record({"alUS1", "US Hwy 1", "x"}),
         "r.txt: line 2 (record alUS1): unknown state \"al\""},
        {"too few fields", "ALUS84\x01US Hwy 84\n",
         "r.txt: line 2: expected at least 3 fields separated by 0x01, found 2"},
        {"empty line", "\n",
         "r.txt: line 2: expected at least 3 fields separated by 0x01, found 1"},
        {"broken polyline", record({"ALUS84", "US Hwy 84", "x", "??", "_p~iF"}),
         "r.txt: line 2 (record ALUS84): polyline 2: latitude without longitude at the end"},
        {"latitude beyond 90", record({"ALUS84", "US Hwy 84", "x", "acidP?"}),
         "r.txt: line 2 (record ALUS84): polyline 1: latitude outside -90..90 in point (0, "
         "90.00001)"},
        {"longitude beyond 180", record({"AKSR1", "Rte 1", "x", "?`hsoa@"}),
         "r.txt: line 2 (record AKSR1): polyline 1: longitude outside -180..180 in point "
         "(-180.98321, 0)"},
        {"name not UTF-8",
         record({"ALUS84",
                 "Pe\xf1"
                 "a",
                 "x"}),
         "r.txt: line 2 (record ALUS84): the name is not UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            parseHighwayRoutes(good + c.line, "r.txt");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BuildError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(HighwayRoutes, AcceptsTheLastLineWithoutItsLineFeedAndCrLfEndings) {
    const std::vector<HighwayRecord> records =
        parseHighwayRoutes("ALUS84\x01US Hwy 84\x01x\r\nCOI70\x01I- 70\x01x\x01??AA", "r.txt");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].nameUtf8, "US Hwy 84");
    EXPECT_EQ(records[1].state->fipsCode, 8);
    EXPECT_EQ(records[1].pieces.at(0).size(), 2u);
}

}  // namespace

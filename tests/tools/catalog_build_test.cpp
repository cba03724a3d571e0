#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "catalog/byte_order.h"
#include "catalog/container_reader.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "platform/platform.h"
#include "sheet/mileage_report.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "tests/tools/shapefile_fixture.h"
#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/build_summary.h"
#include "tools/catalog_builder/catalog_build.h"
#include "tools/catalog_builder/highway_routes.h"
#include "tools/catalog_builder/state_lookup.h"

namespace {

namespace fs = std::filesystem;

// The inverse of the route set's polyline decoding, for writing route files in tests.
std::string encodeValue(int64_t v) {
    uint64_t u = v < 0 ? ~(static_cast<uint64_t>(v) << 1) : static_cast<uint64_t>(v) << 1;
    std::string out;
    while (u >= 0x20) {
        out += static_cast<char>((0x20 | (u & 0x1f)) + 63);
        u >>= 5;
    }
    return out + static_cast<char>(u + 63);
}

// (longitude, latitude) pairs in 1e-5 degrees.
std::string polyline(std::initializer_list<std::pair<int64_t, int64_t>> points) {
    std::string out;
    int64_t longitude = 0, latitude = 0;
    for (const auto& [x, y] : points) {
        out += encodeValue(y - latitude) + encodeValue(x - longitude);
        longitude = x;
        latitude = y;
    }
    return out;
}

std::string routeLine(const std::string& code, const std::string& name,
                      std::initializer_list<std::string> polylines) {
    std::string line = code + '\x01' + name + '\x01' + "x";
    for (const std::string& p : polylines) line += '\x01' + p;
    return line + "\n";
}

// One two-point route per state, somewhere inside it is not needed: the builder does not
// check positions against states.
std::string routesForEveryState() {
    std::string text;
    for (const StateInfo& state : StateTable) {
        const int64_t x = -10000000 + state.fipsCode * 10000;
        text += routeLine(std::string(postalCodeText(state)) + "SR1", "State Rte 1",
                          {polyline({{x, 4000000}, {x + 1000, 4000000}})});
    }
    return text;
}

std::vector<RoadSection> readBack(const std::vector<uint8_t>& container, int32_t fips) {
    std::vector<RoadSection> sections;
    EXPECT_TRUE(
        readStateBlock(container, fips, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
        << fips;
    return sections;
}

void expectWholeContainer(const CatalogBuild& build, const std::vector<uint8_t>& container) {
    ASSERT_EQ(build.states.size(), 51u);
    uint64_t offset = CONTAINER_HEADER_SIZE;
    for (size_t i = 0; i < 51; ++i) {
        const uint8_t* entry = container.data() + 8 + 12 * i;
        EXPECT_EQ(static_cast<int32_t>(loadU32(entry)), StateTable[i].fipsCode);
        EXPECT_EQ(loadU32(entry + 4), offset) << "blocks without gaps, in directory order";
        EXPECT_EQ(loadU32(entry + 8), build.reports[i].bytes);
        offset += loadU32(entry + 8);
        EXPECT_EQ(readBack(container, StateTable[i].fipsCode).size(), build.reports[i].sections);
        EXPECT_GT(build.reports[i].sections, 0u);
    }
    EXPECT_EQ(offset, container.size()) << "the last block ends at the last byte";
}

TEST(CatalogBuild, BuildsFromAFolderOfCensusZipsLaidFlat) {
    fixture::TempFolder temp;
    const fs::path downloads = temp.path / "prisecroads";
    for (const StateInfo& state : StateTable) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "tl_2024_%02d_prisecroads", state.fipsCode);
        const double x = -100.0 + state.fipsCode * 0.1;
        std::vector<fixture::Feature> features = {{"Main St", {{{x, 40.0}, {x + 0.01, 40.0}}}},
                                                  {"", {{{x, 41.0}, {x, 41.01}, {x, 41.02}}}}};
        if (state.fipsCode == 8)
            features.push_back({"Peña Blvd", {{{x, 39.8}, {x, 39.9}}}});
        ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(temp.path / "sets", stem, features));
        ASSERT_NO_FATAL_FAILURE(fixture::zipShapefile(temp.path / "sets", stem,
                                                      downloads / (std::string(stem) + ".zip")));
    }
    fs::remove_all(temp.path / "sets");

    const CatalogBuild build = buildCatalog(findRoadSources(downloads.string(), ""));
    const std::vector<uint8_t> container = writeContainer(build.states);
    ASSERT_NO_FATAL_FAILURE(expectWholeContainer(build, container));
    for (const StateReport& r : build.reports) EXPECT_TRUE(r.fromTiger);

    const std::vector<RoadSection> colorado = readBack(container, 8);
    ASSERT_EQ(colorado.size(), 3u);
    EXPECT_EQ(colorado[0].name, u"Main St");
    EXPECT_EQ(colorado[1].pointCount, 3u);
    EXPECT_EQ(colorado[2].name, u"Pe\u00f1a Blvd");
    EXPECT_EQ(build.reports[5].nonAsciiNames, 1u);
    EXPECT_EQ(build.reports[5].emptyNames, 1u);
    const std::vector<GeoPoint> points = decodePoints(colorado[0]);
    EXPECT_DOUBLE_EQ(points[1].longitude, -99.19);
    EXPECT_DOUBLE_EQ(points[1].latitude, 40.0);

    const std::string summary = summaryText(build, container.size(), 1.5);
    EXPECT_NE(summary.find(SOURCE_RULE), std::string::npos);
    EXPECT_NE(summary.find("Name outside ASCII: CO \"Peña Blvd\""), std::string::npos);
    EXPECT_NE(summary.find("Sources: 51 states from TIGER/Line, 0 from the route set"),
              std::string::npos);
}

TEST(CatalogBuild, TakesAStateWithATigerFolderFromItsFileAloneAndTheRestFromTheRoutes) {
    fixture::TempFolder temp;
    const fs::path roads = temp.path / "roads";
    ASSERT_NO_FATAL_FAILURE(
        fixture::writeShapefile(roads / "tiger/08", "tl_2019_08_prisecroads",
                                {{"Peña Blvd", {{{-104.7, 39.8}, {-104.67, 39.84}}}},
                                 {"Colfax Ave", {{{-105.0, 39.74}, {-104.9, 39.74}}}}}));
    // Alabama gets pieces to chain and sort; Colorado's own route record is not used.
    const std::string alabama =
        routeLine("ALUS84", "US Hwy 84",
                  {polyline({{-8600000, 3100000}, {-8590000, 3100000}}),
                   polyline({{-8580000, 3100000}, {-8590000, 3100000}}),  // meets the first
                   polyline({{-8700000, 3000000}, {-8690000, 3000000}}),
                   polyline({{-8600000, 3100000}, {-8590000, 3100000}}),  // duplicate
                   polyline({{-8650000, 3050000}})}) +                    // one point
        routeLine("ALI65", "I- 65", {polyline({{-8680000, 3300000}, {-8680000, 3310000}})});
    fixture::writeText(roads / "highway-routes/highway-roads.txt", alabama + routesForEveryState());

    const CatalogBuild build = buildCatalog(findRoadSources(roads.string(), ""));
    const std::vector<uint8_t> container = writeContainer(build.states);
    ASSERT_NO_FATAL_FAILURE(expectWholeContainer(build, container));
    EXPECT_EQ(build.unusedHighwayRecords, 1u);

    const std::vector<RoadSection> colorado = readBack(container, 8);
    ASSERT_EQ(colorado.size(), 2u);
    EXPECT_EQ(colorado[0].name, u"Pe\u00f1a Blvd") << "file order";
    EXPECT_EQ(colorado[1].name, u"Colfax Ave");
    EXPECT_TRUE(build.reports[5].fromTiger);

    const std::vector<RoadSection> alabamaSections = readBack(container, 1);
    const std::vector<std::u16string> names = {u"I- 65", u"State Rte 1", u"US Hwy 84",
                                               u"US Hwy 84"};
    ASSERT_EQ(alabamaSections.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(alabamaSections[i].name, names[i]) << "by name, then by first point: " << i;
    // The western US Hwy 84 piece comes first; the other two were chained into three points.
    EXPECT_EQ(alabamaSections[2].pointCount, 2u);
    EXPECT_DOUBLE_EQ(decodePoints(alabamaSections[2])[0].longitude, -87.0);
    ASSERT_EQ(alabamaSections[3].pointCount, 3u);
    const std::vector<GeoPoint> chained = decodePoints(alabamaSections[3]);
    EXPECT_DOUBLE_EQ(chained[0].longitude, -86.0);
    EXPECT_DOUBLE_EQ(chained[2].longitude, -85.8);
    const StateReport& al = build.reports[0];
    EXPECT_FALSE(al.fromTiger);
    EXPECT_EQ(al.duplicatePieces, 1u);
    EXPECT_EQ(al.skippedPieces, 1u);
    EXPECT_EQ(al.records, 3u);
    EXPECT_EQ(al.pieces, 7u);
}

// The builder takes any name the sources give. A report of sections whose names look like
// formulas or hold double quotes pastes them into a spreadsheet as the text they are.
TEST(CatalogBuild, NamesThatLookLikeFormulasReachTheReportAsText) {
    fixture::TempFolder temp;
    const fs::path roads = temp.path / "roads";
    struct Case {
        const char* name;
        const char16_t* cell;  // the report's section cell, the section number after the name
    };
    const Case cases[] = {
        {"=HYPERLINK(\"http://example.com\",\"Rd\")",
         u"\"'=HYPERLINK(\"\"http://example.com\"\",\"\"Rd\"\")  #"},
        {"+1 Loop", u"'+1 Loop  #"},
        {"-2 Spur", u"'-2 Spur  #"},
        {"@Home Ave", u"'@Home Ave  #"},
        {"Old \"Post\" Rd", u"\"Old \"\"Post\"\" Rd  #"},
        {"Main St", u"Main St  #"},
    };
    std::string routes;
    int64_t x = -8600000;
    for (const Case& c : cases) {
        routes += routeLine("ALX", c.name, {polyline({{x, 3100000}, {x + 1000, 3100000}})});
        x += 10000;
    }
    fixture::writeText(roads / "highway-routes/highway-roads.txt", routes + routesForEveryState());
    const CatalogBuild build = buildCatalog(findRoadSources(roads.string(), ""));
    const std::vector<uint8_t> container = writeContainer(build.states);
    const std::vector<RoadSection> alabama = readBack(container, 1);
    ASSERT_EQ(alabama.size(), std::size(cases) + 1);  // and State Rte 1

    MileageSheet rows;
    for (const RoadSection& section : alabama)
        rows.push_back({section, 0, routeLengthMiles(decodePoints(section))});
    const WideString report =
        mileageReportText(rows, StateTable, reportWords(UiLanguage::English),
                          [](double miles) { return WideString(miles > 0 ? u"some" : u"none"); });
    for (const Case& c : cases) {
        const auto found = std::find_if(alabama.begin(), alabama.end(), [&](const RoadSection& s) {
            return s.name == utf8ToWide(c.name, std::strlen(c.name));
        });
        ASSERT_NE(found, alabama.end()) << c.name;
        WideString cell = c.cell + decimalText(static_cast<uint32_t>(found->sectionNumber));
        if (cell.front() == u'"')
            cell += u'"';
        EXPECT_NE(report.find(u"\r\nAL\t" + cell + u"\tsome\r\n"), WideString::npos) << c.name;
    }
}

TEST(CatalogBuild, RefusesToLeaveAStateOut) {
    fixture::TempFolder temp;
    std::string withoutWyoming = routesForEveryState();
    withoutWyoming.resize(withoutWyoming.rfind("WYSR1"));
    std::string wyomingEmpty = withoutWyoming + routeLine("WYSR1", "State Rte 1", {});
    struct Case {
        const char* what;
        std::string routes;
        const char* tigerFile;
        std::string message;
    };
    const Case cases[] = {
        {"no route set and too few Census files", "", "tiger/56/tl_2019_56_prisecroads.zip",
         "no road source for 50 states"},
        {"a state without records", withoutWyoming, nullptr,
         "highway-roads.txt: no sections for WY (FIPS 56)"},
        {"a state whose records have no pieces", wyomingEmpty, nullptr,
         "highway-roads.txt: no sections for WY (FIPS 56)"},
        {"a Census zip that is not one", routesForEveryState(),
         "tiger/56/tl_2019_56_prisecroads.zip", "tl_2019_56_prisecroads.zip: cannot be read"},
    };
    for (const Case& c : cases) {
        const fs::path roads = temp.path / c.what;
        if (!c.routes.empty())
            fixture::writeText(roads / "highway-routes/highway-roads.txt", c.routes);
        if (c.tigerFile)
            fixture::writeText(roads / c.tigerFile, "not a zip");
        fs::create_directories(roads);
        try {
            buildCatalog(findRoadSources(roads.string(), ""));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

}  // namespace

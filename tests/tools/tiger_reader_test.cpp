#include <gtest/gtest.h>

#include "tests/tools/shapefile_fixture.h"
#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/tiger_reader.h"

namespace {

using fixture::Feature;
namespace fs = std::filesystem;

const std::string STEM = "tl_2025_08_prisecroads";

std::vector<MicroPoint> micro(std::initializer_list<std::pair<int64_t, int64_t>> points) {
    std::vector<MicroPoint> out;
    for (const auto& [longitude, latitude] : points) out.push_back({longitude, latitude});
    return out;
}

void expectPoints(const std::vector<MicroPoint>& actual, const std::vector<MicroPoint>& expected,
                  const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].longitude, expected[i].longitude) << what << " point " << i;
        EXPECT_EQ(actual[i].latitude, expected[i].latitude) << what << " point " << i;
    }
}

TEST(TigerReader, OneSectionPerFeatureInFileOrderWithNamesAndRoundedPoints) {
    fixture::TempFolder temp;
    const std::vector<Feature> features = {
        {"Peña Blvd", {{{-104.6734124, 39.8412}, {-104.6734126, 39.8413}}}},
        {"I- 70", {{{-105.0000005, 39.7}, {-105.0000005, 39.7}, {-104.9, 39.7}}}},
        {"", {{{-104.5, 39.5}, {-104.4, 39.6}}}},
        {"Main St", {{{-104.1, 39.1}, {-104.1000002, 39.1000004}}}},  // one point after rounding
        {"US Hwy 6", {}},                                             // no geometry
    };
    ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(temp.path, STEM, features));
    const TigerRead read = readTigerFile({(temp.path / (STEM + ".shp")).string(), "test.shp"});

    EXPECT_EQ(read.features, 5u);
    EXPECT_EQ(read.skippedPieces, 2u);
    EXPECT_EQ(read.encoding, "UTF-8");
    ASSERT_EQ(read.sections.size(), 3u);
    EXPECT_EQ(read.sections[0].nameUtf8,
              "Pe\xc3\xb1"
              "a Blvd");
    EXPECT_EQ(read.sections[1].nameUtf8, "I- 70");
    EXPECT_EQ(read.sections[2].nameUtf8, "");
    expectPoints(read.sections[0].points, micro({{-104673412, 39841200}, {-104673413, 39841300}}),
                 "rounded to microdegrees, halves away from zero");
    expectPoints(read.sections[1].points, micro({{-105000001, 39700000}, {-104900000, 39700000}}),
                 "repeated point dropped");
}

TEST(TigerReader, ReadsNamesInTheEncodingTheCpgStates) {
    fixture::TempFolder temp;
    ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(
        temp.path, STEM, {{"Peña Blvd", {{{-104.6, 39.8}, {-104.5, 39.8}}}}}, "ISO-8859-1"));
    std::ifstream dbf(temp.path / (STEM + ".dbf"), std::ios::binary);
    const std::string dbfBytes((std::istreambuf_iterator<char>(dbf)), {});
    ASSERT_NE(dbfBytes.find("Pe\xf1"
                            "a Blvd"),
              std::string::npos)
        << "stored as Latin-1";

    const TigerRead read = readTigerFile({(temp.path / (STEM + ".shp")).string(), "test.shp"});
    ASSERT_EQ(read.sections.size(), 1u);
    EXPECT_EQ(read.sections[0].nameUtf8,
              "Pe\xc3\xb1"
              "a Blvd");
}

TEST(TigerReader, ReadsTheShapefileInsideACensusZip) {
    fixture::TempFolder temp;
    ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(
        temp.path / "set", STEM, {{"Colfax Ave", {{{-105.0, 39.74}, {-104.9, 39.74}}}}}));
    const fs::path zip = temp.path / (STEM + ".zip");
    ASSERT_NO_FATAL_FAILURE(fixture::zipShapefile(temp.path / "set", STEM, zip));
    fs::remove_all(temp.path / "set");
    const TigerRead read = readTigerFile({"/vsizip/" + zip.string() + "/" + STEM + ".shp", "z"});
    ASSERT_EQ(read.sections.size(), 1u);
    EXPECT_EQ(read.sections[0].nameUtf8, "Colfax Ave");
}

TEST(TigerReader, JoinsMultiPartFeaturesOnlyWhenThePartsMeet) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::pair<double, double>>> parts;
        std::vector<std::vector<MicroPoint>> sections;
    };
    const Case cases[] = {
        {"parts in order",
         {{{-100, 40}, {-99, 40}}, {{-99, 40}, {-98, 40}}},
         {micro({{-100000000, 40000000}, {-99000000, 40000000}, {-98000000, 40000000}})}},
        {"second part reversed",
         {{{-100, 40}, {-99, 40}}, {{-98, 40}, {-99, 40}}},
         {micro({{-100000000, 40000000}, {-99000000, 40000000}, {-98000000, 40000000}})}},
        {"first part reversed",
         {{{-99, 40}, {-100, 40}}, {{-99, 40}, {-98, 40}}},
         {micro({{-100000000, 40000000}, {-99000000, 40000000}, {-98000000, 40000000}})}},
        {"parts apart: one section each",
         {{{-100, 40}, {-99, 40}}, {{-98, 40}, {-97, 40}}},
         {micro({{-100000000, 40000000}, {-99000000, 40000000}}),
          micro({{-98000000, 40000000}, {-97000000, 40000000}})}},
    };
    for (const Case& c : cases) {
        fixture::TempFolder temp;
        ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(temp.path, STEM,
                                                        {{"First", {{{-90, 30}, {-89, 30}}}},
                                                         {"W Hwy 92", c.parts},
                                                         {"Last", {{{-88, 30}, {-87, 30}}}}}));
        const TigerRead read = readTigerFile({(temp.path / (STEM + ".shp")).string(), "t"});
        ASSERT_EQ(read.sections.size(), c.sections.size() + 2) << c.what;
        EXPECT_EQ(read.sections.front().nameUtf8, "First") << c.what;
        EXPECT_EQ(read.sections.back().nameUtf8, "Last") << c.what;
        EXPECT_EQ(read.splitFeatures, c.sections.size() > 1 ? 1u : 0u) << c.what;
        for (size_t i = 0; i < c.sections.size(); ++i) {
            EXPECT_EQ(read.sections[1 + i].nameUtf8, "W Hwy 92") << c.what;
            expectPoints(read.sections[1 + i].points, c.sections[i], c.what);
        }
    }
}

TEST(TigerReader, RefusesBadInputNamingTheFileAndTheFeature) {
    struct Case {
        const char* what;
        std::vector<Feature> features;
        const char* message;
    };
    const Case cases[] = {
        {"longitude east of 180",
         {{"Ok", {{{-100, 40}, {-99, 40}}}}, {"Bad", {{{-100, 40}, {180.5, 40}}}, "1104"}},
         "roads.shp: feature 2 (LINEARID 1104): longitude outside -180..180 in point (180.5, 40)"},
        {"latitude south of -90",
         {{"Bad", {{{-100, -90.25}, {-99, 40}}}, "77"}},
         "roads.shp: feature 1 (LINEARID 77): latitude outside -90..90 in point (-100, -90.25)"},
    };
    for (const Case& c : cases) {
        fixture::TempFolder temp;
        ASSERT_NO_FATAL_FAILURE(fixture::writeShapefile(temp.path, STEM, c.features));
        try {
            readTigerFile({(temp.path / (STEM + ".shp")).string(), "roads.shp"});
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BuildError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.what;
        }
    }
}

TEST(TigerReader, RefusesAFileItCannotRead) {
    fixture::TempFolder temp;
    fixture::writeText(temp.path / (STEM + ".shp"), "this is not a shapefile");
    const std::string missingZip = "/vsizip/" + (temp.path / "gone.zip").string() + "/x.shp";
    for (const std::string& path : {(temp.path / (STEM + ".shp")).string(), missingZip}) {
        try {
            readTigerFile({path, "the-file"});
            ADD_FAILURE() << path << ": accepted";
        } catch (const BuildError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("the-file: cannot be read", 0), 0u) << e.what();
        }
    }
}

}  // namespace

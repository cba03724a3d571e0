#include <gtest/gtest.h>

#include "tests/tools/shapefile_fixture.h"
#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/road_sources.h"

namespace {

namespace fs = std::filesystem;

TEST(RoadSources, RecognisesCensusFileNames) {
    struct Case {
        const char* name;
        bool recognised;
        int fips;
        bool zipped;
    };
    const Case cases[] = {
        {"tl_2019_08_prisecroads.zip", true, 8, true},
        {"tl_2025_56_prisecroads.shp", true, 56, false},
        {"TL_2023_49_PRISECROADS.ZIP", true, 49, true},
        {"tl_2025_02_prisecroads.shp.iso.xml", false, 0, false},
        {"tl_2025_02_prisecroads.dbf", false, 0, false},
        {"tl_2025_2_prisecroads.zip", false, 0, false},
        {"tl_25_02_prisecroads.zip", false, 0, false},
        {"tl_2025_02_roads.zip", false, 0, false},
        {"SOURCES.md", false, 0, false},
    };
    for (const Case& c : cases) {
        const std::optional<TigerName> name = parseTigerName(c.name);
        ASSERT_EQ(name.has_value(), c.recognised) << c.name;
        if (!name)
            continue;
        EXPECT_EQ(name->fipsCode, c.fips) << c.name;
        EXPECT_EQ(name->zipped, c.zipped) << c.name;
        EXPECT_EQ(name->stem, std::string(c.name).substr(0, 22)) << c.name;
    }
}

TEST(RoadSources, FindsFilesInStateFoldersAndLaidFlat) {
    fixture::TempFolder temp;
    const fs::path roads = temp.path / "roads";
    fixture::writeText(roads / "highway-routes/highway-roads.txt", "");
    fixture::writeText(roads / "tiger/08/tl_2019_08_prisecroads.zip", "");
    fixture::writeText(roads / "tiger/02/tl_2025_02_prisecroads.shp", "");
    fixture::writeText(roads / "tiger/02/tl_2025_02_prisecroads.dbf", "");
    fixture::writeText(roads / "tiger/tl_2024_15_prisecroads.zip", "");
    fixture::writeText(roads / "tl_2024_01_prisecroads.zip", "");
    fixture::writeText(roads / "SOURCES.md", "");

    const RoadSources sources = findRoadSources(roads.string(), "");
    EXPECT_EQ(sources.highwayFile, (roads / "highway-routes/highway-roads.txt").string());
    ASSERT_EQ(sources.tiger.size(), 4u);
    const std::string absolute = fs::absolute(roads).string();
    EXPECT_EQ(
        sources.tiger.at(8).path,
        "/vsizip/" + absolute + "/tiger/08/tl_2019_08_prisecroads.zip/tl_2019_08_prisecroads.shp");
    EXPECT_EQ(sources.tiger.at(8).shownAs,
              (roads / "tiger/08/tl_2019_08_prisecroads.zip").string());
    EXPECT_EQ(sources.tiger.at(2).path, absolute + "/tiger/02/tl_2025_02_prisecroads.shp");
    EXPECT_EQ(sources.tiger.count(15), 1u);
    EXPECT_EQ(sources.tiger.count(1), 1u);

    // Another folder of downloads takes the place of roads/tiger.
    fixture::writeText(temp.path / "downloads/tl_2024_06_prisecroads.zip", "");
    const RoadSources other = findRoadSources(roads.string(), (temp.path / "downloads").string());
    EXPECT_EQ(other.tiger.count(6), 1u);
    EXPECT_EQ(other.tiger.count(8), 0u);
    EXPECT_EQ(other.tiger.count(1), 1u);
}

TEST(RoadSources, RefusesLayoutsItCannotTrust) {
    struct Case {
        const char* what;
        std::vector<const char*> files;
        std::string message;  // after the roads folder's path
    };
    const Case cases[] = {
        {"unknown FIPS in a file name",
         {"tiger/tl_2024_72_prisecroads.zip"},
         "/tiger/tl_2024_72_prisecroads.zip: unknown state: FIPS code 72 is none of the 51 states"},
        {"unknown FIPS folder",
         {"tiger/03/readme.txt"},
         "/tiger/03: unknown state: FIPS code 3 is none of the 51 states"},
        {"state folder without its file",
         {"tiger/19/notes.txt"},
         "/tiger/19: no tl_YYYY_19_prisecroads.zip or .shp in the folder"},
        {"another state's file in a state folder",
         {"tiger/19/tl_2015_20_prisecroads.zip"},
         "/tiger/19/tl_2015_20_prisecroads.zip: the file of FIPS 20 in the folder of FIPS 19"},
        {"two files for one state",
         {"tiger/tl_2019_08_prisecroads.zip", "tiger/08/tl_2025_08_prisecroads.shp"},
         "/tiger/08/tl_2025_08_prisecroads.shp: a second TIGER/Line file for FIPS 8 beside "},
    };
    for (const Case& c : cases) {
        fixture::TempFolder temp;
        for (const char* f : c.files) fixture::writeText(temp.path / f, "");
        try {
            findRoadSources(temp.path.string(), "");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const BuildError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(temp.path.string() + c.message, 0), 0u)
                << c.what << ": " << e.what();
        }
    }
    try {
        findRoadSources("/no/such/roads", "");
        ADD_FAILURE() << "missing folder accepted";
    } catch (const BuildError& e) {
        EXPECT_EQ(std::string(e.what()), "/no/such/roads: no such folder");
    }
}

}  // namespace

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/outline_resource.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "drive/state_lines.h"
#include "platform/platform.h"
#include "platform/win32/resource_container.h"
#include "platform/win32/scope_objects.h"
#include "resources/resource_ids.h"
#include "tests/support/test_env.h"

namespace {

constexpr WORD ENGLISH_US = 1033;

// Generous boxes around the parts of the country, in degrees.
struct Box {
    double west, east, south, north;
    bool holds(const GeoPoint& p) const {
        return p.longitude >= west && p.longitude <= east && p.latitude >= south &&
               p.latitude <= north;
    }
};
constexpr Box CONTIGUOUS = {-125.5, -66.5, 24.0, 49.5};
constexpr Box HAWAII = {-161.0, -154.0, 18.5, 22.5};
// Alaska reaches across 180 degrees with the western Aleutians (east longitudes up to about
// 173); the built data stops at -151.8 west, but the box allows both sides.
constexpr Box ALASKA_WEST_OF_180 = {-180.0, -129.5, 51.0, 71.5};
constexpr Box ALASKA_EAST_OF_180 = {172.0, 180.0, 51.0, 53.5};

bool insideItsState(int32_t fipsCode, const GeoPoint& p) {
    if (fipsCode == 2)
        return ALASKA_WEST_OF_180.holds(p) || ALASKA_EAST_OF_180.holds(p);
    if (fipsCode == 15)
        return HAWAII.holds(p);
    return CONTIGUOUS.holds(p);
}

struct ExecutableResources : ::testing::Test {
    LoadedModule program;
    HMODULE module = nullptr;
    void SetUp() override {
        const std::string path = testEnv("WAYLEDGER_EXE");
        ASSERT_FALSE(path.empty()) << "WAYLEDGER_EXE names the built Wayledger.exe";
        const std::wstring widePath(path.begin(), path.end());  // a Z:\ path, ASCII here
        program.module = LoadLibraryExW(widePath.c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        module = program.module;
        ASSERT_NE(module, nullptr) << path << ": error " << GetLastError();
    }
};

BOOL CALLBACK collectLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
    return TRUE;
}

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<ULONG_PTR>*>(list)->push_back(
        IS_INTRESOURCE(name) ? reinterpret_cast<ULONG_PTR>(name) : ~ULONG_PTR{0});
    return TRUE;
}

TEST_F(ExecutableResources, CatalogOutlinesAndStateLinesAreTheOnlyRcdataInEnglishUnitedStates) {
    std::vector<ULONG_PTR> names;
    EnumResourceNamesW(module, MAKEINTRESOURCEW(10), collectName,
                       reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names, (std::vector<ULONG_PTR>{CATALOG_RESOURCE_ID, OUTLINE_RESOURCE_ID,
                                             STATE_LINES_RESOURCE_ID}));
    for (int id : {CATALOG_RESOURCE_ID, OUTLINE_RESOURCE_ID, STATE_LINES_RESOURCE_ID}) {
        std::vector<WORD> languages;
        EnumResourceLanguagesW(module, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(id), collectLanguage,
                               reinterpret_cast<LONG_PTR>(&languages));
        EXPECT_EQ(languages, std::vector<WORD>{ENGLISH_US}) << id;
        EXPECT_NE(FindResourceExW(module, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(id), ENGLISH_US),
                  nullptr)
            << id;
    }
}

TEST_F(ExecutableResources, TheOutlinesOfEveryStateRead) {
    platform::setResourceModule(module);
    const std::span<const uint8_t> resource = platform::outlineResource();
    platform::setResourceModule(nullptr);
    ASSERT_TRUE(checkOutlineResource(resource).ok());
    size_t counties = 0;
    for (const StateInfo& state : StateTable) {
        StateOutlines outlines;
        const OutlineReadResult read = readStateOutlines(resource, state.fipsCode, outlines);
        ASSERT_TRUE(read.ok()) << state.fipsCode << ": fault " << static_cast<int>(read.fault)
                               << " at " << read.offset;
        counties += outlines.counties.size();
    }
    EXPECT_EQ(counties, 3142u);
}

// The state lines as the program finds them in its own resources: read whole, and a point
// of each of a few states found in it.
TEST_F(ExecutableResources, TheStateLinesReadAndPlacePoints) {
    platform::setResourceModule(module);
    const std::span<const uint8_t> resource = platform::stateLineResource();
    platform::setResourceModule(nullptr);
    StateLines lines;
    const StateLinesReadResult read = readStateLines(resource, lines);
    ASSERT_TRUE(read.ok()) << "fault " << static_cast<int>(read.fault) << " at " << read.offset;
    struct Place {
        int32_t longitude, latitude, fipsCode;
    };
    const Place places[] = {{-104'990'300, 39'739'200, 8},
                            {-157'858'000, 21'307'000, 15},
                            {173'200'000, 52'900'000, 2},
                            {-77'036'500, 38'897'700, 11}};
    for (const Place& p : places) {
        const int state = stateAt(lines, p.longitude, p.latitude);
        ASSERT_GE(state, 0) << p.fipsCode;
        EXPECT_EQ(StateTable[state].fipsCode, p.fipsCode);
    }
}

TEST_F(ExecutableResources, EveryStateReadsAndEverySectionLiesInTheUnitedStates) {
    const std::span<const uint8_t> container = platform::resourceContainer(module);
    ASSERT_GE(container.size(), CONTAINER_HEADER_SIZE);
    size_t sections = 0;
    for (const StateInfo& state : StateTable) {
        std::vector<RoadSection> block;
        ASSERT_TRUE(readStateBlock(container, state.fipsCode,
                                   pick(UNNAMED_ROAD_TEXT, UiLanguage::English), block))
            << state.fipsCode;
        EXPECT_FALSE(block.empty()) << state.fipsCode;
        for (const RoadSection& section : block) {
            const std::vector<GeoPoint> points = decodePoints(section);
            ASSERT_EQ(points.size(), section.pointCount);
            size_t outside = 0;
            for (const GeoPoint& p : points) outside += !insideItsState(state.fipsCode, p);
            EXPECT_EQ(outside, 0u)
                << "FIPS " << state.fipsCode << " section " << section.sectionNumber
                << " first point " << points[0].longitude << ", " << points[0].latitude;
        }
        sections += block.size();
    }
    EXPECT_GT(sections, 51u);
}

}  // namespace

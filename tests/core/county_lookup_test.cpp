/*
 * Checks how a point, and then a whole course, is matched to counties, first on a small made-up
 * state and then on the built outlines and catalog. Outlines and a plane make a county index;
 * countyAt asks it about one point and countiesAlong about a list of them, and both answer with
 * positions in the outlines' county list, not with codes. The tests on real data share one lazily
 * filled cache of states and skip when the data is absent. The last ones turn counties into the
 * text shown to the user.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "catalog/county_lookup.h"
#include "catalog/outline_resource.h"
#include "catalog/state_table.h"
#include "sheet/county_text.h"
#include "paint/map_lines.h"
#include "platform/platform.h"
#include "tests/support/test_catalog.h"
#include "tests/support/catalog_file.h"
#include "tests/support/wide_print.h"

namespace {

// Outline coordinates are whole microdegrees, so fractions of a degree below are written as
// integer divisions such as D / 4 = 250000, which are exact.
constexpr int32_t D = 1'000'000;  // a degree in microdegrees

void addBox(StateOutlines& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // A ring is stored as the index of its first point and its point count, so it has to be
    // recorded before the points are added. The count is 5 because the first corner is repeated to
    // close the box.
    s.rings.push_back({static_cast<uint32_t>(s.points.size()), 5});
    s.points.insert(s.points.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

void addCounty(StateOutlines& s, int32_t fips, const char16_t* name, uint32_t rings) {
    // Claims the `rings` rings added last, so it has to be called right after the addBox calls of
    // that county. With seven rings stored and a count of 2, the county gets rings 5 and 6.
    s.counties.push_back({fips, name, static_cast<uint32_t>(s.rings.size()) - rings, rings});
}

// Counties, in degrees: A [0,1]x[0,1] and B [1,2]x[0,1] side by side; C [0,2]x[1,2] around a
// hole that is county D [0.5,1.5]x[1.25,1.75]; E two islands [3,3.5]x[0,0.5] and
// [3,3.5]x[1,1.5]; F a county without a ring.
StateOutlines fixtureOutlines() {
    StateOutlines s;
    s.fipsCode = 8;
    addBox(s, 0, 0, 2 * D, 2 * D);  // the state's ring
    // The state's own ring comes first in the list and belongs to no county, so the counties'
    // rings start at index 1.
    s.stateRingCount = 1;
    addBox(s, 0, 0, D, D);
    addCounty(s, 8001, u"A", 1);
    addBox(s, D, 0, 2 * D, D);
    addCounty(s, 8003, u"B", 1);
    addBox(s, 0, D, 2 * D, 2 * D);
    // The hole is simply a second ring of C, and addBox runs round it in the same direction as the
    // outer one. The order of its points therefore does not tell a hole from an island.
    addBox(s, D / 2, D + D / 4, D + D / 2, D + 3 * D / 4);
    addCounty(s, 8005, u"C", 2);
    addBox(s, D / 2, D + D / 4, D + D / 2, D + 3 * D / 4);
    addCounty(s, 8007, u"D", 1);
    addBox(s, 3 * D, 0, 3 * D + D / 2, D / 2);
    addBox(s, 3 * D, D, 3 * D + D / 2, D + D / 2);
    addCounty(s, 8009, u"E", 2);
    // F takes up a position in the county list but has no ring, so no point may ever be matched to
    // it.
    addCounty(s, 8011, u"F", 0);
    return s;
}

// Positions in the fixture's county list, which is what the lookup returns. The fourth is DD
// because D is already the degree.
constexpr uint32_t A = 0, B = 1, C = 2, DD = 3, E = 4;

// The tests pair these points with a default StatePlane, where plane units are the stored
// microdegrees. The cast drops any fraction.
PlanePoint at(double x, double y) {
    return {static_cast<int32_t>(x * D), static_cast<int32_t>(y * D)};
}

TEST(CountyLookup, FindsTheCountyOfAPointInsideOnAnEdgeAndOutside) {
    const CountyIndex index = buildCountyIndex(fixtureOutlines(), {});
    struct Case {
        const char* what;
        PlanePoint p;
        // Where counties meet, more than one answer is listed, as this test does not settle which
        // of them owns the edge.
        std::vector<uint32_t> counties;  // any one of these
        bool inside;
    };
    // A point outside every county still gets the nearest one, with `inside` false. At (1.0, -0.3)
    // both A and B are 0.3 degrees away, and at (2.5, 0.25) B and E are both 0.5 away; 8001 and
    // 8003 are the lower codes.
    const Case cases[] = {
        {"inside A", at(0.5, 0.5), {A}, true},
        {"inside B near its corner", at(1.999, 0.001), {B}, true},
        {"in C around its hole", at(0.25, 1.5), {C}, true},
        {"in the hole, which is D", at(1.0, 1.5), {DD}, true},
        {"on D's edge inside C", at(0.5, 1.5), {C, DD}, true},
        {"on the second island of E", at(3.25, 1.25), {E}, true},
        {"on the edge between A and B", at(1.0, 0.5), {A, B}, true},
        {"on the edge between A and C", at(0.5, 1.0), {A, C}, true},
        {"on the corner of A, B and C", at(1.0, 1.0), {A, B, C}, true},
        {"on the state's west border", at(0.0, 0.5), {A}, true},
        {"on the state's east border", at(2.0, 0.5), {B}, false},
        {"east of B, outside all", at(2.2, 0.5), {B}, false},
        {"just above E's first island", at(3.25, 0.6), {E}, false},
        {"south-west, outside all", at(-0.3, -0.2), {A}, false},
        // At equal distances the lower code, whichever county the search meets first.
        {"south of A and B's shared corner", at(1.0, -0.3), {A}, false},
        {"halfway between B and E", at(2.5, 0.25), {B}, false},
    };
    for (const Case& c : cases) {
        // The hint may guide the search but must not lead to a wrong county. So each point is
        // tried with no hint, with counties that are mostly wrong for it, and with 99, which is
        // beyond the end of the list.
        for (uint32_t hint : {NO_COUNTY, A, C, E, 99u}) {
            const CountyHit hit = countyAt(index, c.p, hint);
            EXPECT_NE(std::find(c.counties.begin(), c.counties.end(), hit.county), c.counties.end())
                << c.what << " (hint " << hint << "): county " << hit.county;
            // The flag is compared only for cases that expect it to be set; for the others the
            // county alone is checked.
            if (c.inside) {
                EXPECT_TRUE(hit.inside) << c.what;
            }
        }
    }
}

// Counties tile their state: a point on a shared edge or vertex is inside exactly one.
TEST(CountyLookup, APointOnASharedEdgeBelongsToExactlyOneCounty) {
    const StateOutlines outlines = fixtureOutlines();
    for (PlanePoint p : {at(1.0, 0.5), at(0.5, 1.0), at(1.0, 1.0), at(1.5, 1.25), at(0.5, 1.25),
                         at(1.0, 0.0), at(1.2, 1.0)}) {
        // A total of 0 would mean a gap between neighbours and 2 an overlap. At (1, 1) three
        // counties meet, and still only one may hold the point.
        int holders = 0;
        // Each county alone in an index of its own: does it hold the point?
        for (size_t c = 0; c < outlines.counties.size(); ++c) {
            // The copy keeps all rings and points and cuts down only the county list, because the
            // county left in it refers to its rings by index.
            StateOutlines one = outlines;
            one.counties = {outlines.counties[c]};
            const CountyHit hit = countyAt(buildCountyIndex(one, {}), p);
            // Only the flag is counted: a lone county is also returned as the nearest one when the
            // point lies outside it.
            holders += hit.inside ? 1 : 0;
        }
        EXPECT_EQ(holders, 1) << p.x << "," << p.y;
    }
}

TEST(CountyLookup, ListsTheCountiesOfACourseInTheOrderItEntersThem) {
    const CountyIndex index = buildCountyIndex(fixtureOutlines(), {});
    // The course starts west of A and ends east of B, and it enters C and A a second time. Each
    // county is still listed once, at the place where the course first came to it.
    const std::vector<PlanePoint> course = {at(-0.1, 0.5), at(0.5, 0.5), at(1.5, 0.5),
                                            at(1.5, 0.6),  at(1.7, 1.1), at(1.2, 1.5),
                                            at(1.7, 1.1),  at(0.2, 0.2), at(2.5, 0.1)};
    EXPECT_EQ(countiesAlong(index, course), (std::vector<uint32_t>{A, B, C, DD}));
    EXPECT_TRUE(countiesAlong(index, {}).empty());
    // With no counties there is not even a nearest one, so the result is NO_COUNTY, and a course
    // yields an empty list.
    const CountyIndex none = buildCountyIndex(StateOutlines{}, {});
    EXPECT_EQ(countyAt(none, at(0.5, 0.5)).county, NO_COUNTY);
    EXPECT_TRUE(countiesAlong(none, course).empty());
}

TEST(CountyLookup, WorksInAStatePlaneOverThe180thMeridian) {
    // A county from 179 E to 179 W, stored as two rings cut at the meridian.
    StateOutlines s;
    s.fipsCode = 2;
    // The two rings touch on the ground but lie 360 degrees apart as stored. They become
    // neighbours only once the plane joins the two sides of the meridian.
    addBox(s, 179 * D, 51 * D, 180 * D, 52 * D);
    addBox(s, -180 * D, 51 * D, -179 * D, 52 * D);
    addCounty(s, 2016, u"Aleutians West", 2);
    addBox(s, -179 * D, 51 * D, -178 * D, 52 * D);
    addCounty(s, 2013, u"Aleutians East", 1);
    LongitudeRange range;
    // The plane is chosen from the longitudes of all the points, so this loop has to finish before
    // choosePlane is called.
    for (const OutlinePoint& p : s.points) includeLongitude(range, p.longitude);
    const StatePlane plane = choosePlane(range);
    const CountyIndex index = buildCountyIndex(s, plane);
    auto geo = [&](double lon, double lat) {
        return toPlane(plane, static_cast<int64_t>(lon * D), static_cast<int64_t>(lat * D));
    };
    // Both halves answer with position 0, as they are rings of one county. Positions follow the
    // order of adding and not the codes, so 2016 comes before 2013.
    EXPECT_EQ(countyAt(index, geo(179.5, 51.5)).county, 0u);
    EXPECT_EQ(countyAt(index, geo(-179.5, 51.5)).county, 0u);
    EXPECT_EQ(countyAt(index, geo(-178.5, 51.5)).county, 1u);
    // Just west of the county, across the meridian from most of the state.
    const CountyHit west = countyAt(index, geo(178.9, 51.5));
    EXPECT_EQ(west.county, 0u);
    EXPECT_FALSE(west.inside);
    // From 179.9 to -179.9 the course moves 0.2 degrees in the joined plane; in raw longitudes it
    // would run 359.8 degrees back around the globe.
    const std::vector<PlanePoint> course = {geo(178.5, 51.5), geo(179.9, 51.5), geo(-179.9, 51.5),
                                            geo(-178.2, 51.5)};
    EXPECT_EQ(countiesAlong(index, course), (std::vector<uint32_t>{0, 1}));
}

// The real outlines and the real catalog of one state, read once.
struct RealState {
    StateOutlines outlines;
    RoadCatalog catalog;
    // One line for each catalog section, at the same position. The points of line s run from
    // lineStart[s] up to, but not including, lineStart[s + 1].
    MapLines lines;
    CountyIndex index;
};

// `stateIndex` is a row of StateTable and not a FIPS code: row 5 is Colorado, whose code is 8.
const RealState& realState(int stateIndex) {
    // The vector gets its full length at once and is never resized, and each state has its own
    // allocation, so returned references stay valid while later states are loaded.
    static std::vector<std::unique_ptr<RealState>> states(STATE_COUNT);
    std::unique_ptr<RealState>& state = states[static_cast<size_t>(stateIndex)];
    if (!state) {
        state = std::make_unique<RealState>();
        readStateOutlines(builtOutlines(), StateTable[stateIndex].fipsCode, state->outlines);
        state->catalog = realStateCatalog(stateIndex);
        // The lines and the county index have to be built on this same plane, or the points of a
        // course could not be compared with the county rings.
        const StatePlane plane = statePlaneFor(state->outlines, state->catalog);
        state->lines = sectionLines(state->catalog, plane);
        state->index = buildCountyIndex(state->outlines, plane);
    }
    return *state;
}

// The counties the section of that name and number runs through, by name.
std::vector<std::u16string> countyNamesOf(int stateIndex, const std::u16string& sectionName,
                                          int32_t sectionNumber) {
    const RealState& state = realState(stateIndex);
    // Stays empty when no section has both the name and the number, so a section missing from the
    // catalog fails the comparison with the expected names.
    std::vector<std::u16string> names;
    for (size_t s = 0; s < state.catalog.size(); ++s) {
        if (state.catalog[s].name != sectionName || state.catalog[s].sectionNumber != sectionNumber)
            continue;
        const MapLines& lines = state.lines;
        const std::span<const PlanePoint> course(lines.points.data() + lines.lineStart[s],
                                                 lines.lineStart[s + 1] - lines.lineStart[s]);
        for (uint32_t c : countiesAlong(state.index, course))
            names.push_back(state.outlines.counties[c].name);
    }
    return names;
}

TEST(CountyLookup, NamesTheCountiesOfKnownSections) {
    // Comes before the first call of realState, which would otherwise try to build a state from
    // absent data.
    if (builtOutlines().empty() || realCatalog().empty())
        GTEST_SKIP() << "no outline resource or no catalog in this build";
    using Names = std::vector<std::u16string>;
    // Colorado: the road to the airport leaves Denver through Adams County and comes back.
    EXPECT_EQ(countyNamesOf(5, u"Peña Blvd", 1271), (Names{u"Denver", u"Adams"}));
    // Same road name as the case before, so it is the section number that tells the two courses
    // apart.
    EXPECT_EQ(countyNamesOf(5, u"Peña Blvd", 1903), (Names{u"Denver"}));
    // I-70 over Vail Pass and through the Eisenhower Tunnel.
    EXPECT_EQ(countyNamesOf(5, u"I- 70", 2357), (Names{u"Eagle", u"Summit", u"Clear Creek"}));
    // Glenwood Canyon into the Grand Valley.
    EXPECT_EQ(countyNamesOf(5, u"I- 70", 2516), (Names{u"Garfield", u"Mesa"}));
    // Alaska: the haul road, north to south.
    EXPECT_EQ(countyNamesOf(1, u"Dalton Hwy", 165), (Names{u"North Slope", u"Yukon-Koyukuk"}));
}

// The "Through ..." line of a section, from its counties' codes.
std::u16string throughTextOf(int stateIndex, const std::u16string& sectionName,
                             int32_t sectionNumber, UiLanguage language) {
    const RealState& state = realState(stateIndex);
    for (size_t s = 0; s < state.catalog.size(); ++s) {
        if (state.catalog[s].name != sectionName || state.catalog[s].sectionNumber != sectionNumber)
            continue;
        const MapLines& lines = state.lines;
        const std::span<const PlanePoint> course(lines.points.data() + lines.lineStart[s],
                                                 lines.lineStart[s + 1] - lines.lineStart[s]);
        // These are positions in this state's county list, so the text has to be made from the
        // same outlines.
        const std::vector<uint32_t> along = countiesAlong(state.index, course);
        return throughCountiesText(language, state.outlines.counties, along);
    }
    return u"no such section";
}

TEST(CountyLookup, NamesEachCountyEquivalentAsWhatItIs) {
    if (builtOutlines().empty() || realCatalog().empty())
        GTEST_SKIP() << "no outline resource or no catalog in this build";
    // Rows of StateTable, as realState expects, not FIPS codes: Maryland is row 20 with code 24.
    constexpr int ALASKA = 1, MARYLAND = 20, VIRGINIA = 46;
    constexpr UiLanguage EN = UiLanguage::English, FR = UiLanguage::French;
    struct Case {
        int state;
        const char16_t* section;
        int32_t number;
        UiLanguage language;
        const char16_t* expected;
    };
    // The kind of county shapes the wording. Baltimore County and the City of Baltimore share a
    // name and are told apart by kind, an Alaskan borough and a census area are each named as
    // such, and two plain counties share one plural word.
    const Case cases[] = {
        {MARYLAND, u"I- 83", 32, EN, u"Through Baltimore County and the City of Baltimore"},
        {VIRGINIA, u"I- 195", 5, EN, u"Through the City of Richmond"},
        {ALASKA, u"Dalton Hwy", 165, EN,
         u"Through North Slope Borough and Yukon-Koyukuk Census Area"},
        {ALASKA, u"Dalton Hwy", 165, FR,
         u"Traverse le borough de North Slope et la région de recensement de Yukon-Koyukuk"},
        {5, u"Peña Blvd", 1271, EN, u"Through Denver and Adams counties"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(throughTextOf(c.state, c.section, c.number, c.language)), utf8(c.expected))
            << utf8(c.section) << " #" << c.number;
}

// No two county equivalents of a state read alike, in any language: the six names a county
// shares with a city are told apart by their codes.
TEST(CountyLookup, NoTwoCountiesOfAStateShareALabel) {
    if (builtOutlines().empty())
        GTEST_SKIP() << "no outline resource in this build";
    // Counts the repeated names over all states, to prove that the label check below had real
    // clashes to resolve.
    size_t shared = 0;
    for (const StateInfo& info : StateTable) {
        StateOutlines outlines;
        ASSERT_TRUE(readStateOutlines(builtOutlines(), info.fipsCode, outlines).ok());
        std::vector<std::u16string> names;
        for (const CountyOutline& county : outlines.counties) names.push_back(county.name);
        std::sort(names.begin(), names.end());
        // std::unique removes only adjacent repeats, hence the sort before it. What it leaves over
        // is the number of surplus names: for A, A, B it is 1.
        shared += static_cast<size_t>(names.end() - std::unique(names.begin(), names.end()));
        for (size_t language = 0; language < LANGUAGE_COUNT; ++language) {
            std::vector<std::u16string> labels;
            for (const CountyOutline& county : outlines.counties)
                labels.push_back(countyLabel(static_cast<UiLanguage>(language), county));
            // Sorting puts equal labels side by side, so adjacent_find reaching the end means that
            // no two are the same.
            std::sort(labels.begin(), labels.end());
            EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end())
                << info.fipsCode << " " << language;
        }
    }
    // Baltimore, St. Louis, and Richmond, Fairfax, Roanoke and Franklin in Virginia.
    EXPECT_EQ(shared, 6u);
}

}  // namespace

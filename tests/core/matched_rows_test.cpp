// A matched drive's sheet rows: stretches are the rows the map makes for the same part of the
// section, recorded parts rows of their state; and the status line's figures in each language.
#include "matching/matched_rows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catalog/point_decoder.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/made_track.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/wide_print.h"

namespace {

// An index into StateTable, not a FIPS code; the code is looked up through the table where a call
// needs it.
constexpr int COLORADO = 5;

// An interstate east for six miles, off it north for a mile and back again, then on.
struct LeavingDrive {
    std::vector<uint8_t> container;
    std::vector<GeoPoint> road;
    MadeTrack track;
};

// Built once on first use and shared by the tests as const, so no test can change the drive under
// another.
const LeavingDrive& leavingDrive() {
    static const LeavingDrive drive = [] {
        LeavingDrive made;
        made.road = straightRoute({-105.5, 39.0}, 90, 6, 0.05);
        SectionSource section{"I- 99", {}};
        for (const GeoPoint p : made.road)
            section.points.push_back(
                {std::llround(p.longitude * 1e6), std::llround(p.latitude * 1e6)});
        made.container = containerWithSections(COLORADO, {section});
        // Forty steps of 0.05 miles lead to the 41st point, so the drive leaves the road two miles
        // along it.
        std::vector<GeoPoint> route(made.road.begin(), made.road.begin() + 41);
        for (const double bearing : {0.0, 180.0}) {
            const std::vector<GeoPoint> leg = straightRoute(route.back(), bearing, 1, 0.05);
            // Each leg begins at the route's last point, which is skipped so that it is not stored
            // twice. Going north and then south brings the drive back to where it left, and the
            // rest of the road follows on from there.
            route.insert(route.end(), leg.begin() + 1, leg.end());
        }
        route.insert(route.end(), made.road.begin() + 41, made.road.end());
        MadeTrackPlan plan;
        plan.route = route;
        // Scatters the made track about the route, so the matcher has to find the road from points
        // that do not lie exactly on it.
        plan.noiseMetres = 5;
        made.track = makeTrack(plan);
        return made;
    }();
    return drive;
}

TEST(MatchedSheetRows, StretchesAreTheMapsRowsAndRecordedPartsTheirOwn) {
    const LeavingDrive& drive = leavingDrive();
    const RoadNetworks networks(keptContainer(drive.container));
    const DriveMatch match = matchDrive(networks, nullptr, drive.track.points);
    RoadCatalog catalog;
    // Read from the same container as the networks, so the section the matcher found is
    // catalog[0], and the map's own row can be made from it below.
    ASSERT_TRUE(readStateBlock(keptContainer(drive.container), StateTable[COLORADO].fipsCode,
                               u"Unnamed road", catalog));
    // The callback ignores the state it is asked for, as the drive stays in one. Its return type
    // is written out because a lambda would otherwise return a copy of the catalog.
    const MileageSheet rows = matchedSheetRows(
        match, networks, [&](int) -> const RoadCatalog& { return catalog; },
        u"Recorded: test drive");
    // The road up to the turn-off, the mile out and back as one recorded part, and the road after
    // it. Rows keep the order of the match's pieces, so the same index serves both.
    ASSERT_EQ(rows.size(), 3u);
    double sum = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const SheetEntry& row = rows[i];
        EXPECT_EQ(row.stateIndex, COLORADO);
        sum += row.miles;
        if (i == 1) {
            ASSERT_TRUE(row.recorded);
            EXPECT_FALSE(row.stretch);
            EXPECT_EQ(row.recorded->title, u"Recorded: test drive");
            // Compared exactly: the miles are carried over from the piece, not measured again.
            EXPECT_EQ(row.miles, match.pieces[1].recorded.miles);
            continue;
        }
        ASSERT_TRUE(row.stretch);
        EXPECT_FALSE(row.recorded);
        EXPECT_EQ(row.section.name, u"I- 99");
        // The very row the map's stretch of the same points makes, to the bit.
        const SheetEntry mapRow = stretchEntry(
            catalog[0], COLORADO, measureSection(decodePoints(catalog[0])), *row.stretch);
        EXPECT_EQ(row.miles, mapRow.miles);
        EXPECT_EQ(row.stretch->startMile, mapRow.stretch->startMile);
        EXPECT_EQ(row.stretch->endMile, mapRow.stretch->endMile);
        EXPECT_EQ(row.miles, match.pieces[i].stretch.miles);
    }
    // The rows together account for the whole drive, with nothing lost or counted twice where road
    // and recorded part meet.
    EXPECT_DOUBLE_EQ(sum, match.totalMiles);
}

// Writes the rows, reads them back against the same container and writes them again. Stretches
// must return with the same end points and the very same miles.
TEST(MatchedSheetRows, SavedAndOpenedGiveTheSameRowsAndBytes) {
    const LeavingDrive& drive = leavingDrive();
    const std::vector<uint8_t>& container = keptContainer(drive.container);
    const RoadNetworks networks(container);
    RoadCatalog catalog;
    ASSERT_TRUE(readStateBlock(container, StateTable[COLORADO].fipsCode, u"Unnamed road", catalog));
    const MileageSheet rows = matchedSheetRows(
        matchDrive(networks, nullptr, drive.track.points), networks,
        [&](int) -> const RoadCatalog& { return catalog; }, u"Recorded: test drive");
    ASSERT_EQ(rows.size(), 3u);
    const std::string document = writtenGpx(rows);
    const SavedSheetResult read =
        readSavedBytes(document, container, longestSavedLine(container, TextId::UnnamedRoad));
    // A failed read stops the test here, before rows are indexed that may not exist.
    ASSERT_EQ(read.problem, SavedSheetProblem::None) << read.track;
    ASSERT_EQ(read.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.rows[i].stateIndex, rows[i].stateIndex);
        EXPECT_EQ(read.rows[i].miles, rows[i].miles);
        ASSERT_EQ(read.rows[i].stretch.has_value(), rows[i].stretch.has_value());
        if (rows[i].stretch) {
            EXPECT_EQ(read.rows[i].stretch->first, rows[i].stretch->first);
            EXPECT_EQ(read.rows[i].stretch->last, rows[i].stretch->last);
        }
        // Only the presence of a recorded part is compared; what the document holds of it is
        // covered by the comparison of bytes below.
        ASSERT_EQ(read.rows[i].recorded != nullptr, rows[i].recorded != nullptr);
    }
    EXPECT_EQ(writtenGpx(read.rows), document);

#ifndef _WIN32
    expectSchemaValid(document);
#endif
}

TEST(MatchStatusText, GivesMilesStatesShareAndRows) {
    struct Case {
        const char* what;
        double coloradoMiles, wyomingMiles, matchedMiles;
        size_t rows;
        UiLanguage language;
        const char16_t* text;
    };
    // The share is cut down, not rounded: 9.999 of 10 miles is 99.99% and shows as 99%, so 100%
    // means every mile. In the first case 396.1 / 412.6 is just over 96%. Singular and plural
    // follow the counts of states and rows separately, and the decimal point stays a point in
    // Spanish and French.
    const Case cases[] = {
        {"two states", 300.25, 112.35, 396.1, 14, UiLanguage::English,
         u"412.6 mi in 2 states, 96% on catalog roads, 14 rows"},
        {"one state, one row", 10.0, 0, 10.0, 1, UiLanguage::English,
         u"10.0 mi in 1 state, 100% on catalog roads, 1 row"},
        {"just short of all is not 100%", 10.0, 0, 9.999, 2, UiLanguage::English,
         u"10.0 mi in 1 state, 99% on catalog roads, 2 rows"},
        {"none on roads", 3.5, 0, 0, 1, UiLanguage::English,
         u"3.5 mi in 1 state, 0% on catalog roads, 1 row"},
        {"Spanish", 300.25, 112.35, 396.1, 14, UiLanguage::Spanish,
         u"412.6 mi en 2 estados, 96 % en carreteras del catálogo, 14 filas"},
        {"French", 10.0, 0, 10.0, 1, UiLanguage::French,
         u"10.0 mi dans 1 État, 100 % sur des routes du catalogue, 1 ligne"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriveMatch match;
        match.milesPerState[COLORADO] = c.coloradoMiles;
        // Zero miles must leave the state out of the count, which is how the cases with one state
        // are made.
        match.milesPerState[50] = c.wyomingMiles;
        // The total is set by hand to agree with the miles per state, as no drive is matched here.
        match.totalMiles = c.coloradoMiles + c.wyomingMiles;
        match.matchedMiles = c.matchedMiles;
        EXPECT_EQ(matchStatusText(match, c.rows, c.language), WideString(c.text));
    }
}

}  // namespace

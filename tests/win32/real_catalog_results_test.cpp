// refreshResults over the real catalog: a real list box filled with FindNLSStringEx answers.
#include <gtest/gtest.h>

#include "catalog/point_decoder.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "ui/app_state_win32.h"
#include "tests/support/catalog_file.h"
#include "tests/support/plain_search.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/test_catalog.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int COLORADO = 5;

struct Listing {
    std::vector<WideString> rows;
    std::vector<LRESULT> positions;
};

Listing searchFor(const WideString& text) {
    setWindowText(appState.searchEdit, text);
    refreshResults();
    return {listRows(appState.resultList), listItemData(appState.resultList)};
}

void loadColorado() {
    appState.stateIndex = COLORADO;
    appState.catalog = realStateCatalog(COLORADO);
    ASSERT_FALSE(appState.catalog.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
}

TEST(RealCatalogResults, PenaListsTheFourPenaBlvdSectionsAndNothingElse) {
    SheetWindow sheet;
    loadColorado();
    std::vector<LRESULT> penaBlvd;
    for (size_t p = 0; p < appState.catalog.size(); ++p)
        if (appState.catalog[p].name == u"Peña Blvd")
            penaBlvd.push_back(static_cast<LRESULT>(p));
    ASSERT_EQ(penaBlvd.size(), 4u);
    for (const char16_t* query : {u"pena", u"PENA", u"Pena", u"pEnA", u"peña", u"PEÑA"}) {
        const Listing listing = searchFor(query);
        EXPECT_EQ(listing.positions, penaBlvd) << utf8(query);
        ASSERT_EQ(listing.rows.size(), 4u) << utf8(query);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(listing.rows[i], sectionLabel(appState.catalog[penaBlvd[i]]));
        EXPECT_EQ(appState.candidateIndex, penaBlvd[0]);
        EXPECT_EQ(windowText(appState.sectionTitle), sectionLabel(appState.catalog[penaBlvd[0]]));
    }
}

TEST(RealCatalogResults, RowsAreThePlainAnswersWithTheirPositions) {
    struct Case {
        const char16_t* query;
        const char16_t* plain;  // the same search without accents
    };
    const Case cases[] = {
        {u"", u""},
        {u"main st", u"main st"},
        {u"MAIN ST", u"main st"},
        {u"Máin St", u"main st"},
        {u"Main ", u"main "},
        {u" Main", u" main"},
        {u"us hwy 6 ", u"us hwy 6 "},
        {u"US Hwy 6", u"us hwy 6"},
        {u"I- 70", u"i- 70"},
        {u"I-70", u"i-70"},
        {u"#", u"#"},
        {u"1", u"1"},
        {u"287 ", u"287 "},
        {u"federal BLVD", u"federal blvd"},
    };
    SheetWindow sheet;
    loadColorado();
    for (const Case& c : cases) {
        const std::vector<uint32_t> expected = plainMatches(appState.catalog, c.plain);
        const Listing listing = searchFor(c.query);
        ASSERT_EQ(listing.positions.size(), expected.size()) << utf8(c.query);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(listing.positions[i], static_cast<LRESULT>(expected[i])) << utf8(c.query);
            EXPECT_EQ(listing.rows[i], sectionLabel(appState.catalog[expected[i]]));
        }
        const int32_t first = expected.empty() ? -1 : static_cast<int32_t>(expected[0]);
        EXPECT_EQ(appState.candidateIndex, first) << utf8(c.query);
    }
}

TEST(RealCatalogResults, FirstRowIsMeasuredAsTheCandidate) {
    SheetWindow sheet;
    loadColorado();
    searchFor(u"pena");
    ASSERT_GE(appState.candidateIndex, 0);
    const RoadSection& section = appState.catalog[appState.candidateIndex];
    EXPECT_EQ(appState.previewPoints.size(), section.pointCount);
    EXPECT_EQ(appState.candidateMiles, routeLengthMiles(decodePoints(section)));
    EXPECT_GT(appState.candidateMiles, 0.0);
    EXPECT_EQ(windowText(appState.lengthLabel), milesText(appState.candidateMiles));
    EXPECT_TRUE(isEnabled(appState.addButton));
}

TEST(RealCatalogResults, ReloadFromTheProgramsOwnResource) {
    ASSERT_TRUE(useBuiltCatalog()) << "no catalog resource in " << testEnv("WAYLEDGER_EXE");
    SheetWindow sheet;
    appState.stateIndex = 0;  // Alabama, as at start: an empty search lists every section
    reloadCatalog();
    ASSERT_FALSE(appState.catalog.empty());
    EXPECT_EQ(listItemData(appState.resultList).size(), appState.catalog.size());
    EXPECT_EQ(appState.candidateIndex, 0);
    EXPECT_EQ(windowText(appState.sectionTitle), sectionLabel(appState.catalog[0]));

    setWindowText(appState.searchEdit, u"pena");
    appState.stateIndex = COLORADO;
    reloadCatalog();
    const std::vector<WideString> rows = listRows(appState.resultList);
    ASSERT_EQ(rows.size(), 4u);
    for (const LRESULT p : listItemData(appState.resultList))
        EXPECT_EQ(appState.catalog[p].name, u"Peña Blvd");
    EXPECT_TRUE(windowText(appState.statusText).empty());
}

}  // namespace

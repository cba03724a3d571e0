// refreshResults over the real catalog: a real list box filled with FindNLSStringEx answers.
#include <gtest/gtest.h>

#include "catalog/point_decoder.h"
#include "ui/results_win32.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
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

Listing searchFor(MainWindow& w, const WideString& text) {
    setWindowText(w.results.searchEdit, text);
    refreshResults(w);
    return {listRows(w.results.resultList), listItemData(w.results.resultList)};
}

void loadColorado(MainWindow& w) {
    w.catalog.stateIndex = COLORADO;
    w.catalog.roads = realStateCatalog(COLORADO);
    ASSERT_FALSE(w.catalog.roads.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
}

TEST(RealCatalogResults, PenaListsTheFourPenaBlvdSectionsAndNothingElse) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadColorado(w);
    std::vector<LRESULT> penaBlvd;
    for (size_t p = 0; p < w.catalog.roads.size(); ++p)
        if (w.catalog.roads[p].name == u"Peña Blvd")
            penaBlvd.push_back(static_cast<LRESULT>(p));
    ASSERT_EQ(penaBlvd.size(), 4u);
    for (const char16_t* query : {u"pena", u"PENA", u"Pena", u"pEnA", u"peña", u"PEÑA"}) {
        const Listing listing = searchFor(w, query);
        EXPECT_EQ(listing.positions, penaBlvd) << utf8(query);
        ASSERT_EQ(listing.rows.size(), 4u) << utf8(query);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(listing.rows[i], sectionLabel(w.catalog.roads[penaBlvd[i]]));
        EXPECT_EQ(w.results.candidate.index, penaBlvd[0]);
        EXPECT_EQ(windowText(w.results.sectionTitle), sectionLabel(w.catalog.roads[penaBlvd[0]]));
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
    MainWindow& w = sheet.state;
    loadColorado(w);
    for (const Case& c : cases) {
        const std::vector<uint32_t> expected = plainMatches(w.catalog.roads, c.plain);
        const Listing listing = searchFor(w, c.query);
        ASSERT_EQ(listing.positions.size(), expected.size()) << utf8(c.query);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(listing.positions[i], static_cast<LRESULT>(expected[i])) << utf8(c.query);
            EXPECT_EQ(listing.rows[i], sectionLabel(w.catalog.roads[expected[i]]));
        }
        const int32_t first = expected.empty() ? -1 : static_cast<int32_t>(expected[0]);
        EXPECT_EQ(w.results.candidate.index, first) << utf8(c.query);
    }
}

TEST(RealCatalogResults, FirstRowIsMeasuredAsTheCandidate) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    loadColorado(w);
    searchFor(w, u"pena");
    ASSERT_GE(w.results.candidate.index, 0);
    const RoadSection& section = w.catalog.roads[w.results.candidate.index];
    EXPECT_EQ(w.results.candidate.previewPoints.size(), section.pointCount);
    EXPECT_EQ(w.results.candidate.miles, routeLengthMiles(decodePoints(section)));
    EXPECT_GT(w.results.candidate.miles, 0.0);
    EXPECT_EQ(windowText(w.results.lengthLabel), milesText(w.results.candidate.miles));
    EXPECT_TRUE(isEnabled(w.results.addButton));
}

TEST(RealCatalogResults, ReloadFromTheProgramsOwnResource) {
    ASSERT_TRUE(useBuiltCatalog()) << "no catalog resource in " << testEnv("WAYLEDGER_EXE");
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.stateIndex = 0;  // Alabama, as at start: an empty search lists every section
    reloadCatalog(w);
    ASSERT_FALSE(w.catalog.roads.empty());
    EXPECT_EQ(listItemData(w.results.resultList).size(), w.catalog.roads.size());
    EXPECT_EQ(w.results.candidate.index, 0);
    EXPECT_EQ(windowText(w.results.sectionTitle), sectionLabel(w.catalog.roads[0]));

    setWindowText(w.results.searchEdit, u"pena");
    w.catalog.stateIndex = COLORADO;
    reloadCatalog(w);
    const std::vector<WideString> rows = listRows(w.results.resultList);
    ASSERT_EQ(rows.size(), 4u);
    for (const LRESULT p : listItemData(w.results.resultList))
        EXPECT_EQ(w.catalog.roads[p].name, u"Peña Blvd");
    EXPECT_TRUE(windowText(w.status.edit).empty());
}

}  // namespace

// The name test over the real catalog, natively and through FindNLSStringEx under Wine.
#include <gtest/gtest.h>

#include "sheet/road_search.h"
#include "tests/support/catalog_file.h"
#include "tests/support/plain_search.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int COLORADO = 5;

const RoadCatalog& colorado() {
    static const RoadCatalog sections = realStateCatalog(COLORADO);
    return sections;
}

TEST(RealCatalogSearch, PenaFindsTheFourPenaBlvdSectionsOnly) {
    ASSERT_FALSE(colorado().empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    std::vector<uint32_t> penaBlvd;
    for (size_t p = 0; p < colorado().size(); ++p)
        if (colorado()[p].name == u"Peña Blvd")
            penaBlvd.push_back(static_cast<uint32_t>(p));
    ASSERT_EQ(penaBlvd.size(), 4u);
    for (const char16_t* query : {u"pena", u"PENA", u"Pena", u"pEnA", u"peña", u"PEÑA", u"Peña"})
        EXPECT_EQ(matchingPositions(colorado(), query), penaBlvd) << utf8(query);
}

TEST(RealCatalogSearch, PlainAndAccentedQueriesAgreeWithAPlainComparison) {
    ASSERT_FALSE(colorado().empty());
    struct Case {
        const char16_t* query;
        const char16_t* plain;  // the same search without accents
    };
    const Case cases[] = {
        {u"main st", u"main st"},
        {u"MAIN ST", u"main st"},
        {u"Máin St", u"main st"},
        {u"US HWY 6", u"us hwy 6"},
        {u"US Hwý 6", u"us hwy 6"},
        {u"us hwy 6 ", u"us hwy 6 "},
        {u"Main ", u"main "},
        {u" Main", u" main"},
        {u"I- 70", u"i- 70"},
        {u"I-70", u"i-70"},
        {u"ÉXIT", u"exit"},
        {u"federal blvd", u"federal blvd"},
        {u"#", u"#"},
        {u"1", u"1"},
        {u"287 ", u"287 "},
        {u"Peña Blvd", u"pena blvd"},
    };
    for (const Case& c : cases) {
        const std::vector<uint32_t> expected = plainMatches(colorado(), c.plain);
        EXPECT_EQ(matchingPositions(colorado(), c.query), expected) << utf8(c.query);
    }
}

TEST(RealCatalogSearch, TrailingSpaceAndDigitsNarrowAsTyped) {
    ASSERT_FALSE(colorado().empty());
    const size_t hwy6 = matchingPositions(colorado(), u"US Hwy 6").size();
    const size_t hwy6Space = matchingPositions(colorado(), u"US Hwy 6 ").size();
    EXPECT_GT(hwy6, hwy6Space);  // "US Hwy 6" itself and "US Hwy 60" end differently
    const std::vector<uint32_t> ones = matchingPositions(colorado(), u"1");
    EXPECT_LT(ones.size(), colorado().size());  // every row shows a number; names only count
    for (uint32_t p : ones) EXPECT_NE(colorado()[p].name.find(u'1'), WideString::npos);
    EXPECT_TRUE(matchingPositions(colorado(), u"#").empty());
}

TEST(RealCatalogSearch, EveryStateAnswersAsThePlainComparison) {
    for (int i = 0; i < STATE_COUNT; ++i) {
        const RoadCatalog sections = realStateCatalog(i);
        ASSERT_FALSE(sections.empty()) << utf8(StateTable[i].postalCode);
        for (const char16_t* query : {u"main", u"US Hwy 1", u"State Rte ", u"i- 9"}) {
            EXPECT_EQ(matchingPositions(sections, query), plainMatches(sections, query))
                << utf8(StateTable[i].postalCode) << " [" << utf8(query) << "]";
        }
    }
}

}  // namespace

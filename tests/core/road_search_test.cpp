// The name test of the search. The same table runs natively and, through the Windows build,
// against FindNLSStringEx under Wine, so both builds are held to the same answers.
#include <gtest/gtest.h>

#include "catalog/container_reader.h"
#include "catalog/container_writer.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "sheet/road_search.h"
#include "tests/support/wide_print.h"

namespace {

TEST(SectionMatches, IgnoresCaseAndAccentsOnly) {
    struct Case {
        const char16_t* name;
        const char16_t* query;
        bool listed;
    };
    const Case cases[] = {
        {u"Peña Blvd", u"pena", true},
        {u"Peña Blvd", u"PEÑA", true},
        {u"Pena Blvd", u"peña", true},
        {u"Peña Blvd", u"pEnA bLvD", true},
        {u"Avénida Cesár Chavez SE", u"cesar chavez", true},
        {u"Ave César Chávez SE", u"cesar chavez", true},
        {u"Ave Cesar Chavez SW", u"CÉSAR CHÁVEZ", true},
        {u"Main St", u"MAIN ST", true},
        {u"Main St", u"main st", true},
        {u"Main St", u"Main St", true},
        {u"Main St", u"ain S", true},
        {u"Main St", u"Main ", true},  // a trailing space counts
        {u"Old Main", u"Main ", false},
        {u"Main St", u" Main", false},
        {u"Main St", u"Main  St", false},
        {u"Main St", u"MainSt", false},
        {u"US Hwy 84", u"84", true},
        {u"US Hwy 84", u"85", false},
        {u"US Hwy 84", u"hwy 8", true},
        {u"Main St", u"#12", false},  // the row's number is not part of the name
        {u"Exit #12 Rd", u"#12", true},
        {u"Exit #12 Rd", u"# 12", false},
        {u"I- 81", u"I-81", false},
        {u"I- 81", u"i- 8", true},
        {u"Co-op Rd", u"coop", false},  // hyphens and apostrophes count
        {u"O'Neil Ave", u"oneil", false},
        {u"O'Neil Ave", u"o'neil", true},
        {u"Straße", u"STRASSE", true},
        {u"Ærø Way", u"aero", true},
        {u"Łódź St", u"lodz", true},
        {u"Œuvre Ln", u"oeuvre", true},
        {u"Carretera sin nombre", u"sin nombre", true},
        {u"Route sans nom", u"ROUTE SANS", true},
        {u"Main St", u"Main St Ext", false},
        {u"", u"a", false},
        {u"Main St", u"\u0301", false},  // only a mark: weighs nothing, found nowhere
        {u"Main St", u"", true},         // an empty search lists every section
        {u"", u"", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sectionMatches(c.name, c.query), c.listed)
            << "[" << utf8(c.name) << "] for [" << utf8(c.query) << "]";
    }
}

TEST(MatchingPositions, CatalogOrderOfTheListedSections) {
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    const std::vector<MicroPoint> course = {{0, 0}, {0, 1000}};
    states[5].sections = {{"Peña Blvd", course}, {"Colfax Ave", course}, {"Pena Blvd", course},
                          {"", course},          {"PEÑA BLVD", course},  {"Penas Rd", course}};
    const std::vector<uint8_t> container = writeContainer(states);
    RoadCatalog catalog;
    ASSERT_TRUE(readStateBlock(container, StateTable[5].fipsCode,
                               pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));

    EXPECT_EQ(matchingPositions(catalog, u"peña blvd"), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(matchingPositions(catalog, u"pena"), (std::vector<uint32_t>{0, 2, 4, 5}));
    EXPECT_EQ(matchingPositions(catalog, u""), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(matchingPositions(catalog, u"unnamed"), (std::vector<uint32_t>{3}));
    EXPECT_TRUE(matchingPositions(catalog, u"nowhere").empty());
}

}  // namespace

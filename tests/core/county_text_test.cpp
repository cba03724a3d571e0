// County equivalents named by their codes: the six pairs of a county and an independent city
// of one name, the District, Alaska's boroughs and census areas and Louisiana's parishes, in
// each interface language, alone and in the map's "Through ..." line.
#include <gtest/gtest.h>

#include <vector>

#include "catalog/county_kind.h"
#include "sheet/county_text.h"
#include "tests/support/wide_print.h"

namespace {

// The first table spells out all three languages in every row, while the second picks one per row,
// so these short names keep its rows on a line.
constexpr UiLanguage EN = UiLanguage::English;
constexpr UiLanguage ES = UiLanguage::Spanish;
constexpr UiLanguage FR = UiLanguage::French;

// Sets only the code and the name, because the expected texts here follow from those two. If a
// label came to depend on another field of the outline, that field would have to be set here too.
CountyOutline county(int32_t fipsCode, const char16_t* name) {
    CountyOutline c;
    c.fipsCode = fipsCode;
    c.name = name;
    return c;
}

// The kind has to come from the code, since the name cannot decide it: 24005 and 24510 are both
// "Baltimore", yet one is a county and the other a city.
TEST(CountyText, EachKindIsNamedAsWhatItIsInEveryLanguage) {
    struct Case {
        // The state's number times 1000 plus the county's three digits: 24510 is state 24, county
        // 510. Alaska's codes are written without their leading zero (2020, not 02020), because
        // C++ would read a literal starting with 0 as octal.
        int32_t code;
        // The bare name, without its kind, except where the kind is part of the name itself, as in
        // Carson City and the District of Columbia.
        const char16_t* name;
        // Checked apart from the labels, so a failure shows whether the code was classed wrongly
        // or only the wording is off.
        CountyKind kind;
        const char16_t* english;
        // The kind comes first in lower case and without an article; the article appears only in
        // the "Pasa por" line. "Borough" stays untranslated, and "Distrito" keeps its capital
        // where the French "district" has none.
        const char16_t* spanish;
        // "de" is not shortened before a vowel: "ville de Alexandria", "paroisse de Orleans".
        const char16_t* french;
    };
    using K = CountyKind;
    // The rows stand on both sides of the borders between kinds. In Virginia 51199 is still a
    // county and 51510 already a city. In Alaska no single limit would do: 2013 is a borough, 2016
    // a census area, 2020 a borough again and 2290 a census area.
    const Case cases[] = {
        // The six names that a county and an independent city share, and where each lies.
        {24005, u"Baltimore", K::County, u"Baltimore County", u"condado de Baltimore",
         u"comté de Baltimore"},
        {24510, u"Baltimore", K::City, u"City of Baltimore", u"ciudad de Baltimore",
         u"ville de Baltimore"},
        {29189, u"St. Louis", K::County, u"St. Louis County", u"condado de St. Louis",
         u"comté de St. Louis"},
        {29510, u"St. Louis", K::City, u"City of St. Louis", u"ciudad de St. Louis",
         u"ville de St. Louis"},
        {51159, u"Richmond", K::County, u"Richmond County", u"condado de Richmond",
         u"comté de Richmond"},
        {51760, u"Richmond", K::City, u"City of Richmond", u"ciudad de Richmond",
         u"ville de Richmond"},
        {51059, u"Fairfax", K::County, u"Fairfax County", u"condado de Fairfax",
         u"comté de Fairfax"},
        {51600, u"Fairfax", K::City, u"City of Fairfax", u"ciudad de Fairfax", u"ville de Fairfax"},
        {51161, u"Roanoke", K::County, u"Roanoke County", u"condado de Roanoke",
         u"comté de Roanoke"},
        {51770, u"Roanoke", K::City, u"City of Roanoke", u"ciudad de Roanoke", u"ville de Roanoke"},
        {51067, u"Franklin", K::County, u"Franklin County", u"condado de Franklin",
         u"comté de Franklin"},
        {51620, u"Franklin", K::City, u"City of Franklin", u"ciudad de Franklin",
         u"ville de Franklin"},
        // Virginia's first and last independent city, and the county before them.
        {51199, u"York", K::County, u"York County", u"condado de York", u"comté de York"},
        {51510, u"Alexandria", K::City, u"City of Alexandria", u"ciudad de Alexandria",
         u"ville de Alexandria"},
        {51840, u"Winchester", K::City, u"City of Winchester", u"ciudad de Winchester",
         u"ville de Winchester"},
        // A city whose name says so.
        {32510, u"Carson City", K::City, u"Carson City", u"Carson City", u"Carson City"},
        {11001, u"District of Columbia", K::District, u"District of Columbia",
         u"Distrito de Columbia", u"district de Columbia"},
        {2020, u"Anchorage", K::Borough, u"Anchorage Borough", u"borough de Anchorage",
         u"borough de Anchorage"},
        {2185, u"North Slope", K::Borough, u"North Slope Borough", u"borough de North Slope",
         u"borough de North Slope"},
        {2290, u"Yukon-Koyukuk", K::CensusArea, u"Yukon-Koyukuk Census Area",
         u"área censal de Yukon-Koyukuk", u"région de recensement de Yukon-Koyukuk"},
        {2016, u"Aleutians West", K::CensusArea, u"Aleutians West Census Area",
         u"área censal de Aleutians West", u"région de recensement de Aleutians West"},
        {2013, u"Aleutians East", K::Borough, u"Aleutians East Borough",
         u"borough de Aleutians East", u"borough de Aleutians East"},
        {22071, u"Orleans", K::Parish, u"Orleans Parish", u"parroquia de Orleans",
         u"paroisse de Orleans"},
        {8001, u"Adams", K::County, u"Adams County", u"condado de Adams", u"comté de Adams"},
    };
    for (const Case& c : cases) {
        const CountyOutline outline = county(c.code, c.name);
        // EXPECT lets the remaining rows run after a failure, and the streamed code tells which
        // row failed, which the name alone could not.
        EXPECT_EQ(countyKindOf(c.code), c.kind) << c.code;
        // Both sides go through utf8 so that a mismatch prints as readable text.
        EXPECT_EQ(utf8(countyLabel(EN, outline)), utf8(c.english)) << c.code;
        EXPECT_EQ(utf8(countyLabel(ES, outline)), utf8(c.spanish)) << c.code;
        EXPECT_EQ(utf8(countyLabel(FR, outline)), utf8(c.french)) << c.code;
    }
}

// Neighbours of one kind share a single plural noun, and different kinds are each named in full.
// Outlines 2 and 4 are both boroughs and give "North Slope and Northwest Arctic boroughs"; 2 and 3
// differ and give "North Slope Borough and Yukon-Koyukuk Census Area".
TEST(CountyText, TheThroughLineNamesEveryCountyWithItsKind) {
    // The cases below refer to these by position, counted from 0, so a new county belongs at the
    // end; one put in the middle would shift the later indexes. The two Jeffersons are different
    // places: 8 is Colorado's county and 12 Louisiana's parish.
    const std::vector<CountyOutline> counties = {
        county(24005, u"Baltimore"),       county(24510, u"Baltimore"),
        county(2185, u"North Slope"),      county(2290, u"Yukon-Koyukuk"),
        county(2188, u"Northwest Arctic"), county(11001, u"District of Columbia"),
        county(8031, u"Denver"),           county(8001, u"Adams"),
        county(8059, u"Jefferson"),        county(51760, u"Richmond"),
        county(51730, u"Petersburg"),      county(22071, u"Orleans"),
        county(22051, u"Jefferson"),       county(32510, u"Carson City"),
        county(32031, u"Washoe"),          county(2016, u"Aleutians West"),
        county(2050, u"Bethel"),
    };
    struct Case {
        // Positions in the list above, in the order the text must name them: {0, 1} puts Baltimore
        // County first, {1, 0} the city.
        std::vector<uint32_t> along;
        UiLanguage language;
        const char16_t* expected;
    };
    // The article depends on the name as well as the kind: Richmond becomes "the City of
    // Richmond", but Carson City, also a city, takes none in English or Spanish. An empty list
    // gives an empty text, not a bare "Through".
    const Case cases[] = {
        {{}, EN, u""},
        {{6}, EN, u"Through Denver County"},
        {{6}, ES, u"Pasa por el condado de Denver"},
        {{6}, FR, u"Traverse le comté de Denver"},
        {{6, 7}, EN, u"Through Denver and Adams counties"},
        {{6, 7, 8}, EN, u"Through Denver, Adams and Jefferson counties"},
        {{6, 7, 8}, ES, u"Pasa por los condados de Denver, Adams y Jefferson"},
        {{6, 7}, FR, u"Traverse les comtés de Denver et Adams"},
        {{0, 1}, EN, u"Through Baltimore County and the City of Baltimore"},
        {{1, 0}, ES, u"Pasa por la ciudad de Baltimore y el condado de Baltimore"},
        {{0, 1}, FR, u"Traverse le comté de Baltimore et la ville de Baltimore"},
        {{9}, EN, u"Through the City of Richmond"},
        {{9, 10}, EN, u"Through the cities of Richmond and Petersburg"},
        {{9, 10}, FR, u"Traverse les villes de Richmond et Petersburg"},
        {{2, 4}, EN, u"Through North Slope and Northwest Arctic boroughs"},
        {{2, 4}, ES, u"Pasa por los boroughs de North Slope y Northwest Arctic"},
        {{2, 3}, EN, u"Through North Slope Borough and Yukon-Koyukuk Census Area"},
        {{2, 3}, ES, u"Pasa por el borough de North Slope y el área censal de Yukon-Koyukuk"},
        {{2, 3},
         FR,
         u"Traverse le borough de North Slope et la région de recensement de "
         u"Yukon-Koyukuk"},
        {{15, 16}, EN, u"Through Aleutians West and Bethel census areas"},
        {{15, 16}, FR, u"Traverse les régions de recensement de Aleutians West et Bethel"},
        {{5}, EN, u"Through the District of Columbia"},
        {{5}, ES, u"Pasa por el Distrito de Columbia"},
        {{5}, FR, u"Traverse le district de Columbia"},
        {{11, 12}, EN, u"Through Orleans and Jefferson parishes"},
        {{11}, ES, u"Pasa por la parroquia de Orleans"},
        {{11, 12}, FR, u"Traverse les paroisses de Orleans et Jefferson"},
        {{13}, EN, u"Through Carson City"},
        {{13, 14}, EN, u"Through Carson City and Washoe County"},
        {{14, 13}, ES, u"Pasa por el condado de Washoe y Carson City"},
        // An index past the outlines names nothing.
        {{6, 99}, EN, u"Through Denver County"},
    };
    // The rows have no code or label of their own, so the expected text is streamed to identify
    // the one that failed.
    for (const Case& c : cases)
        EXPECT_EQ(utf8(throughCountiesText(c.language, counties, c.along)), utf8(c.expected))
            << utf8(c.expected);
}

}  // namespace

// The legend has one text for a whole state, chosen by the state's number alone, so it cannot
// follow the kind of a single county. Alaska's boroughs and census areas share the borough text,
// and the District gets the county text although its own kind is District.
TEST(CountyText, TheLegendNamesEachStatesCountyLinesAsWhatTheyAre) {
    const struct {
        // The part of a county's code above its last three digits: 22 for Orleans Parish, 22071.
        int32_t stateFips;
        TextId text;
    } cases[] = {{2, TextId::MapLegendBoroughLines},   // Alaska
                 {22, TextId::MapLegendParishLines},   // Louisiana
                 {8, TextId::MapLegendCountyLines},    // Colorado
                 {51, TextId::MapLegendCountyLines},   // Virginia, its cities among counties
                 {11, TextId::MapLegendCountyLines}};  // the District of Columbia
    for (const auto& c : cases)
        EXPECT_EQ(countyLinesLegendText(c.stateFips), c.text) << "state " << c.stateFips;
}

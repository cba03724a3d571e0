// The name of a matched stretch's row: its section's, then the other routes over its line.
#include "matching/matched_name.h"

#include <gtest/gtest.h>

#include "tests/support/fixture_catalog.h"
#include "tests/support/wide_print.h"

namespace {

// The sections are referred to by their index in this list. Entries 3 and 4 repeat the names of 1
// and 0 with a different course, as a route stored in several sections does.
TEST(MatchedStretchName, NamesTheRoutesThatRunWithIt) {
    const RoadCatalog catalog =
        fixtureCatalog(5, {{"I- 70", courseNorth(-105000000, 39000000, 1000)},
                           {"US Hwy 40", courseNorth(-105000000, 39000000, 1000)},
                           {"US Hwy 6", courseNorth(-105000000, 39000000, 1000)},
                           {"US Hwy 40", courseNorth(-105000000, 39001000, 1000)},
                           {"I- 70", courseNorth(-105000000, 39001000, 1000)},
                           {"State Hwy 9", courseNorth(-105000000, 39000000, 1000)}});
    struct Case {
        const char* what;
        std::vector<uint32_t> also;
        UiLanguage language;
        const char16_t* name;
    };
    // Names follow the order of the indices, and a name already given is skipped. With {1, 3, 2},
    // section 3 is again US Hwy 40 and drops out, leaving two names joined by "and"; with {4, 1},
    // section 4 bears the stretch's own name. Only the joining words change with the language,
    // never the route names.
    const Case cases[] = {
        {"alone", {}, UiLanguage::English, u"I- 70"},
        {"one other", {1}, UiLanguage::English, u"I- 70, also US Hwy 40"},
        {"two others", {1, 2}, UiLanguage::English, u"I- 70, also US Hwy 40 and US Hwy 6"},
        {"three others",
         {1, 2, 5},
         UiLanguage::English,
         u"I- 70, also US Hwy 40, US Hwy 6 and State Hwy 9"},
        {"a route stored twice, named once",
         {1, 3, 2},
         UiLanguage::English,
         u"I- 70, also US Hwy 40 and US Hwy 6"},
        {"its own name not again", {4, 1}, UiLanguage::English, u"I- 70, also US Hwy 40"},
        {"Spanish", {1, 2}, UiLanguage::Spanish, u"I- 70, también US Hwy 40 y US Hwy 6"},
        {"French", {1, 2}, UiLanguage::French, u"I- 70, aussi US Hwy 40 et US Hwy 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two fields set here are enough for the name; the others keep their defaults.
        MatchedStretch stretch;
        stretch.sectionIndex = 0;
        stretch.alsoSections = c.also;
        EXPECT_EQ(matchedStretchName(catalog, stretch, c.language), WideString(c.name));
    }
}

}  // namespace

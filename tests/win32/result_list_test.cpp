// refreshResults on a real list box under Wine, with FindNLSStringEx deciding each name.
#include <gtest/gtest.h>

#include "catalog/unnamed_road.h"
#include "sheet/mileage_sheet.h"
#include "ui/results_win32.h"
#include "sheet/section_label.h"
#include "ui/app_state_win32.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int COLORADO = 5;

// Modelled on Colorado: four "Peña Blvd" sections among others, twelve in all so that the
// row numbers reach #12.
RoadCatalog coloradoLike() {
    const std::vector<MicroPoint> course = courseNorth(-104800000, 39700000, 1000);
    return fixtureCatalog(COLORADO, {{"Peña Blvd", course},
                                     {"E Colfax Ave", course},
                                     {"Peña Blvd", course},
                                     {"Penn St", course},
                                     {"", course},
                                     {"Peña Blvd", course},
                                     {"Main St", course},
                                     {"Old Main", course},
                                     {"Exit #12 Rd", course},
                                     {"US Hwy 84", course},
                                     {"Peña Blvd", course},
                                     {"Speer Blvd", course}});
}

struct Listing {
    std::vector<std::string> rows;
    std::vector<LRESULT> positions;
};

Listing searchFor(const WideString& text) {
    setWindowText(appState.searchEdit, text);
    refreshResults();
    Listing listing;
    for (const WideString& row : listRows(appState.resultList)) listing.rows.push_back(utf8(row));
    listing.positions = listItemData(appState.resultList);
    return listing;
}

TEST(ResultList, EmptySearchListsEverySectionInCatalogOrder) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    const Listing listing = searchFor(u"");
    ASSERT_EQ(listing.rows.size(), appState.catalog.size());
    for (size_t p = 0; p < appState.catalog.size(); ++p) {
        EXPECT_EQ(listing.rows[p], utf8(sectionLabel(appState.catalog[p])));
        EXPECT_EQ(listing.positions[p], static_cast<LRESULT>(p));
    }
    EXPECT_EQ(listing.rows[4], "Unnamed road  #5");
    EXPECT_EQ(listSelection(appState.resultList), 0);
    EXPECT_EQ(appState.candidateIndex, 0);
    EXPECT_EQ(utf8(windowText(appState.sectionTitle)), "Peña Blvd  #1");
}

TEST(ResultList, PenaListsTheFourPenaBlvdSections) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    const Listing listing = searchFor(u"pena");
    EXPECT_EQ(listing.rows, (std::vector<std::string>{"Peña Blvd  #1", "Peña Blvd  #3",
                                                      "Peña Blvd  #6", "Peña Blvd  #11"}));
    EXPECT_EQ(listing.positions, (std::vector<LRESULT>{0, 2, 5, 10}));
    EXPECT_EQ(appState.candidateIndex, 0);
}

TEST(ResultList, CaseAndAccentsOfTheSearchTextDoNotMatter) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    const Listing expected = searchFor(u"pena");
    for (const char16_t* text : {u"PENA", u"Pena", u"pEnA", u"peña", u"PEÑA", u"Peña"}) {
        const Listing listing = searchFor(text);
        EXPECT_EQ(listing.rows, expected.rows) << utf8(text);
        EXPECT_EQ(listing.positions, expected.positions) << utf8(text);
    }
    const Listing mainStreet = searchFor(u"Main St");
    EXPECT_EQ(mainStreet.rows, std::vector<std::string>{"Main St  #7"});
    EXPECT_EQ(searchFor(u"MAIN ST").rows, mainStreet.rows);
    EXPECT_EQ(searchFor(u"main st").rows, mainStreet.rows);
}

TEST(ResultList, PlainAndAccentedLettersFindEachOther) {
    SheetWindow sheet;
    const std::vector<MicroPoint> course = courseNorth(-106600000, 35100000, 1000);
    appState.catalog = fixtureCatalog(31, {{"Avénida Cesár Chavez SE", course},
                                           {"Central Ave", course},
                                           {"Ave César Chávez SE", course},
                                           {"Ave Cesar Chavez SW", course}});
    const std::vector<std::string> all = {"Avénida Cesár Chavez SE  #1", "Ave César Chávez SE  #3",
                                          "Ave Cesar Chavez SW  #4"};
    EXPECT_EQ(searchFor(u"cesar chavez").rows, all);
    EXPECT_EQ(searchFor(u"CÉSAR CHÁVEZ").rows, all);
    EXPECT_EQ(searchFor(u"césar chavez s").rows, all);
    EXPECT_EQ(searchFor(u"chavez sw").rows, std::vector<std::string>{"Ave Cesar Chavez SW  #4"});
}

TEST(ResultList, SpacesCountAsTyped) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    EXPECT_EQ(searchFor(u"Main").rows, (std::vector<std::string>{"Main St  #7", "Old Main  #8"}));
    EXPECT_EQ(searchFor(u"Main ").rows, std::vector<std::string>{"Main St  #7"});
    EXPECT_EQ(searchFor(u" Main").rows, std::vector<std::string>{"Old Main  #8"});
    EXPECT_TRUE(searchFor(u"Main  St").rows.empty());
}

TEST(ResultList, NumbersMatchOnlyInsideNames) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    // Rows #1, #10, #11 and #12 exist, but only names are searched.
    EXPECT_EQ(searchFor(u"#12").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(u"1").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(u"#").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(u"84").rows, std::vector<std::string>{"US Hwy 84  #10"});
    EXPECT_TRUE(searchFor(u"#1 ").rows.empty());
}

TEST(ResultList, UnnamedSectionsAreFoundByTheirText) {
    struct Case {
        UiLanguage language;
        const char16_t* search;
        const char* row;
    };
    const Case cases[] = {
        {UiLanguage::English, u"unnamed ROAD", "Unnamed road  #2"},
        {UiLanguage::Spanish, u"sin nombre", "Carretera sin nombre  #2"},
        {UiLanguage::French, u"route sans", "Route sans nom  #2"},
    };
    for (const Case& c : cases) {
        SheetWindow sheet;
        appState.uiLanguage = c.language;
        appState.catalog =
            fixtureCatalog(0, {{"Main St", courseNorth(0, 0, 10)}, {"", courseNorth(0, 0, 10)}},
                           pick(UNNAMED_ROAD_TEXT, c.language));
        EXPECT_EQ(searchFor(c.search).rows, std::vector<std::string>{c.row});
    }
}

TEST(ResultList, NoMatchLeavesNoCandidate) {
    struct Case {
        UiLanguage language;
        const char* title;
    };
    const Case cases[] = {{UiLanguage::English, "No matching section"},
                          {UiLanguage::Spanish, "Ningún tramo coincide"},
                          {UiLanguage::French, "Aucun tronçon correspondant"}};
    for (const Case& c : cases) {
        SheetWindow sheet;
        appState.uiLanguage = c.language;
        appState.catalog = coloradoLike();
        searchFor(u"");
        ASSERT_EQ(appState.candidateIndex, 0);
        EXPECT_TRUE(searchFor(u"nowhere at all").rows.empty());
        EXPECT_EQ(listSelection(appState.resultList), LB_ERR);
        EXPECT_EQ(appState.candidateIndex, -1);
        EXPECT_EQ(appState.candidateMiles, 0.0);
        EXPECT_TRUE(appState.previewPoints.empty());
        EXPECT_EQ(utf8(windowText(appState.lengthLabel)), "\u2014");
        EXPECT_EQ(utf8(windowText(appState.sectionTitle)), c.title);
        EXPECT_FALSE(isEnabled(appState.addButton));
    }
}

TEST(ResultList, EmptyCatalogGivesAnEmptyList) {
    SheetWindow sheet;
    EXPECT_TRUE(searchFor(u"").rows.empty());
    EXPECT_EQ(appState.candidateIndex, -1);
    EXPECT_EQ(utf8(windowText(appState.sectionTitle)), "No matching section");
}

TEST(ResultList, SameNameGivesRowsThatDifferInTheirNumber) {
    SheetWindow sheet;
    appState.catalog =
        fixtureCatalog(0, {{"Main St", courseNorth(0, 0, 10)}, {"Main St", courseNorth(0, 0, 20)}});
    EXPECT_EQ(searchFor(u"main").rows, (std::vector<std::string>{"Main St  #1", "Main St  #2"}));
}

TEST(ResultList, NewCatalogGetsTheSameSearchText) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    searchFor(u"blvd");
    ASSERT_EQ(appState.candidateIndex, 0);
    appState.catalog = fixtureCatalog(
        0, {{"Main St", courseNorth(0, 0, 10)}, {"Airport Blvd", courseNorth(0, 0, 20)}});
    refreshResults();
    EXPECT_EQ(utf8(windowText(appState.searchEdit)), "blvd");
    EXPECT_EQ(listRows(appState.resultList), std::vector<WideString>{u"Airport Blvd  #2"});
    EXPECT_EQ(appState.candidateIndex, 1);
    EXPECT_EQ(utf8(windowText(appState.sectionTitle)), "Airport Blvd  #2");
}

// Records what the result list is sent, and refuses the rows it is told to.
struct ListRecorder {
    static inline WNDPROC original = nullptr;
    static inline std::vector<std::string> log;
    static inline std::vector<WideString> refused;

    static LRESULT CALLBACK proc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_SETREDRAW:
                log.push_back(wParam ? "redraw on" : "redraw off");
                break;
            case LB_RESETCONTENT:
                log.push_back("reset");
                break;
            case LB_ADDSTRING: {
                const WideString row(reinterpret_cast<const char16_t*>(lParam));
                for (const WideString& r : refused)
                    if (r == row)
                        return LB_ERRSPACE;
                log.push_back("add");
                break;
            }
            case LB_SETCURSEL:
                log.push_back("select");
                break;
        }
        return CallWindowProcW(original, list, message, wParam, lParam);
    }
    explicit ListRecorder(HWND list) {
        log.clear();
        refused.clear();
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    }
};

TEST(ResultList, RedrawIsOffWhileTheListRefills) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    ListRecorder recorder(appState.resultList);
    setWindowText(appState.searchEdit, u"pena");
    refreshResults();
    EXPECT_EQ(ListRecorder::log, (std::vector<std::string>{"redraw off", "reset", "add", "add",
                                                           "add", "add", "select", "redraw on"}));
}

TEST(ResultList, RefusedRowIsLeftOutAndTheWalkGoesOn) {
    SheetWindow sheet;
    appState.catalog = coloradoLike();
    ListRecorder recorder(appState.resultList);
    ListRecorder::refused = {u"Peña Blvd  #1", u"Peña Blvd  #6"};
    const Listing listing = searchFor(u"pena");
    EXPECT_EQ(listing.rows, (std::vector<std::string>{"Peña Blvd  #3", "Peña Blvd  #11"}));
    EXPECT_EQ(listing.positions, (std::vector<LRESULT>{2, 10}));
    EXPECT_EQ(appState.candidateIndex, 2);
}

}  // namespace

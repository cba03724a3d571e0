// refreshResults on a real list box under Wine, with FindNLSStringEx deciding each name.
#include <gtest/gtest.h>

#include "catalog/unnamed_road.h"
#include "sheet/mileage_sheet.h"
#include "ui/results_win32.h"
#include "sheet/section_label.h"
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

Listing searchFor(MainWindow& w, const WideString& text) {
    setWindowText(w.results.searchEdit, text);
    refreshResults(w);
    Listing listing;
    for (const WideString& row : listRows(w.results.resultList)) listing.rows.push_back(utf8(row));
    listing.positions = listItemData(w.results.resultList);
    return listing;
}

TEST(ResultList, EmptySearchListsEverySectionInCatalogOrder) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    const Listing listing = searchFor(w, u"");
    ASSERT_EQ(listing.rows.size(), w.catalog.roads.size());
    for (size_t p = 0; p < w.catalog.roads.size(); ++p) {
        EXPECT_EQ(listing.rows[p], utf8(sectionLabel(w.catalog.roads[p])));
        EXPECT_EQ(listing.positions[p], static_cast<LRESULT>(p));
    }
    EXPECT_EQ(listing.rows[4], "Unnamed road  #5");
    EXPECT_EQ(listSelection(w.results.resultList), 0);
    EXPECT_EQ(w.results.candidate.index, 0);
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "Peña Blvd  #1");
}

TEST(ResultList, PenaListsTheFourPenaBlvdSections) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    const Listing listing = searchFor(w, u"pena");
    EXPECT_EQ(listing.rows, (std::vector<std::string>{"Peña Blvd  #1", "Peña Blvd  #3",
                                                      "Peña Blvd  #6", "Peña Blvd  #11"}));
    EXPECT_EQ(listing.positions, (std::vector<LRESULT>{0, 2, 5, 10}));
    EXPECT_EQ(w.results.candidate.index, 0);
}

TEST(ResultList, CaseAndAccentsOfTheSearchTextDoNotMatter) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    const Listing expected = searchFor(w, u"pena");
    for (const char16_t* text : {u"PENA", u"Pena", u"pEnA", u"peña", u"PEÑA", u"Peña"}) {
        const Listing listing = searchFor(w, text);
        EXPECT_EQ(listing.rows, expected.rows) << utf8(text);
        EXPECT_EQ(listing.positions, expected.positions) << utf8(text);
    }
    const Listing mainStreet = searchFor(w, u"Main St");
    EXPECT_EQ(mainStreet.rows, std::vector<std::string>{"Main St  #7"});
    EXPECT_EQ(searchFor(w, u"MAIN ST").rows, mainStreet.rows);
    EXPECT_EQ(searchFor(w, u"main st").rows, mainStreet.rows);
}

TEST(ResultList, PlainAndAccentedLettersFindEachOther) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    const std::vector<MicroPoint> course = courseNorth(-106600000, 35100000, 1000);
    w.catalog.roads = fixtureCatalog(31, {{"Avénida Cesár Chavez SE", course},
                                          {"Central Ave", course},
                                          {"Ave César Chávez SE", course},
                                          {"Ave Cesar Chavez SW", course}});
    const std::vector<std::string> all = {"Avénida Cesár Chavez SE  #1", "Ave César Chávez SE  #3",
                                          "Ave Cesar Chavez SW  #4"};
    EXPECT_EQ(searchFor(w, u"cesar chavez").rows, all);
    EXPECT_EQ(searchFor(w, u"CÉSAR CHÁVEZ").rows, all);
    EXPECT_EQ(searchFor(w, u"césar chavez s").rows, all);
    EXPECT_EQ(searchFor(w, u"chavez sw").rows, std::vector<std::string>{"Ave Cesar Chavez SW  #4"});
}

TEST(ResultList, SpacesCountAsTyped) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    EXPECT_EQ(searchFor(w, u"Main").rows,
              (std::vector<std::string>{"Main St  #7", "Old Main  #8"}));
    EXPECT_EQ(searchFor(w, u"Main ").rows, std::vector<std::string>{"Main St  #7"});
    EXPECT_EQ(searchFor(w, u" Main").rows, std::vector<std::string>{"Old Main  #8"});
    EXPECT_TRUE(searchFor(w, u"Main  St").rows.empty());
}

TEST(ResultList, NumbersMatchOnlyInsideNames) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    // Rows #1, #10, #11 and #12 exist, but only names are searched.
    EXPECT_EQ(searchFor(w, u"#12").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(w, u"1").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(w, u"#").rows, std::vector<std::string>{"Exit #12 Rd  #9"});
    EXPECT_EQ(searchFor(w, u"84").rows, std::vector<std::string>{"US Hwy 84  #10"});
    EXPECT_TRUE(searchFor(w, u"#1 ").rows.empty());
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
        MainWindow& w = sheet.state;
        sheet.look.language = c.language;
        w.catalog.roads =
            fixtureCatalog(0, {{"Main St", courseNorth(0, 0, 10)}, {"", courseNorth(0, 0, 10)}},
                           pick(UNNAMED_ROAD_TEXT, c.language));
        EXPECT_EQ(searchFor(w, c.search).rows, std::vector<std::string>{c.row});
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
        MainWindow& w = sheet.state;
        sheet.look.language = c.language;
        w.catalog.roads = coloradoLike();
        searchFor(w, u"");
        ASSERT_EQ(w.results.candidate.index, 0);
        EXPECT_TRUE(searchFor(w, u"nowhere at all").rows.empty());
        EXPECT_EQ(listSelection(w.results.resultList), LB_ERR);
        EXPECT_EQ(w.results.candidate.index, -1);
        EXPECT_EQ(w.results.candidate.miles, 0.0);
        EXPECT_TRUE(w.results.candidate.previewPoints.empty());
        EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), "\u2014");
        EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), c.title);
        EXPECT_FALSE(isEnabled(w.results.addButton));
    }
}

TEST(ResultList, EmptyCatalogGivesAnEmptyList) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    EXPECT_TRUE(searchFor(w, u"").rows.empty());
    EXPECT_EQ(w.results.candidate.index, -1);
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "No matching section");
}

TEST(ResultList, SameNameGivesRowsThatDifferInTheirNumber) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads =
        fixtureCatalog(0, {{"Main St", courseNorth(0, 0, 10)}, {"Main St", courseNorth(0, 0, 20)}});
    EXPECT_EQ(searchFor(w, u"main").rows, (std::vector<std::string>{"Main St  #1", "Main St  #2"}));
}

TEST(ResultList, NewCatalogGetsTheSameSearchText) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    searchFor(w, u"blvd");
    ASSERT_EQ(w.results.candidate.index, 0);
    w.catalog.roads = fixtureCatalog(
        0, {{"Main St", courseNorth(0, 0, 10)}, {"Airport Blvd", courseNorth(0, 0, 20)}});
    refreshResults(w);
    EXPECT_EQ(utf8(windowText(w.results.searchEdit)), "blvd");
    EXPECT_EQ(listRows(w.results.resultList), std::vector<WideString>{u"Airport Blvd  #2"});
    EXPECT_EQ(w.results.candidate.index, 1);
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "Airport Blvd  #2");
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
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    ListRecorder recorder(w.results.resultList);
    setWindowText(w.results.searchEdit, u"pena");
    refreshResults(w);
    EXPECT_EQ(ListRecorder::log, (std::vector<std::string>{"redraw off", "reset", "add", "add",
                                                           "add", "add", "select", "redraw on"}));
}

TEST(ResultList, RefusedRowIsLeftOutAndTheWalkGoesOn) {
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.roads = coloradoLike();
    ListRecorder recorder(w.results.resultList);
    ListRecorder::refused = {u"Peña Blvd  #1", u"Peña Blvd  #6"};
    const Listing listing = searchFor(w, u"pena");
    EXPECT_EQ(listing.rows, (std::vector<std::string>{"Peña Blvd  #3", "Peña Blvd  #11"}));
    EXPECT_EQ(listing.positions, (std::vector<LRESULT>{2, 10}));
    EXPECT_EQ(w.results.candidate.index, 2);
}

}  // namespace

// reloadCatalog under Wine: the container comes from the RT_RCDATA resource 2 of a module,
// here a copy of this test program into which the test writes a container of its own.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/results_win32.h"
#include "catalog/byte_order.h"
#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "sheet/road_search.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "platform/win32/resource_container.h"
#include "resources/resource_ids.h"
#include "sheet/mileage_sheet.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/sheet_window_win32.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;

// A copy of this executable in the prefix's temporary folder carrying `container` as its
// catalog resource, loaded as a data file; removed when the test ends.
struct CatalogModule {
    std::wstring path;
    HMODULE module = nullptr;

    explicit CatalogModule(const std::vector<uint8_t>& container, const wchar_t* name) {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + name;
        if (!CopyFileW(self, path.c_str(), FALSE))
            return;
        HANDLE update = BeginUpdateResourceW(path.c_str(), FALSE);
        if (!update)
            return;
        const BOOL added = UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(CATALOG_RESOURCE_ID),
                                           MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                           const_cast<uint8_t*>(container.data()),
                                           static_cast<DWORD>(container.size()));
        if (!EndUpdateResourceW(update, added ? FALSE : TRUE) || !added)
            return;
        module = LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    }
    ~CatalogModule() {
        platform::setResourceModule(nullptr);
        if (module)
            FreeLibrary(module);
        DeleteFileW(path.c_str());
    }
};

std::vector<uint8_t> twoStateContainer() {
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    states[ALABAMA].sections = {{"Dexter Ave", courseNorth(-86300000, 32300000, 50)},
                                {"", courseNorth(-86300000, 32300000, 60)},
                                {"Court St", courseNorth(-86300000, 32300000, 20)}};
    states[COLORADO].sections = {{"Peña Blvd", courseNorth(-104700000, 39800000, 500)},
                                 {"Speer Blvd", courseNorth(-105000000, 39700000, 300)}};
    return writeContainer(states);
}

std::vector<std::string> resultRows(MainWindow& w) {
    std::vector<std::string> rows;
    for (const WideString& row : listRows(w.results.resultList)) rows.push_back(utf8(row));
    return rows;
}

TEST(CatalogReload, LoadsTheChosenStateAndRefreshesTheResults) {
    CatalogModule catalog(twoStateContainer(), L"wayledger-reload-test.exe");
    ASSERT_NE(catalog.module, nullptr);
    platform::setResourceModule(catalog.module);
    SheetWindow sheet;
    MainWindow& w = sheet.state;
    w.catalog.stateIndex = ALABAMA;
    reloadCatalog(w);
    EXPECT_EQ(resultRows(w),
              (std::vector<std::string>{"Dexter Ave  #1", "Unnamed road  #2", "Court St  #3"}));
    EXPECT_EQ(w.results.candidate.index, 0);
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "Dexter Ave  #1");
    EXPECT_TRUE(windowText(w.status.edit).empty());

    setWindowText(w.results.searchEdit, u"blvd");
    w.catalog.stateIndex = COLORADO;
    reloadCatalog(w);
    EXPECT_EQ(resultRows(w), (std::vector<std::string>{"Peña Blvd  #1", "Speer Blvd  #2"}));
    EXPECT_EQ(utf8(windowText(w.results.sectionTitle)), "Peña Blvd  #1");
}

TEST(CatalogReload, FailureEmptiesTheCatalogAndSaysSo) {
    struct Case {
        UiLanguage language;
        const char* text;
        const char* start;
        const char* unnamed;  // the name the loaded unnamed section gets
    };
    const Case cases[] = {
        {UiLanguage::English, "The road catalog could not be read.",
         "Choose road sections to build your mileage sheet.", "Unnamed road"},
        {UiLanguage::Spanish, "No se pudo leer el catálogo.",
         "Elige tramos para preparar tu hoja de distancias.", "Carretera sin nombre"},
        {UiLanguage::French, "Lecture du catalogue impossible.",
         "Choisissez des tronçons pour établir votre relevé.", "Route sans nom"}};
    CatalogModule good(twoStateContainer(), L"wayledger-reload-good.exe");
    std::vector<uint8_t> broken = twoStateContainer();
    broken.resize(broken.size() - 1);  // the last block now runs past the end
    CatalogModule bad(broken, L"wayledger-reload-bad.exe");
    ASSERT_NE(good.module, nullptr);
    ASSERT_NE(bad.module, nullptr);
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        sheet.look.language = c.language;
        platform::setResourceModule(good.module);
        w.catalog.stateIndex = ALABAMA;
        reloadCatalog(w);
        ASSERT_EQ(w.catalog.roads.size(), 3u);
        EXPECT_EQ(utf8(w.catalog.roads[1].name), c.unnamed);

        // This program itself has no catalog resource.
        platform::setResourceModule(GetModuleHandleW(nullptr));
        reloadCatalog(w);
        EXPECT_TRUE(w.catalog.roads.empty());
        EXPECT_TRUE(resultRows(w).empty());
        EXPECT_EQ(w.results.candidate.index, -1);
        EXPECT_EQ(utf8(windowText(w.status.edit)), c.text);
        EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), "\u2014");

        setWindowText(w.status.edit, u"");
        platform::setResourceModule(bad.module);
        w.catalog.stateIndex = 50;  // Wyoming's block is the last one, cut short
        reloadCatalog(w);
        EXPECT_TRUE(w.catalog.roads.empty());
        EXPECT_EQ(utf8(windowText(w.status.edit)), c.text);

        // A later success fills the catalog and takes the failure text away.
        platform::setResourceModule(good.module);
        w.catalog.stateIndex = COLORADO;
        reloadCatalog(w);
        EXPECT_EQ(w.catalog.roads.size(), 2u);
        EXPECT_EQ(resultRows(w).size(), 2u);
        EXPECT_EQ(utf8(windowText(w.status.edit)), c.start);
    }
}

// What the status line shows after a good load, by what it showed before: only the catalog
// failure goes, to the starting text or, during a save, to the save's progress.
TEST(CatalogReload, GoodLoadReplacesOnlyTheCatalogFailure) {
    struct Case {
        const char* what;
        const char* before;
        bool saving;
        const char* after;
    };
    const Case cases[] = {
        {"the catalog failure", "The road catalog could not be read.", false,
         "Choose road sections to build your mileage sheet."},
        {"the catalog failure during a save", "The road catalog could not be read.", true,
         "Saving tracks\u2026"},
        {"a saved file's path", "C:\\users\\me\\Documents\\Wayledger-20250314-093005.gpx", false,
         "C:\\users\\me\\Documents\\Wayledger-20250314-093005.gpx"},
        {"a failed save", "Could not save the GPX file. Check Documents access and free space.",
         false, "Could not save the GPX file. Check Documents access and free space."},
        {"a save's progress", "Saving tracks\u2026", true, "Saving tracks\u2026"},
        {"the starting text", "Choose road sections to build your mileage sheet.", false,
         "Choose road sections to build your mileage sheet."},
        {"nothing", "", false, ""},
    };
    CatalogModule good(twoStateContainer(), L"wayledger-reload-status.exe");
    ASSERT_NE(good.module, nullptr);
    for (const Case& c : cases) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        platform::setResourceModule(good.module);
        setWindowText(w.status.edit, utf8ToWide(c.before, std::strlen(c.before)));
        w.saving = c.saving;
        w.catalog.stateIndex = COLORADO;
        reloadCatalog(w);
        EXPECT_EQ(w.catalog.roads.size(), 2u) << c.what;
        EXPECT_EQ(utf8(windowText(w.status.edit)), c.after) << c.what;
        w.saving = false;
    }
}

// A state of more rows than the helper hands over at once, read whole and refused at its end
// (one byte more in its block than its records take): the good one lists every matching row
// as one pass would, with its item data and the first row measured to the bit; the refused
// one, whose first rows were handed over before the refusal, lists nothing and says so.
TEST(CatalogReload, LargeBlockListsAsOnePassOrNothingWhenRefusedAtItsEnd) {
    constexpr int WYOMING = 50;  // the container's last block
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    states[ALABAMA].sections = {{"Dexter Ave", courseNorth(-86300000, 32300000, 50)}};
    for (int k = 0; k < 1300; ++k)
        states[WYOMING].sections.push_back({k % 5 == 0 ? "" : "County Rd " + std::to_string(k),
                                            courseNorth(-107000000, 43000000, 10 + k, 3)});
    const std::vector<uint8_t> whole = writeContainer(states);
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    for (uint64_t i = 0; i < DIRECTORY_ENTRY_COUNT; ++i) {
        uint8_t* entry = longer.data() + 8 + i * DIRECTORY_ENTRY_SIZE;
        if (static_cast<int32_t>(loadU32(entry)) == StateTable[WYOMING].fipsCode)
            storeU32(entry + 8, loadU32(entry + 8) + 1);
    }
    CatalogModule good(whole, L"wayledger-reload-large.exe");
    CatalogModule refused(longer, L"wayledger-reload-refused.exe");
    ASSERT_NE(good.module, nullptr);
    ASSERT_NE(refused.module, nullptr);
    for (const char16_t* text : {u"", u"rd 1", u"unnamed", u"xyzzy"}) {
        SheetWindow sheet;
        MainWindow& w = sheet.state;
        setWindowText(w.results.searchEdit, text);
        platform::setResourceModule(good.module);
        w.catalog.stateIndex = WYOMING;
        reloadCatalog(w);
        RoadCatalog expected;
        ASSERT_TRUE(loadStateCatalog(WYOMING, pick(UNNAMED_ROAD_TEXT, w.look.language), expected));
        ASSERT_EQ(w.catalog.roads.size(), expected.size());
        const std::vector<uint32_t> positions = matchingPositions(expected, text);
        const std::vector<WideString> rows = listRows(w.results.resultList);
        const std::vector<LRESULT> data = listItemData(w.results.resultList);
        ASSERT_EQ(rows.size(), positions.size()) << utf8(text);
        ASSERT_EQ(data.size(), positions.size());
        for (size_t r = 0; r < positions.size(); ++r) {
            EXPECT_EQ(rows[r], sectionLabel(expected[positions[r]])) << r;
            EXPECT_EQ(data[r], static_cast<LRESULT>(positions[r])) << r;
        }
        EXPECT_EQ(w.results.resultPositions, positions);
        if (positions.empty()) {
            EXPECT_EQ(w.results.candidate.index, -1);
        } else {
            EXPECT_EQ(w.results.candidate.index, static_cast<int32_t>(positions[0]));
            EXPECT_EQ(w.results.candidate.miles,
                      routeLengthMiles(decodePoints(expected[positions[0]])));
            EXPECT_EQ(w.results.candidate.measure.steps,
                      stepLengthsMiles(decodePoints(expected[positions[0]])));
        }

        platform::setResourceModule(refused.module);
        reloadCatalog(w);
        EXPECT_TRUE(w.catalog.roads.empty()) << utf8(text);
        EXPECT_TRUE(listRows(w.results.resultList).empty());
        EXPECT_TRUE(w.results.resultPositions.empty());
        EXPECT_EQ(w.results.candidate.index, -1);
        EXPECT_EQ(utf8(windowText(w.status.edit)), "The road catalog could not be read.");
        EXPECT_EQ(utf8(windowText(w.results.lengthLabel)), "\u2014");
    }
}

}  // namespace

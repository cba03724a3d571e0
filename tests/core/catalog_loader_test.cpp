#include <gtest/gtest.h>

#include "catalog/byte_order.h"
#include "catalog/catalog_loader.h"
#include "catalog/container_writer.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "platform/platform.h"
#include "tests/support/test_catalog.h"

namespace {

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;

// A catalog that a load must replace, whatever its outcome.
RoadCatalog staleCatalog() {
    RoadCatalog stale(3);
    for (int i = 0; i < 3; ++i) stale[i].sectionNumber = 100 + i;
    return stale;
}

TEST(BuiltCatalog, AlabamaLoadsWithSectionsNumberedInBlockOrder) {
    ASSERT_TRUE(useBuiltCatalog());
    RoadCatalog catalog = staleCatalog();
    ASSERT_TRUE(loadStateCatalog(ALABAMA, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    ASSERT_FALSE(catalog.empty());
    for (size_t i = 0; i < catalog.size(); ++i) {
        EXPECT_EQ(catalog[i].sectionNumber, static_cast<int32_t>(i + 1));
        EXPECT_GE(catalog[i].pointCount, 2u);
        if (i > 0) {
            EXPECT_GT(catalog[i].packedPoints, catalog[i - 1].packedPoints) << i;
        }
    }
    // The packed points lie inside the container, so they outlive any reload.
    const std::span<const uint8_t> container = platform::catalogContainer();
    EXPECT_GE(catalog.front().packedPoints, container.data() + CONTAINER_HEADER_SIZE);
    EXPECT_LE(catalog.back().packedPoints + 8 * catalog.back().pointCount,
              container.data() + container.size());
}

TEST(BuiltCatalog, HasAllStatesInAscendingOrderWithoutGaps) {
    ASSERT_TRUE(useBuiltCatalog());
    const std::span<const uint8_t> container = platform::catalogContainer();
    ASSERT_GE(container.size(), CONTAINER_HEADER_SIZE);
    EXPECT_EQ(loadU32(container.data()), CONTAINER_MAGIC);
    EXPECT_EQ(loadU32(container.data() + 4), 51u);
    uint64_t next = CONTAINER_HEADER_SIZE;
    for (int i = 0; i < STATE_COUNT; ++i) {
        const uint8_t* entry = container.data() + 8 + 12 * i;
        EXPECT_EQ(static_cast<int32_t>(loadU32(entry)), StateTable[i].fipsCode);
        EXPECT_EQ(loadU32(entry + 4), next) << StateTable[i].fipsCode;
        next += loadU32(entry + 8);
        RoadCatalog catalog;
        EXPECT_TRUE(loadStateCatalog(i, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog))
            << StateTable[i].fipsCode;
        EXPECT_FALSE(catalog.empty()) << StateTable[i].fipsCode;
    }
    EXPECT_EQ(next, container.size());
}

TEST(BuiltCatalog, ColoradoHoldsItsFourPenaBlvdSections) {
    ASSERT_TRUE(useBuiltCatalog());
    RoadCatalog catalog;
    ASSERT_TRUE(loadStateCatalog(COLORADO, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    size_t found = 0;
    for (const RoadSection& section : catalog)
        if (section.name == u"Pe\u00f1a Blvd")
            ++found;
    EXPECT_EQ(found, 4u);
}

// All 51 states with two sections each; `breakBlock` spoils the block of one state.
std::vector<uint8_t> containerWithBrokenBlock(int brokenIndex) {
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) {
        const int64_t x = -100000000 + state.fipsCode * 1000;
        states.push_back({state.fipsCode,
                          {{"Main St", {{x, 40000000}, {x + 10, 40000010}}},
                           {"", {{x, 41000000}, {x, 41000100}, {x + 5, 41000200}}}}});
    }
    std::vector<uint8_t> container = writeContainer(states);
    // One more section than the block holds: the reader runs out of records.
    const uint8_t* entry = container.data() + 8 + 12 * brokenIndex;
    uint8_t* block = container.data() + loadU32(entry + 4);
    storeU32(block, loadU32(block) + 1);
    return container;
}

TEST(CatalogLoader, ABrokenBlockFailsOnlyItsStateAndLeavesTheCatalogEmpty) {
    constexpr int broken = 17;  // Kentucky
    ASSERT_TRUE(useTestContainer(containerWithBrokenBlock(broken)));

    RoadCatalog catalog;
    ASSERT_TRUE(loadStateCatalog(ALABAMA, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    ASSERT_EQ(catalog.size(), 2u);
    EXPECT_FALSE(loadStateCatalog(broken, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    EXPECT_TRUE(catalog.empty()) << "never keeps the previous state's sections";

    for (int i = 0; i < STATE_COUNT; ++i) {
        RoadCatalog loaded = staleCatalog();
        EXPECT_EQ(loadStateCatalog(i, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), loaded),
                  i != broken)
            << StateTable[i].fipsCode;
        if (i == broken) {
            EXPECT_TRUE(loaded.empty());
            continue;
        }
        ASSERT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[0].name, u"Main St");
        EXPECT_EQ(loaded[1].name, u"Unnamed road");
        EXPECT_EQ(loaded[0].sectionNumber, 1);
        EXPECT_EQ(loaded[1].sectionNumber, 2);
        EXPECT_DOUBLE_EQ(decodePoints(loaded[0])[0].longitude,
                         (-100000000 + StateTable[i].fipsCode * 1000) * 1e-6);
    }
}

TEST(CatalogLoader, NoContainerIsAFailedLoad) {
    useNoContainer();
    RoadCatalog catalog = staleCatalog();
    EXPECT_FALSE(loadStateCatalog(ALABAMA, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    EXPECT_TRUE(catalog.empty());
}

TEST(CatalogLoader, ReloadingTheSameStateRebuildsItFromTheContainer) {
    ASSERT_TRUE(useTestContainer(containerWithBrokenBlock(50)));
    RoadCatalog catalog;
    ASSERT_TRUE(loadStateCatalog(COLORADO, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog));
    EXPECT_EQ(catalog[1].name, u"Unnamed road");
    ASSERT_TRUE(loadStateCatalog(COLORADO, pick(UNNAMED_ROAD_TEXT, UiLanguage::French), catalog));
    EXPECT_EQ(catalog[1].name, u"Route sans nom") << "names are built anew in the current language";
    ASSERT_EQ(catalog.size(), 2u);
}

}  // namespace

// The state map's scene built from a state's sections and the county outlines: what it holds
// with and without readable outlines, and a build that is no longer wanted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "catalog/outline_writer.h"
#include "catalog/state_table.h"
#include "paint/map_scene.h"
#include "tests/support/fixture_catalog.h"

namespace {

constexpr int32_t D = 1'000'000;  // a degree in microdegrees
constexpr int32_t COLORADO = 8;

void addBox(StateOutlines& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    s.rings.push_back({static_cast<uint32_t>(s.points.size()), 5});
    s.points.insert(s.points.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// A resource in which the state `fipsCode` is [-106,-104]x[38,40] in degrees, two counties side
// by side filling it, and every other state has no outlines.
std::vector<uint8_t> outlineResourceOf(int32_t fipsCode) {
    std::vector<StateOutlines> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}, {}, 0, {}});
    StateOutlines& s = *std::find_if(states.begin(), states.end(), [&](const StateOutlines& o) {
        return o.fipsCode == fipsCode;
    });
    addBox(s, -106 * D, 38 * D, -104 * D, 40 * D);
    s.stateRingCount = 1;
    addBox(s, -106 * D, 38 * D, -105 * D, 40 * D);
    s.counties.push_back({fipsCode * 1000 + 1, u"West", 1, 1});
    addBox(s, -105 * D, 38 * D, -104 * D, 40 * D);
    s.counties.push_back({fipsCode * 1000 + 3, u"East", 2, 1});
    return writeOutlineResource(states);
}

int coloradoRow() {
    for (size_t i = 0; i < StateTable.size(); ++i)
        if (StateTable[i].fipsCode == COLORADO)
            return static_cast<int>(i);
    return -1;
}

TEST(MapScene, HoldsTheSectionsAndWhateverOutlinesCanBeRead) {
    const RoadCatalog shapes = fixtureCatalog(
        coloradoRow(), {{"A", {{-105'500'000, 39'000'000}, {-105'400'000, 39'100'000}}},
                        {"B", {{-104'500'000, 38'500'000}, {-104'600'000, 38'400'000}}}});
    ASSERT_EQ(shapes.size(), 2u);
    const std::vector<uint8_t> colorado = outlineResourceOf(COLORADO);
    struct Case {
        const char* what;
        std::span<const uint8_t> resource;
        OutlineFault fault;
        uint32_t stateRings;
        uint32_t countyRings;
    };
    const Case cases[] = {
        {"the state's outlines", colorado, OutlineFault::None, 1, 2},
        {"no resource", {}, OutlineFault::Missing, 0, 0},
        {"a resource cut off in its header", std::span(colorado).first(6), OutlineFault::BadHeader,
         0, 0},
    };
    const std::atomic<bool> goOn{false};
    for (const Case& c : cases) {
        const std::unique_ptr<MapScene> scene = buildMapScene(shapes, c.resource, COLORADO, goOn);
        ASSERT_NE(scene, nullptr) << c.what;
        EXPECT_EQ(scene->outlineRead.fault, c.fault) << c.what;
        EXPECT_EQ(scene->sections->lineCount(), 2u) << c.what;
        EXPECT_EQ(scene->stateRings.lineCount(), c.stateRings) << c.what;
        EXPECT_EQ(scene->countyRings.lineCount(), c.countyRings) << c.what;
        EXPECT_EQ(scene->outlines.counties.size(), c.countyRings) << c.what;
        // Fitted to the roads and the outline alike; the squeeze is that of about 39 degrees.
        EXPECT_FALSE(sceneBox(*scene).empty()) << c.what;
        EXPECT_NEAR(scene->stateSqueeze, 0.777, 0.02) << c.what;
        EXPECT_EQ(scene->pickIndex, nullptr) << c.what;
    }
}

TEST(MapScene, ABuildNoLongerWantedAnswersNothing) {
    const RoadCatalog shapes = fixtureCatalog(
        coloradoRow(), {{"A", {{-105'500'000, 39'000'000}, {-105'400'000, 39'100'000}}}});
    const std::atomic<bool> stop{true};
    EXPECT_EQ(buildMapScene(shapes, outlineResourceOf(COLORADO), COLORADO, stop), nullptr);
}

}  // namespace

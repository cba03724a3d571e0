#include <gtest/gtest.h>

#include <functional>

#include "catalog/byte_order.h"
#include "catalog/outline_resource.h"
#include "catalog/outline_writer.h"
#include "catalog/state_table.h"
#include "platform/platform.h"
#include "tests/support/test_catalog.h"

namespace {

// A closed square ring of `side` microdegrees with its corner at (x, y).
void addSquare(StateOutlines& s, int32_t x, int32_t y, int32_t side) {
    s.rings.push_back({static_cast<uint32_t>(s.points.size()), 5});
    s.points.insert(s.points.end(),
                    {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
}

// Colorado with two counties side by side and a state ring around both; every other state
// empty.
std::vector<StateOutlines> twoCountyStates() {
    std::vector<StateOutlines> states;
    for (const StateInfo& info : StateTable) {
        StateOutlines s;
        s.fipsCode = info.fipsCode;
        if (info.fipsCode == 8) {
            s.rings.push_back({0, 7});
            s.points = {{-105000000, 39000000}, {-104000000, 39000000}, {-103000000, 39000000},
                        {-103000000, 40000000}, {-104000000, 40000000}, {-105000000, 40000000},
                        {-105000000, 39000000}};
            s.stateRingCount = 1;
            addSquare(s, -105000000, 39000000, 1000000);
            s.counties.push_back({8001, u"Adams", 1, 1});
            addSquare(s, -104000000, 39000000, 1000000);
            s.counties.push_back({8005, u"Arapahoe", 2, 1});
        }
        states.push_back(std::move(s));
    }
    return states;
}

// The offset of Colorado's block and the resource.
struct Written {
    std::vector<uint8_t> bytes;
    uint64_t coloradoBlock;
};

Written written(const std::vector<StateOutlines>& states) {
    Written w{writeOutlineResource(states), 0};
    w.coloradoBlock = loadU32(w.bytes.data() + 8 + 5 * OUTLINE_DIRECTORY_ENTRY_SIZE + 4);
    return w;
}

TEST(OutlineResource, ReadsBackWhatWasWritten) {
    const std::vector<StateOutlines> states = twoCountyStates();
    const Written w = written(states);
    StateOutlines read;
    ASSERT_TRUE(readStateOutlines(w.bytes, 8, read).ok());
    EXPECT_EQ(read.fipsCode, 8);
    EXPECT_EQ(read.stateRingCount, 1u);
    ASSERT_EQ(read.counties.size(), 2u);
    EXPECT_EQ(read.counties[1].name, u"Arapahoe");
    EXPECT_EQ(read.counties[1].fipsCode, 8005);
    EXPECT_EQ(read.counties[1].firstRing, 2u);
    ASSERT_EQ(read.points.size(), states[5].points.size());
    for (size_t i = 0; i < read.points.size(); ++i) {
        EXPECT_EQ(read.points[i].longitude, states[5].points[i].longitude) << i;
        EXPECT_EQ(read.points[i].latitude, states[5].points[i].latitude) << i;
    }
    // A state without outlines is a valid, empty block.
    ASSERT_TRUE(readStateOutlines(w.bytes, 56, read).ok());
    EXPECT_TRUE(read.rings.empty());
    EXPECT_TRUE(read.counties.empty());
    // Written twice, the same bytes.
    EXPECT_EQ(writeOutlineResource(states), w.bytes);
}

TEST(OutlineResource, KeepsTheExtremesOfTheGlobeAndASurrogatePair) {
    std::vector<StateOutlines> states = twoCountyStates();
    StateOutlines& co = states[5];
    co.points[1] = {180000000, -90000000};
    co.points[2] = {-180000000, 90000000};
    co.counties[0].name = u"Dos \U0001F600 Ríos";
    const Written w = written(states);
    StateOutlines read;
    ASSERT_TRUE(readStateOutlines(w.bytes, 8, read).ok());
    EXPECT_EQ(read.points[1].longitude, 180000000);
    EXPECT_EQ(read.points[2].latitude, 90000000);
    EXPECT_EQ(read.counties[0].name, co.counties[0].name);
}

// Each case damages the records (before writing) or the bytes (after) and names the fault the
// reader must give.
struct Case {
    const char* what;
    std::function<void(std::vector<StateOutlines>&)> records;
    std::function<void(Written&)> bytes;
    OutlineFault fault;
};

void setName(std::vector<StateOutlines>& s, WideString name) {
    s[5].counties[0].name = std::move(name);
}

TEST(OutlineResource, RefusesEachBrokenRuleWithItsReason) {
    const Case cases[] = {
        {"no bytes at all", nullptr, [](Written& w) { w.bytes.clear(); }, OutlineFault::Missing},
        {"shorter than the header", nullptr, [](Written& w) { w.bytes.resize(100); },
         OutlineFault::BadHeader},
        {"wrong magic", nullptr, [](Written& w) { w.bytes[0] ^= 1; }, OutlineFault::BadHeader},
        {"wrong state count", nullptr, [](Written& w) { storeU32(w.bytes.data() + 4, 50); },
         OutlineFault::BadHeader},
        {"a directory entry out of table order", nullptr,
         [](Written& w) { storeU32(w.bytes.data() + 8, 2); }, OutlineFault::BadDirectory},
        {"a block past the end", nullptr,
         [](Written& w) { storeU32(w.bytes.data() + 8 + 50 * 12 + 8, 1000); },
         OutlineFault::BadDirectory},
        {"a block inside the header", nullptr,
         [](Written& w) { storeU32(w.bytes.data() + 8 + 4, 100); }, OutlineFault::BadDirectory},
        {"a county count past its bound", nullptr,
         [](Written& w) { storeU32(w.bytes.data() + w.coloradoBlock + 4, 1001); },
         OutlineFault::BadCount},
        {"counties without a state outline",
         [](std::vector<StateOutlines>& s) {
             s[5].rings.erase(s[5].rings.begin());
             s[5].stateRingCount = 0;
             for (CountyOutline& c : s[5].counties) --c.firstRing;
         },
         nullptr, OutlineFault::BadCount},
        {"a ring of three points",
         [](std::vector<StateOutlines>& s) {
             s[5].rings[1].pointCount = 3;
             s[5].points[s[5].rings[1].firstPoint + 2] = s[5].points[s[5].rings[1].firstPoint];
         },
         nullptr, OutlineFault::BadRing},
        {"a ring not closed", [](std::vector<StateOutlines>& s) { s[5].points[6].latitude += 1; },
         nullptr, OutlineFault::BadRing},
        {"a ring count past the bytes", nullptr,
         [](Written& w) { storeU32(w.bytes.data() + w.coloradoBlock + 8, 1000000); },
         OutlineFault::BadRing},
        {"an overlong varint", nullptr,
         [](Written& w) {
             // The first step of the state ring: five continuation bytes.
             for (int i = 0; i < 5; ++i) w.bytes[w.coloradoBlock + 20 + i] = 0x80;
         },
         OutlineFault::BadRing},
        {"a longitude past 180",
         [](std::vector<StateOutlines>& s) { s[5].points[2].longitude = 180000001; }, nullptr,
         OutlineFault::BadCoordinate},
        {"a latitude past -90",
         [](std::vector<StateOutlines>& s) { s[5].points[0].latitude = -90000001; }, nullptr,
         OutlineFault::BadCoordinate},
        {"a county of another state",
         [](std::vector<StateOutlines>& s) { s[5].counties[0].fipsCode = 9001; }, nullptr,
         OutlineFault::BadCounty},
        {"counties out of order",
         [](std::vector<StateOutlines>& s) { s[5].counties[1].fipsCode = 8001; }, nullptr,
         OutlineFault::BadCounty},
        {"an empty name", [](std::vector<StateOutlines>& s) { setName(s, u""); }, nullptr,
         OutlineFault::BadName},
        {"a name with a control character",
         [](std::vector<StateOutlines>& s) { setName(s, u"Ad\nams"); }, nullptr,
         OutlineFault::BadName},
        {"a name with a lone surrogate",
         [](std::vector<StateOutlines>& s) { setName(s, WideString(u"Ad") + char16_t(0xD800)); },
         nullptr, OutlineFault::BadName},
        {"a name too long", [](std::vector<StateOutlines>& s) { setName(s, WideString(65, u'a')); },
         nullptr, OutlineFault::BadName},
        {"a block one byte short of its last ring", nullptr,
         [](Written& w) {
             uint8_t* entry = w.bytes.data() + 8 + 5 * 12;
             storeU32(entry + 8, loadU32(entry + 8) - 1);
         },
         OutlineFault::BadRing},
        {"a block longer than its records", nullptr,
         [](Written& w) {
             // Colorado's block grows into the empty block of the next state (8 bytes).
             uint8_t* entry = w.bytes.data() + 8 + 5 * 12;
             storeU32(entry + 8, loadU32(entry + 8) + 8);
         },
         OutlineFault::TrailingBytes},
    };
    for (const Case& c : cases) {
        std::vector<StateOutlines> states = twoCountyStates();
        if (c.records)
            c.records(states);
        Written w = written(states);
        if (c.bytes)
            c.bytes(w);
        StateOutlines read;
        read.points.push_back({1, 1});
        const OutlineReadResult result = readStateOutlines(w.bytes, 8, read);
        EXPECT_EQ(result.fault, c.fault) << c.what;
        EXPECT_TRUE(read.points.empty() && read.rings.empty() && read.counties.empty()) << c.what;
    }
}

TEST(OutlineResource, AnswersUnknownStateForAFipsCodeNotInTheTable) {
    const Written w = written(twoCountyStates());
    StateOutlines read;
    EXPECT_EQ(readStateOutlines(w.bytes, 3, read).fault, OutlineFault::UnknownState);
}

TEST(OutlineResource, EveryFaultHasItsOwnTextInEachLanguage) {
    for (int f = 0; f <= static_cast<int>(OutlineFault::TrailingBytes); ++f) {
        const TextId t = outlineFaultText(static_cast<OutlineFault>(f));
        for (const char16_t* text : textCatalogue()[static_cast<size_t>(t)].text) {
            ASSERT_NE(text, nullptr);
            EXPECT_GT(std::char_traits<char16_t>::length(text), 10u) << f;
        }
        if (f > 0) {
            EXPECT_NE(
                std::u16string(pick(t, UiLanguage::English)),
                pick(outlineFaultText(static_cast<OutlineFault>(f - 1)), UiLanguage::English));
        }
    }
}

// The resource the build made from counties-10m.json: every state reads, with its counties.
TEST(OutlineResource, TheBuiltResourceHoldsEveryStateAndCounty) {
    const std::span<const uint8_t> resource = builtOutlines();
    if (resource.empty())
        GTEST_SKIP() << "no outline resource in this build";
    size_t counties = 0;
    for (const StateInfo& info : StateTable) {
        StateOutlines read;
        ASSERT_TRUE(readStateOutlines(resource, info.fipsCode, read).ok()) << info.fipsCode;
        EXPECT_GT(read.stateRingCount, 0u);
        counties += read.counties.size();
    }
    // The 2017 counties and county equivalents of the 50 states and DC.
    EXPECT_EQ(counties, 3142u);
}

}  // namespace

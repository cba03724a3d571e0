#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "catalog/byte_order.h"
#include "catalog/container_reader.h"
#include "catalog/container_writer.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "catalog/zigzag_coding.h"
#include "platform/platform.h"
#include "tests/support/random_sections.h"

namespace {

// A container with all 51 states; `blocks` replaces the block of the states it names.
struct ContainerBuilder {
    std::vector<StateSource> states;
    ContainerBuilder() {
        for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    }
    std::vector<uint8_t> build() const { return writeContainer(states); }
};

void setEntryField(std::vector<uint8_t>& c, int index, int field, uint32_t v) {
    storeU32(c.data() + 8 + 12 * index + 4 * field, v);
}

// A single-state container whose block is given byte for byte. The other 50 directory
// entries point at empty blocks before it, so the given block is the last thing in the
// container: a record that runs past its block runs past the container too, where
// AddressSanitizer sees a reader that went on without its bounds check.
std::vector<uint8_t> containerWithBlock(int32_t fips, const std::vector<uint8_t>& block) {
    std::vector<uint8_t> c(CONTAINER_HEADER_SIZE, 0);
    storeU32(c.data(), CONTAINER_MAGIC);
    storeU32(c.data() + 4, 51);
    int slot = 0;
    int wantedSlot = -1;
    for (const StateInfo& state : StateTable) {
        setEntryField(c, slot, 0, static_cast<uint32_t>(state.fipsCode));
        if (state.fipsCode == fips) {
            wantedSlot = slot++;
            continue;
        }
        const std::vector<uint8_t> empty = {0, 0, 0, 0};
        setEntryField(c, slot, 1, static_cast<uint32_t>(c.size()));
        setEntryField(c, slot, 2, static_cast<uint32_t>(empty.size()));
        c.insert(c.end(), empty.begin(), empty.end());
        ++slot;
    }
    if (wantedSlot >= 0) {
        setEntryField(c, wantedSlot, 1, static_cast<uint32_t>(c.size()));
        setEntryField(c, wantedSlot, 2, static_cast<uint32_t>(block.size()));
        c.insert(c.end(), block.begin(), block.end());
    }
    return c;
}

std::vector<uint8_t> u32s(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values) {
        uint8_t b[4];
        storeU32(b, v);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<uint8_t> WORKED_PACKED = {0x01, 0xb8, 0x01, 0xbe, 0x98, 0x46, 0xdf, 0xee,
                                            0x00, 0x00, 0x10, 0x04, 0x2d, 0xa2, 0x00, 0x00,
                                            0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x00};

std::vector<uint8_t> workedRecord() {
    return concat({u32s({7, 3}), {'C', 'a', 'p', 'i', 't', 'o', 'l'}, WORKED_PACKED});
}

bool read(const std::vector<uint8_t>& c, int32_t fips, std::vector<RoadSection>& out,
          WideView unnamedName = pick(UNNAMED_ROAD_TEXT, UiLanguage::English)) {
    out.clear();
    return readStateBlock(std::span<const uint8_t>(c.data(), c.size()), fips, unnamedName, out);
}

TEST(ContainerReader, WorkedExampleDecodesBitForBit) {
    const std::vector<uint8_t> record = workedRecord();
    ASSERT_EQ(record.size(), 39u);
    const auto c = containerWithBlock(11, concat({u32s({1}), record}));
    std::vector<RoadSection> sections;
    ASSERT_TRUE(read(c, 11, sections));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, u"Capitol");
    EXPECT_EQ(sections[0].sectionNumber, 1);
    const std::vector<GeoPoint> points = decodePoints(sections[0]);
    ASSERT_EQ(points.size(), 3u);
    const int64_t sums[3][2] = {
        {-77000577, 38893404}, {-77000578, 38893499}, {-76998454, 38894046}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].longitude, static_cast<double>(sums[i][0]) * 1e-6);
        EXPECT_EQ(points[i].latitude, static_cast<double>(sums[i][1]) * 1e-6);
    }
    EXPECT_EQ(points[0].longitude, -77.00057699999999);  // a product, not a division
}

TEST(ContainerReader, WriterProducesTheWorkedExampleBytes) {
    std::vector<uint8_t> record;
    appendSectionRecord(
        record, {"Capitol", {{-77000577, 38893404}, {-77000578, 38893499}, {-76998454, 38894046}}});
    EXPECT_EQ(record, workedRecord());
}

TEST(ContainerReader, ZigzagValues) {
    struct Case {
        uint32_t coded;
        int64_t value;
    };
    const Case cases[] = {{0, 0},
                          {1, -1},
                          {2, 1},
                          {3, -2},
                          {4, 2},
                          {4294967294u, 2147483647},
                          {4294967295u, -2147483648LL}};
    for (const Case& c : cases) {
        EXPECT_EQ(zigzagDecode(c.coded), c.value) << c.coded;
        EXPECT_EQ(zigzagEncode(static_cast<int32_t>(c.value)), c.coded) << c.value;
    }
}

TEST(ContainerReader, AcceptanceRules) {
    const auto twoPoints = concat({u32s({0, 2}), std::vector<uint8_t>(16, 0)});
    const auto validBlock = concat({u32s({1}), twoPoints});
    const auto valid = containerWithBlock(1, validBlock);

    struct Case {
        const char* what;
        std::vector<uint8_t> container;
        int32_t fips;
        bool accepted;
    };
    std::vector<Case> cases;
    cases.push_back({"valid block", valid, 1, true});
    {
        auto c = valid;
        c.resize(619);
        cases.push_back({"619-byte container", c, 1, false});
    }
    {
        auto c = valid;
        c[0] = 'X';
        cases.push_back({"wrong magic", c, 1, false});
    }
    for (uint32_t count : {50u, 52u}) {
        auto c = valid;
        storeU32(c.data() + 4, count);
        cases.push_back({count == 50 ? "header count 50" : "header count 52", c, 1, false});
    }
    cases.push_back({"code absent from directory", valid, 3, false});
    {
        auto c = valid;
        setEntryField(c, 0, 1, static_cast<uint32_t>(c.size()) + 1);
        cases.push_back({"block offset past the end", c, 1, false});
    }
    {
        auto c = valid;
        setEntryField(c, 0, 1, static_cast<uint32_t>(c.size()));
        setEntryField(c, 0, 2, 4);
        cases.push_back({"block offset equal to the size, then refused by size", c, 1, false});
    }
    {
        auto c = valid;
        setEntryField(c, 0, 2, 3);
        cases.push_back({"block size below 4", c, 1, false});
    }
    {
        auto c = valid;
        setEntryField(c, 0, 1, 0xFFFFFFF0u);
        setEntryField(c, 0, 2, 0xFFFFFFF0u);
        cases.push_back({"offset plus size that would wrap 32 bits", c, 1, false});
    }
    {
        auto c = containerWithBlock(1, validBlock);
        setEntryField(c, 0, 2, static_cast<uint32_t>(c.size()));
        cases.push_back({"block size beyond the container", c, 1, false});
    }
    cases.push_back({"empty block of size 4", containerWithBlock(1, u32s({0})), 1, true});
    cases.push_back(
        {"empty block of size 5", containerWithBlock(1, concat({u32s({0}), {0}})), 1, false});
    cases.push_back({"fewer than 8 bytes for a record header",
                     containerWithBlock(1, concat({u32s({1}), {0, 0, 0, 0, 2, 0, 0}})), 1, false});
    cases.push_back({"name runs one byte past the block",
                     containerWithBlock(1, concat({u32s({1, 17, 2}), std::vector<uint8_t>(16, 0)})),
                     1, false});
    for (uint32_t n : {0u, 1u}) {
        cases.push_back(
            {n == 0 ? "point count 0" : "point count 1",
             containerWithBlock(1, concat({u32s({1, 0, n}), std::vector<uint8_t>(8 * n, 0)})), 1,
             false});
    }
    cases.push_back({"points run one byte past the block",
                     containerWithBlock(1, concat({u32s({1, 0, 2}), std::vector<uint8_t>(15, 0)})),
                     1, false});
    // A reader that took these points would look for the second record's header past the end.
    cases.push_back({"points of the first of two records run one byte past the block",
                     containerWithBlock(1, concat({u32s({2, 0, 2}), std::vector<uint8_t>(15, 0)})),
                     1, false});
    cases.push_back(
        {"huge point count whose 8n would wrap 32 bits",
         containerWithBlock(1, concat({u32s({1, 0, 0x20000001u}), std::vector<uint8_t>(8, 0)})), 1,
         false});
    cases.push_back({"one spare byte after the last record",
                     containerWithBlock(1, concat({validBlock, {0}})), 1, false});
    cases.push_back({"section count larger than the records present",
                     containerWithBlock(1, concat({u32s({2}), twoPoints})), 1, false});
    cases.push_back({"section count 0xFFFFFFFF",
                     containerWithBlock(1, concat({u32s({0xFFFFFFFFu}), twoPoints})), 1, false});

    for (const Case& c : cases) {
        // A copy of exactly the container's bytes, with no spare capacity behind them, so
        // that a read past the end lands in AddressSanitizer's red zone.
        const std::vector<uint8_t> exact(c.container.begin(), c.container.end());
        std::vector<RoadSection> sections;
        EXPECT_EQ(read(exact, c.fips, sections), c.accepted) << c.what;
        // The records without names decoded, gathered or handed over one by one, under the
        // same rules.
        std::vector<StoredSection> records, handed;
        EXPECT_EQ(readStateRecords(exact, c.fips, records), c.accepted) << c.what;
        EXPECT_EQ(readStateRecords(exact, c.fips,
                                   [&](const StoredSection& record) { handed.push_back(record); }),
                  c.accepted)
            << c.what;
        if (!c.accepted)
            continue;
        ASSERT_EQ(records.size(), sections.size()) << c.what;
        ASSERT_EQ(handed.size(), sections.size()) << c.what;
        for (size_t k = 0; k < sections.size(); ++k) {
            EXPECT_EQ(records[k].packedPoints, sections[k].packedPoints) << c.what;
            EXPECT_EQ(records[k].pointCount, sections[k].pointCount) << c.what;
            EXPECT_EQ(handed[k].packedPoints, sections[k].packedPoints) << c.what;
            EXPECT_EQ(handed[k].nameLength, records[k].nameLength) << c.what;
        }
    }
}

TEST(ContainerReader, EarlierOfTwoDirectoryEntriesWins) {
    ContainerBuilder builder;
    builder.states[1].sections.push_back({"Second", {{1, 1}, {2, 2}}});
    auto c = builder.build();
    // Entry 0 now also claims FIPS 2 but keeps Alabama's empty block.
    setEntryField(c, 0, 0, 2);
    std::vector<RoadSection> sections;
    ASSERT_TRUE(read(c, 2, sections));
    EXPECT_TRUE(sections.empty());
}

TEST(ContainerReader, DirectoryIsSearchedByCodeNotPosition) {
    ContainerBuilder builder;
    builder.states[11].sections.push_back(
        {"Kamehameha Hwy", {{-157000000, 21000000}, {-157000100, 21000100}}});
    const auto c = builder.build();
    std::vector<RoadSection> sections;
    ASSERT_TRUE(read(c, 15, sections));  // Hawaii is row 11, code 15
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, u"Kamehameha Hwy");
    ASSERT_TRUE(read(c, 12, sections));
    EXPECT_TRUE(sections.empty());
}

TEST(ContainerReader, NamesAndNumbers) {
    struct Case {
        UiLanguage language;
        const char16_t* unnamed;
    };
    const Case cases[] = {{UiLanguage::English, u"Unnamed road"},
                          {UiLanguage::Spanish, u"Carretera sin nombre"},
                          {UiLanguage::French, u"Route sans nom"},
                          {static_cast<UiLanguage>(7), u"Unnamed road"}};
    ContainerBuilder builder;
    builder.states[0].sections = {{"Pe\xc3\xb1"
                                   "a",
                                   {{0, 0}, {1, 1}}},
                                  {"", {{0, 0}, {1, 1}}},
                                  {"Bad \xff byte", {{0, 0}, {1, 1}}},
                                  {std::string("Nul\0in", 6), {{0, 0}, {1, 1}}}};
    const auto c = builder.build();
    for (const Case& language : cases) {
        std::vector<RoadSection> sections;
        ASSERT_TRUE(read(c, 1, sections, pick(UNNAMED_ROAD_TEXT, language.language)));
        ASSERT_EQ(sections.size(), 4u);
        EXPECT_EQ(sections[0].name, (WideString{u'P', u'e', 0x00F1, u'a'}));
        EXPECT_EQ(sections[1].name, language.unnamed);
        EXPECT_EQ(sections[2].name, WideString(u"Bad \uFFFD byte"));
        EXPECT_EQ(sections[3].name, WideString(u"Nul\0in", 6));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(sections[i].sectionNumber, i + 1);
    }
}

TEST(ContainerReader, EachSectionRestartsItsSums) {
    ContainerBuilder builder;
    builder.states[0].sections = {{"A", {{5000000, 6000000}, {5000001, 6000002}}},
                                  {"B", {{-1, -2}, {3, 4}}}};
    const auto c = builder.build();
    std::vector<RoadSection> sections;
    ASSERT_TRUE(read(c, 1, sections));
    const auto second = decodePoints(sections[1]);
    EXPECT_EQ(second[0].longitude, -1 * 1e-6);
    EXPECT_EQ(second[0].latitude, -2 * 1e-6);
    EXPECT_EQ(second[1].longitude, 3 * 1e-6);
}

// Damaged point bytes pass every structural rule of the block, so the block still loads; a
// section whose running sums leave the coordinate range decodes to no points at all, so that
// nothing of it is measured, drawn or written, while its neighbours stay whole.
TEST(ContainerReader, SectionWithAPointOutOfRangeDecodesToNothing) {
    struct Case {
        const char* what;
        std::vector<MicroPoint> points;
        bool decoded;
    };
    const std::vector<Case> cases = {
        {"the four corners of the range",
         {{-180000000, -90000000},
          {180000000, 90000000},
          {-180000000, 90000000},
          {180000000, -90000000}},
         true},
        {"latitude one microdegree above 90", {{0, 0}, {0, 90000001}}, false},
        {"latitude one microdegree below -90", {{0, -90000001}, {0, 0}}, false},
        {"longitude one microdegree above 180", {{180000001, 0}, {0, 0}}, false},
        {"longitude one microdegree below -180", {{0, 0}, {-180000001, 0}}, false},
        {"only the last of many points", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 95000000}}, false},
        {"out of range and back again", {{0, 0}, {0, 1000000000}, {0, 10000000}}, false},
    };
    for (const Case& c : cases) {
        ContainerBuilder builder;
        builder.states[1].sections = {{"Damaged", c.points}, {"Whole", {{0, 0}, {1, 1}}}};
        const auto container = builder.build();
        std::vector<RoadSection> sections;
        ASSERT_TRUE(read(container, 2, sections)) << c.what;
        ASSERT_EQ(sections.size(), 2u) << c.what;
        EXPECT_EQ(decodePoints(sections[0]).size(), c.decoded ? c.points.size() : 0u) << c.what;
        EXPECT_EQ(decodePoints(sections[1]).size(), 2u) << c.what;
    }
}

// One flipped byte in the highest plane of a latitude throws every later point of the
// section hundreds of degrees off.
TEST(ContainerReader, FlippedHighByteInALongSectionDecodesToNothing) {
    std::vector<MicroPoint> points;
    for (int64_t i = 0; i < 2000; ++i) points.push_back({-150000000 + 97 * i, 61000000 + 53 * i});
    ContainerBuilder builder;
    builder.states[1].sections = {{"Long", points}};
    auto container = builder.build();
    std::vector<RoadSection> sections;
    ASSERT_TRUE(read(container, 2, sections));
    ASSERT_EQ(decodePoints(sections[0]).size(), points.size());
    // Value m = 2i + 1 is the latitude of point i; the highest plane starts at 6n.
    const size_t at = static_cast<size_t>(sections[0].packedPoints - container.data()) +
                      6 * points.size() + 2 * 1000 + 1;
    container[at] ^= 0x40;
    ASSERT_TRUE(read(container, 2, sections));
    EXPECT_TRUE(decodePoints(sections[0]).empty());
}

bool inCoordinateRange(const std::vector<MicroPoint>& points) {
    for (const MicroPoint& p : points)
        if (p.longitude < -180000000 || p.longitude > 180000000 || p.latitude < -90000000 ||
            p.latitude > 90000000)
            return false;
    return true;
}

// Random points anywhere in the coordinate range, its corners among them, so that steps
// cross the whole range.
std::vector<SectionSource> sectionsAcrossTheRange(std::mt19937_64& random, size_t count,
                                                  size_t maxPoints) {
    std::uniform_int_distribution<size_t> pointCount(2, maxPoints);
    std::uniform_int_distribution<int64_t> longitude(-180000000, 180000000);
    std::uniform_int_distribution<int64_t> latitude(-90000000, 90000000);
    std::uniform_int_distribution<int> corner(0, 19);
    std::vector<SectionSource> sections(count);
    for (SectionSource& section : sections) {
        section.nameUtf8 = "Across";
        section.points.resize(pointCount(random));
        for (MicroPoint& point : section.points) {
            const int pick = corner(random);
            point = pick < 4 ? MicroPoint{pick & 1 ? 180000000 : -180000000,
                                          pick & 2 ? 90000000 : -90000000}
                             : MicroPoint{longitude(random), latitude(random)};
        }
    }
    return sections;
}

// Sections whose steps reach both ends of the 32-bit delta range decode exactly while their
// sums stay in the coordinate range, and to nothing once one leaves it.
TEST(ContainerReader, RandomRoundTrip) {
    std::mt19937_64 random(20261218);
    std::mt19937_64 across(7);
    ContainerBuilder builder;
    for (StateSource& state : builder.states) {
        state.sections = randomSections(random, 3, 7000);
        for (SectionSource& section : sectionsAcrossTheRange(across, 3, 7000))
            state.sections.push_back(std::move(section));
    }
    // Random lengths seldom give an empty name, so every seventh state has one among others.
    for (size_t s = 0; s < builder.states.size(); s += 7)
        builder.states[s].sections[1].nameUtf8.clear();
    const auto c = builder.build();
    size_t exact = 0, refused = 0;
    for (const StateSource& state : builder.states) {
        std::vector<RoadSection> sections;
        ASSERT_TRUE(read(c, state.fipsCode, sections)) << state.fipsCode;
        ASSERT_EQ(sections.size(), state.sections.size());
        for (size_t i = 0; i < sections.size(); ++i) {
            const SectionSource& source = state.sections[i];
            EXPECT_EQ(sections[i].sectionNumber, static_cast<int32_t>(i + 1));
            if (source.nameUtf8.empty())
                EXPECT_EQ(wideToUtf8(sections[i].name), "Unnamed road")
                    << state.fipsCode << " #" << i + 1;
            else
                EXPECT_EQ(wideToUtf8(sections[i].name), source.nameUtf8);
            const auto points = decodePoints(sections[i]);
            if (!inCoordinateRange(source.points)) {
                EXPECT_TRUE(points.empty());
                ++refused;
                continue;
            }
            ++exact;
            ASSERT_EQ(points.size(), source.points.size());
            for (size_t p = 0; p < points.size(); ++p) {
                ASSERT_EQ(points[p].longitude,
                          static_cast<double>(source.points[p].longitude) * 1e-6);
                ASSERT_EQ(points[p].latitude,
                          static_cast<double>(source.points[p].latitude) * 1e-6);
            }
        }
    }
    // Both kinds were met.
    EXPECT_GE(exact, 153u);
    EXPECT_GT(refused, 0u);
}

TEST(ContainerWriter, BlockSizeIsTheSizeOfTheEncodedBlock) {
    // The catalog builder reports each state's block size from stateBlockBytes, and the
    // writer sizes the whole container with it before encoding.
    std::mt19937_64 random(7);
    for (size_t count : {0, 1, 2, 17}) {
        const std::vector<SectionSource> sections = randomSections(random, count, 300);
        EXPECT_EQ(stateBlockBytes(sections), encodeStateBlock(sections).size()) << count;
    }
    const std::vector<SectionSource> unnamed = {{"", {{0, 0}, {1, 1}}}};
    EXPECT_EQ(stateBlockBytes(unnamed), 4u + 8u + 16u);
}

// The builder prints the size the streaming writer returns as the catalog's size: it must be
// every byte handed to the sink, header and directory included, and the size of the same
// container made in memory.
TEST(ContainerWriter, TheStreamedSizeIsEveryByteGiven) {
    std::mt19937_64 random(11);
    ContainerBuilder empty;
    ContainerBuilder filled;
    for (size_t i = 0; i < filled.states.size(); i += 7)
        filled.states[i].sections = randomSections(random, 3, 40);
    for (const ContainerBuilder* builder : {&empty, &filled}) {
        uint64_t given = 0;
        std::vector<uint8_t> streamed;
        const uint64_t size =
            writeContainerTo(builder->states, [&](const uint8_t* bytes, size_t count) {
                given += count;
                streamed.insert(streamed.end(), bytes, bytes + count);
            });
        const std::vector<uint8_t> inMemory = builder->build();
        EXPECT_EQ(size, given);
        EXPECT_EQ(size, inMemory.size());
        EXPECT_TRUE(streamed == inMemory);
    }
    // 51 empty blocks of 4 bytes after the header and directory.
    EXPECT_EQ(writeContainerTo(empty.states, [](const uint8_t*, size_t) {}),
              8u + 51u * 12u + 51u * 4u);
}

TEST(ContainerWriter, RefusesStepsBeyondThe32BitRange) {
    std::vector<uint8_t> out;
    EXPECT_THROW(appendSectionRecord(out, {"x", {{0, 0}, {int64_t(INT32_MAX) + 1, 0}}}),
                 std::invalid_argument);
}

}  // namespace

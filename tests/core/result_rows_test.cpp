// The result rows made on the helper thread against the same work done in one pass: the rows,
// their order, labels and positions, the catalog read, the first row's course to the bit, and
// a block refused after rows were handed over.
#include <gtest/gtest.h>

#include "catalog/byte_order.h"
#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "sheet/result_rows.h"
#include "sheet/road_search.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "tests/support/catalog_file.h"
#include "tests/support/fixture_catalog.h"
#include "tests/support/wide_print.h"

namespace {

constexpr int WYOMING = 50;  // the container's last block

struct Listed {
    std::vector<uint32_t> positions;
    std::vector<WideString> labels;
    size_t chunks = 0;
};

Listed takeAll(ResultRowsJob& job) {
    Listed listed;
    ResultRowChunk chunk;
    while (takeResultRows(job, chunk)) {
        ++listed.chunks;
        EXPECT_EQ(chunk.positions.size(), chunk.labelStarts.size());
        for (size_t r = 0; r < chunk.positions.size(); ++r) {
            listed.positions.push_back(chunk.positions[r]);
            listed.labels.push_back(chunkLabel(chunk, r));
        }
    }
    finishResultRows(job);
    return listed;
}

// What one pass on one thread lists and measures.
void expectOnePassAnswer(const RoadCatalog& catalog, const WideString& query, const Listed& listed,
                         const CandidateCourse& first) {
    const std::vector<uint32_t> expected = matchingPositions(catalog, query);
    ASSERT_EQ(listed.positions, expected) << utf8(query);
    for (size_t r = 0; r < expected.size(); ++r)
        ASSERT_EQ(listed.labels[r], sectionLabel(catalog[expected[r]])) << utf8(query) << r;
    if (expected.empty()) {
        EXPECT_EQ(first.position, -1);
        EXPECT_TRUE(first.points.empty());
        EXPECT_EQ(courseMiles(first), 0.0);
        return;
    }
    EXPECT_EQ(first.position, static_cast<int32_t>(expected[0]));
    const std::vector<GeoPoint> points = decodePoints(catalog[expected[0]]);
    EXPECT_EQ(first.points.size(), points.size());
    // The same bits as the length measured on its own.
    EXPECT_EQ(courseMiles(first), routeLengthMiles(points)) << utf8(query);
}

const WideString QUERIES[] = {u"", u"st", u"MAIN ST", u"pe\u00f1a", u"\u00e9", u"xyzzy"};

TEST(ResultRows, EveryStateReadAndListedAsInOnePass) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    const WideView unnamed = pick(UNNAMED_ROAD_TEXT, UiLanguage::English);
    // One helper for every job, as one window keeps one for all its refills.
    ResultRowsHelper helper;
    for (int state = 0; state < STATE_COUNT; ++state) {
        RoadCatalog expected;
        ASSERT_TRUE(loadStateCatalog(container, state, unnamed, expected, nullptr));
        for (const WideString& query : QUERIES) {
            ResultRowsJob job(helper);
            job.retired = expected;  // a catalog being replaced goes away with the job
            startStateRows(job, container, state, unnamed, prepareNameQuery(query));
            const Listed listed = takeAll(job);
            EXPECT_TRUE(job.read);
            EXPECT_TRUE(job.retired.empty());
            ASSERT_EQ(job.catalog.size(), expected.size()) << state;
            for (size_t p = 0; p < expected.size(); ++p) {
                ASSERT_EQ(job.catalog[p].name, expected[p].name) << state << " " << p;
                ASSERT_EQ(job.catalog[p].packedPoints, expected[p].packedPoints);
                ASSERT_EQ(job.catalog[p].pointCount, expected[p].pointCount);
                ASSERT_EQ(job.catalog[p].sectionNumber, expected[p].sectionNumber);
            }
            expectOnePassAnswer(expected, query, listed, job.first);
        }
        // A keystroke over the loaded catalog lists the same.
        for (const WideString& query : QUERIES) {
            ResultRowsJob job(helper);
            startResultRows(job, expected, prepareNameQuery(query));
            const Listed listed = takeAll(job);
            expectOnePassAnswer(expected, query, listed, job.first);
        }
    }
}

TEST(ResultRows, ChunksMeetInOrderAtEverySize) {
    ResultRowsHelper helper;
    for (const size_t count : {0, 1, 511, 512, 513, 1024, 1537}) {
        std::vector<SectionSource> sections;
        for (size_t k = 0; k < count; ++k)
            sections.push_back({k % 3 == 0 ? "" : "Road " + std::to_string(k),
                                courseNorth(-100000000, 40000000, 10 + static_cast<int64_t>(k))});
        const RoadCatalog catalog = fixtureCatalog(WYOMING, sections);
        ASSERT_EQ(catalog.size(), count);
        for (const WideString& query :
             {WideString(u""), WideString(u"road 1"), WideString(u"unnamed")}) {
            ResultRowsJob job(helper);
            startResultRows(job, catalog, prepareNameQuery(query));
            const Listed listed = takeAll(job);
            expectOnePassAnswer(catalog, query, listed, job.first);
        }
    }
}

// A block refused only at its end, after whole chunks of its rows went out: the job says so,
// its catalog is empty and it has no first row; the helper then serves the next job as usual.
TEST(ResultRows, BlockRefusedAtItsEndReadsAsNothing) {
    std::vector<SectionSource> sections;
    for (int k = 0; k < 1300; ++k)
        sections.push_back({"Road " + std::to_string(k), courseNorth(-100000000, 40000000, 20)});
    // One byte more in the block than its records take: found only after the last record.
    std::vector<uint8_t> longer = containerWithSections(WYOMING, sections);
    longer.push_back(0);
    for (uint64_t i = 0; i < DIRECTORY_ENTRY_COUNT; ++i) {
        uint8_t* entry = longer.data() + 8 + i * DIRECTORY_ENTRY_SIZE;
        if (static_cast<int32_t>(loadU32(entry)) == StateTable[WYOMING].fipsCode)
            storeU32(entry + 8, loadU32(entry + 8) + 1);
    }
    const std::vector<uint8_t>& broken = keptContainer(std::move(longer));
    const std::vector<uint8_t>& whole = keptContainer(containerWithSections(WYOMING, sections));
    const WideView unnamed = pick(UNNAMED_ROAD_TEXT, UiLanguage::English);
    ResultRowsHelper helper;
    {
        ResultRowsJob job(helper);
        startStateRows(job, broken, WYOMING, unnamed, prepareNameQuery(u""));
        const Listed listed = takeAll(job);
        EXPECT_FALSE(job.read);
        EXPECT_GE(listed.chunks, 2u);  // rows went out before the refusal
        EXPECT_TRUE(job.catalog.empty());
        EXPECT_EQ(job.first.position, -1);
    }
    {
        ResultRowsJob job(helper);
        startStateRows(job, {}, WYOMING, unnamed, prepareNameQuery(u""));  // no container
        const Listed listed = takeAll(job);
        EXPECT_FALSE(job.read);
        EXPECT_TRUE(listed.positions.empty());
        EXPECT_TRUE(job.catalog.empty());
    }
    {
        ResultRowsJob job(helper);
        startStateRows(job, whole, WYOMING, unnamed, prepareNameQuery(u"road 12"));
        const Listed listed = takeAll(job);
        EXPECT_TRUE(job.read);
        ASSERT_EQ(job.catalog.size(), sections.size());
        expectOnePassAnswer(job.catalog, u"road 12", listed, job.first);
    }
}

}  // namespace

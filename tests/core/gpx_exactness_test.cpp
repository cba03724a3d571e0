// The writer prints decoded coordinates without printf; its documents must be the bytes that
// one snprintf per line gives, for every coordinate of the real catalog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "gpx/coordinate_text.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "tests/support/catalog_file.h"
#include "tests/support/plain_gpx_writer.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/wide_print.h"

namespace {

std::string printfText(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// microdegreeText either declines or makes printf's text.
void expectAsPrintf(double value, bool taken) {
    char text[MICRODEGREE_TEXT_MAX];
    const size_t length = microdegreeText(value, text);
    EXPECT_EQ(length != 0, taken) << printfText(value);
    if (length != 0) {
        EXPECT_EQ(std::string(text, length), printfText(value));
    }
}

TEST(GpxExactness, MicrodegreeTextIsPrintfsOrNothing) {
    struct Case {
        double value;
        bool taken;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0 * 1e-6, true},
        {-0.0, false},  // printf writes -0.000000
        {1 * 1e-6, true},
        {-1 * 1e-6, true},
        {999999 * 1e-6, true},
        {-77000577 * 1e-6, true},
        {38893404 * 1e-6, true},
        {-159780006 * 1e-6, true},
        {180000000 * 1e-6, true},
        {-2147483648.0 * 1e-6, true},
        {999999999999999.0 * 1e-6, true},
        {1000000000000000.0 * 1e-6, false},  // beyond the range it vouches for
        {123456789012345.0 * 1e-6, true},
        {0.1234565, false},  // not a whole number of microdegrees
        {1.0 / 3.0, false},
        {-77000577 / 1e6, false},  // divided, not multiplied: other bits
        {5e-7, false},
        {nan, false},
        {inf, false},
        {-inf, false},
        {1e300, false},
    };
    for (const Case& c : cases) expectAsPrintf(c.value, c.taken);

    // Whole microdegrees anywhere up to ±1e9 degrees.
    std::mt19937_64 random(8);
    std::uniform_int_distribution<long long> sum(-999'999'999'999'999, 999'999'999'999'999);
    for (int i = 0; i < 200000; ++i) expectAsPrintf(static_cast<double>(sum(random)) * 1e-6, true);
}

// The writer prints the decoded sums themselves: their text must be printf's of the decoded
// double, at each digit count's edges and anywhere in the range.
TEST(GpxExactness, MicrodegreeSumTextIsPrintfsOfTheDecodedValue) {
    auto expectSum = [](int64_t k) {
        char text[MICRODEGREE_TEXT_MAX];
        const size_t length = microdegreeSumText(k, text);
        EXPECT_EQ(std::string(text, length), printfText(static_cast<double>(k) * 1e-6)) << k;
    };
    for (int64_t edge = 1; edge <= MICRODEGREE_SUM_MAX / 9; edge *= 10)
        for (int64_t k : {edge - 1, edge, 9 * edge, 10 * edge - 1}) {
            expectSum(k);
            expectSum(-k);
        }
    for (int64_t k : {int64_t{90'000'000}, int64_t{180'000'000}, int64_t{-180'000'000},
                      int64_t{-77'000'577}, MICRODEGREE_SUM_MAX, -MICRODEGREE_SUM_MAX})
        expectSum(k);
    std::mt19937_64 random(23);
    std::uniform_int_distribution<int64_t> catalogSum(-180'000'000, 180'000'000);
    std::uniform_int_distribution<int64_t> anySum(-MICRODEGREE_SUM_MAX, MICRODEGREE_SUM_MAX);
    for (int i = 0; i < 200000; ++i) {
        expectSum(catalogSum(random));
        expectSum(anySum(random));
    }
}

// Writes `rows` with the program's writer into a real file and returns its bytes.
std::string writtenDocument(const MileageSheet& rows, const ScratchFolder& scratch) {
    const fs::path path = scratch.path / "document.gpx";
    std::error_code ignored;
    fs::remove(path, ignored);
    {
        PartialFile output;
        platform::CreateOutcome outcome = platform::CreateOutcome::Failed;
        output.handle = platform::createNewFile(path.u16string(), outcome);
        EXPECT_EQ(outcome, platform::CreateOutcome::Created);
        EXPECT_TRUE(writeGpxDocument(rows, output));
        EXPECT_TRUE(output.flushPending());
        output.committed = true;  // keep the file for reading
    }
    return readBytes(path);
}

TEST(GpxExactness, EveryStateOfTheRealCatalogAsThePlainWriter) {
    ASSERT_FALSE(realCatalog().empty()) << "no catalog at " << testEnv("WAYLEDGER_TEST_CATALOG");
    ScratchFolder scratch;
    size_t points = 0;
    for (int s = 0; s < STATE_COUNT; ++s) {
        MileageSheet rows;
        for (const RoadSection& section : realStateCatalog(s)) {
            rows.push_back({section, s, 0.0});
            points += section.pointCount;
        }
        ASSERT_FALSE(rows.empty()) << utf8(StateTable[s].postalCode);
        std::string plain;
        ASSERT_TRUE(writePlainGpx(
            rows, [&](const char* bytes, size_t count) { plain.append(bytes, count); }));
        const std::string written = writtenDocument(rows, scratch);
        ASSERT_EQ(written.size(), plain.size()) << utf8(StateTable[s].postalCode);
        EXPECT_TRUE(written == plain) << utf8(StateTable[s].postalCode);
    }
    std::printf("%zu points of %d states written alike\n", points, STATE_COUNT);
}

}  // namespace

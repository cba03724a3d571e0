// The points of a recording as the reader keeps them: in blocks, every point where it was
// put, across the blocks' edges, and no more memory than the points and a block's room.
#include "drive/recorded_points.h"

#include <gtest/gtest.h>

namespace {

RecordedPoint pointNumber(size_t i) {
    return {static_cast<int32_t>(i), -static_cast<int32_t>(i), static_cast<int64_t>(i) * 1000};
}

TEST(RecordedPoints, EveryPointWhereItWasPut) {
    constexpr size_t BLOCK = RecordedPoints::BLOCK_POINTS;
    for (const size_t count : {size_t{0}, size_t{1}, BLOCK - 1, BLOCK, BLOCK + 1, 3 * BLOCK + 7}) {
        SCOPED_TRACE(count);
        RecordedPoints points;
        for (size_t i = 0; i < count; ++i) points.push_back(pointNumber(i));
        ASSERT_EQ(points.size(), count);
        EXPECT_EQ(points.empty(), count == 0);
        const std::vector<RecordedPoint> inOneArray = points.contiguous();
        ASSERT_EQ(inOneArray.size(), count);
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(points[i].longitudeMicro, pointNumber(i).longitudeMicro) << i;
            ASSERT_EQ(points[i].timeMillis, pointNumber(i).timeMillis) << i;
            ASSERT_EQ(inOneArray[i].latitudeMicro, pointNumber(i).latitudeMicro) << i;
            ASSERT_EQ(inOneArray[i].timeMillis, pointNumber(i).timeMillis) << i;
        }
        // The points, the last block's room and the table of blocks.
        const size_t blocks = (count + BLOCK - 1) / BLOCK;
        EXPECT_LE(points.bytesHeld(), blocks * BLOCK * sizeof(RecordedPoint) + 4096);
        points.clear();
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(points.bytesHeld(), 0u);
    }
}

TEST(RecordedPoints, AShortRecordingTakesLittle) {
    RecordedPoints points;
    for (size_t i = 0; i < 100; ++i) points.push_back(pointNumber(i));
    EXPECT_LE(points.bytesHeld(), 256 * sizeof(RecordedPoint));
}

}  // namespace

#pragma once
// The points of a recording as it is read, in blocks of a fixed size: thirty million points
// grow without a copy and without the slack of a doubling array, 16 bytes a point.
#include <cstddef>
#include <vector>

#include "drive/recorded_point.h"

class RecordedPoints {
  public:
    static constexpr size_t BLOCK_POINTS = size_t{1} << 16;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const RecordedPoint& operator[](size_t i) const {
        return blocks_[i / BLOCK_POINTS][i % BLOCK_POINTS];
    }
    // Every block but the last is full; the last grows as an array up to a block's size, so
    // that a short recording takes little and a long one no more than a block's slack.
    void push_back(const RecordedPoint& point) {
        if (blocks_.empty() || blocks_.back().size() == BLOCK_POINTS) {
            blocks_.emplace_back();
            if (blocks_.size() > 1)
                blocks_.back().reserve(BLOCK_POINTS);
        }
        blocks_.back().push_back(point);
        ++count_;
    }
    void clear() {
        blocks_.clear();
        blocks_.shrink_to_fit();
        count_ = 0;
    }
    // Every point in one array, in order: what the match walks.
    std::vector<RecordedPoint> contiguous() const {
        std::vector<RecordedPoint> points;
        points.reserve(count_);
        for (const std::vector<RecordedPoint>& block : blocks_)
            points.insert(points.end(), block.begin(), block.end());
        return points;
    }
    // What the points take, blocks and their table, for the memory a read costs.
    size_t bytesHeld() const {
        size_t bytes = blocks_.capacity() * sizeof(blocks_[0]);
        for (const std::vector<RecordedPoint>& block : blocks_)
            bytes += block.capacity() * sizeof(RecordedPoint);
        return bytes;
    }

  private:
    std::vector<std::vector<RecordedPoint>> blocks_;
    size_t count_ = 0;
};

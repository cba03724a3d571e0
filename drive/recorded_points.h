#pragma once
// The points of a recording as it is read, in blocks of a fixed size: thirty million points
// grow without a copy and without the slack of a doubling array, 16 bytes a point.
#include <cstddef>
#include <memory>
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
    void push_back(const RecordedPoint& point) {
        if (count_ % BLOCK_POINTS == 0)
            blocks_.push_back(std::make_unique_for_overwrite<RecordedPoint[]>(BLOCK_POINTS));
        blocks_.back()[count_ % BLOCK_POINTS] = point;
        ++count_;
    }
    void clear() {
        blocks_.clear();
        count_ = 0;
    }
    // What the points take, blocks and their table, for the memory a read costs.
    size_t bytesHeld() const {
        return blocks_.size() * BLOCK_POINTS * sizeof(RecordedPoint) +
               blocks_.capacity() * sizeof(blocks_[0]);
    }

  private:
    std::vector<std::unique_ptr<RecordedPoint[]>> blocks_;
    size_t count_ = 0;
};

#pragma once
// The lengths of many sheet rows at once, each by routeLengthMiles (the same bits as one
// measured alone), on helper threads while more rows are still being read.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "sheet/mileage_sheet.h"

// Rows are added one by one and measured on helper threads as they come: a row's miles from
// its section's points; a stretch row's from its own points, with its miles along the
// section. Helpers start while rows wait, at most two fewer than the processors: with the
// adding thread, that leaves one to the window, which goes on answering while a file opens.
// Dropped before `finish`, it stops its helpers after the rows they hold.
class RowMeasurer {
  public:
    RowMeasurer();
    ~RowMeasurer();
    RowMeasurer(const RowMeasurer&) = delete;
    RowMeasurer& operator=(const RowMeasurer&) = delete;

    void add(SheetEntry row);
    // Every row added, in order, all measured; this thread measures what is left.
    MileageSheet finish();

  private:
    void measureAdded();
    void stop();

    std::mutex lock_;
    std::condition_variable added_;
    // Rows stay where they are while more are added, so a helper may measure one outside
    // the lock.
    std::deque<SheetEntry> rows_;
    size_t taken_ = 0;
    bool closed_ = false;
    bool dropped_ = false;
    size_t helperLimit_ = 0;
    std::vector<std::thread> helpers_;
};

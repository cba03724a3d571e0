#pragma once
// The lengths of many sheet rows at once, each by routeLengthMiles (the same bits as one
// measured alone), on helper threads while more rows are still being read.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "sheet/mileage_sheet.h"

// Rows are added one by one and measured on helper threads in batches as they come: a row's
// miles from its section's points; a stretch row's from its own points, with its miles along
// the section; a recorded part's from its own points. Helpers start while batches wait, at most two
// fewer than the processors: with the adding thread, that leaves one to the window, which goes on
// answering while a file opens. Dropped before `finish`, it stops its helpers after the batches
// they hold.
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
    void handOver(bool mayStartHelper);
    void measureBatches();
    void stop();

    // The adding thread's rows not yet handed over, and their sections' points.
    std::vector<SheetEntry> pending_;
    size_t pendingPoints_ = 0;
    size_t rowCount_ = 0;

    std::mutex lock_;
    std::condition_variable handed_;
    // Each batch is handed over whole, as the vector it was gathered in; batches stay where
    // they are while more are handed over, so a helper may measure one outside the lock.
    std::deque<std::vector<SheetEntry>> batches_;
    size_t nextBatch_ = 0;  // the first batch not yet taken
    size_t idle_ = 0;       // helpers waiting for a batch
    bool closed_ = false;
    bool dropped_ = false;
    size_t helperLimit_ = 0;
    std::vector<std::thread> helpers_;
};

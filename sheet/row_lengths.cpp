#include "sheet/row_lengths.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"

namespace {

// Rows are taken a few at a time: few enough that a sheet of a handful of long sections still
// spreads, enough that the threads seldom meet at the lock.
constexpr size_t ROWS_PER_TAKE = 8;

void measureRow(SheetEntry& row) {
    const std::vector<GeoPoint> points = decodePoints(row.section);
    if (!row.stretch || row.stretch->last >= points.size()) {
        row.miles = routeLengthMiles(points);
        return;
    }
    // A stretch: its length over its own points, and where it lies along the section.
    SectionStretch& stretch = *row.stretch;
    const RunLengths lengths = runLengthsMiles(points, stretch.first, stretch.last);
    row.miles = lengths.run;
    stretch.startMile = lengths.toFirst;
    stretch.endMile = lengths.toLast;
    stretch.sectionMiles = lengths.whole;
}

}  // namespace

RowMeasurer::RowMeasurer() {
    const unsigned processors = std::thread::hardware_concurrency();
    helperLimit_ = processors > 2 ? processors - 2 : 0;
}

RowMeasurer::~RowMeasurer() {
    stop();
}

void RowMeasurer::stop() {
    {
        std::lock_guard guard(lock_);
        closed_ = true;
        dropped_ = true;
    }
    added_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
}

void RowMeasurer::add(SheetEntry row) {
    bool startHelper = false;
    {
        std::lock_guard guard(lock_);
        rows_.push_back(std::move(row));
        // Another helper when more rows wait untaken than there are helpers.
        startHelper = helpers_.size() < helperLimit_ && rows_.size() - taken_ > helpers_.size();
    }
    added_.notify_one();
    if (!startHelper)
        return;
    // A thread that cannot be started leaves its share to the others and to finish().
    try {
        helpers_.emplace_back(&RowMeasurer::measureAdded, this);
    } catch (...) {
        helperLimit_ = helpers_.size();
    }
}

void RowMeasurer::measureAdded() {
    SheetEntry* taken[ROWS_PER_TAKE];
    for (;;) {
        size_t count = 0;
        {
            std::unique_lock guard(lock_);
            added_.wait(guard, [&] { return closed_ || taken_ < rows_.size(); });
            if (dropped_ || taken_ == rows_.size())
                return;  // dropped, or closed with every row taken
            count = std::min(ROWS_PER_TAKE, rows_.size() - taken_);
            for (size_t i = 0; i < count; ++i) taken[i] = &rows_[taken_ + i];
            taken_ += count;
        }
        for (size_t i = 0; i < count; ++i) measureRow(*taken[i]);
    }
}

MileageSheet RowMeasurer::finish() {
    {
        std::lock_guard guard(lock_);
        closed_ = true;
    }
    added_.notify_all();
    measureAdded();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    return MileageSheet(std::make_move_iterator(rows_.begin()),
                        std::make_move_iterator(rows_.end()));
}

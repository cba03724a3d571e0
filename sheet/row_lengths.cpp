#include "sheet/row_lengths.h"

#include <iterator>
#include <optional>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"

namespace {

// A batch is handed over once its sections have this many points (about a millisecond of
// measuring) or it has this many rows: a sheet of many short sections then costs a hand-over
// per batch, not per row, and one of a few long sections still spreads.
constexpr size_t BATCH_POINTS = 32768;
constexpr size_t BATCH_ROWS = 256;

// A stretch: its length over its own points, and where it lies along the section, taken as
// the section's packed points are walked: no decoded copy of the section is made for it.
void measureStretchRow(SheetEntry& row) {
    SectionStretch& stretch = *row.stretch;
    const std::optional<RunLengths> lengths =
        runLengthsMiles(row.section, stretch.first, stretch.last);
    if (!lengths) {
        row.miles = 0.0;  // what a section whose points do not decode measures
        return;
    }
    row.miles = lengths->run;
    stretch.startMile = lengths->toFirst;
    stretch.endMile = lengths->toLast;
    stretch.sectionMiles = lengths->whole;
}

void measureRow(SheetEntry& row) {
    if (row.stretch && row.stretch->last < row.section.pointCount) {
        measureStretchRow(row);
        return;
    }
    row.miles = routeLengthMiles(decodePoints(row.section));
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
    handed_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
}

void RowMeasurer::add(SheetEntry row) {
    pendingPoints_ += row.section.pointCount;
    pending_.push_back(std::move(row));
    if (pendingPoints_ >= BATCH_POINTS || pending_.size() >= BATCH_ROWS)
        handOver();
}

void RowMeasurer::handOver() {
    if (pending_.empty())
        return;
    bool startHelper = false;
    bool wake = false;
    {
        std::lock_guard guard(lock_);
        const size_t first = rows_.size();
        std::move(pending_.begin(), pending_.end(), std::back_inserter(rows_));
        batches_.emplace_back(first, rows_.size());
        // Another helper when more batches wait than there are helpers.
        startHelper = helpers_.size() < helperLimit_ && batches_.size() > helpers_.size();
        wake = idle_ > 0;
    }
    pending_.clear();
    pendingPoints_ = 0;
    // Busy helpers take the batch when they are done: only an idle one needs waking.
    if (wake)
        handed_.notify_one();
    if (!startHelper)
        return;
    // A thread that cannot be started leaves its share to the others and to finish().
    try {
        helpers_.emplace_back(&RowMeasurer::measureBatches, this);
    } catch (...) {
        helperLimit_ = helpers_.size();
    }
}

void RowMeasurer::measureBatches() {
    SheetEntry* batch[BATCH_ROWS];
    for (;;) {
        size_t count = 0;
        {
            std::unique_lock guard(lock_);
            while (!closed_ && batches_.empty()) {
                ++idle_;
                handed_.wait(guard);
                --idle_;
            }
            if (dropped_ || batches_.empty())
                return;  // dropped, or closed with every batch taken
            const auto [first, end] = batches_.front();
            batches_.pop_front();
            count = end - first;
            for (size_t i = 0; i < count; ++i) batch[i] = &rows_[first + i];
        }
        for (size_t i = 0; i < count; ++i) measureRow(*batch[i]);
    }
}

MileageSheet RowMeasurer::finish() {
    handOver();
    {
        std::lock_guard guard(lock_);
        closed_ = true;
    }
    handed_.notify_all();
    measureBatches();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    return MileageSheet(std::make_move_iterator(rows_.begin()),
                        std::make_move_iterator(rows_.end()));
}

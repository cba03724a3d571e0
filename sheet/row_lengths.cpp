#include "sheet/row_lengths.h"

#include <iterator>
#include <optional>

#include "catalog/packed_points.h"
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

// The section's points as decodePoints gives them (none when one lies out of range), into a
// buffer each measuring thread keeps: no allocation per row, where the threads would wait
// for one another at the heap.
void decodeInto(const RoadSection& section, std::vector<GeoPoint>& points) {
    points.resize(section.pointCount);
    GeoPoint* next = points.data();
    const bool inRange = walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        *next++ = {static_cast<double>(longitude) * 1e-6, static_cast<double>(latitude) * 1e-6};
    });
    if (!inRange)
        points.clear();
}

void measureRow(SheetEntry& row, std::vector<GeoPoint>& points) {
    if (row.recorded) {
        row.miles = recordedLengthMiles(row.recorded->points);
        return;
    }
    if (row.stretch && row.stretch->last < row.section.pointCount) {
        measureStretchRow(row);
        return;
    }
    decodeInto(row.section, points);
    row.miles = routeLengthMiles(points);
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
    pendingPoints_ += row.recorded ? row.recorded->points.size() : row.section.pointCount;
    if (pending_.empty())
        pending_.reserve(BATCH_ROWS);
    pending_.push_back(std::move(row));
    if (pendingPoints_ >= BATCH_POINTS || pending_.size() >= BATCH_ROWS)
        handOver(true);
}

void RowMeasurer::handOver(bool mayStartHelper) {
    if (pending_.empty())
        return;
    bool startHelper = false;
    bool wake = false;
    rowCount_ += pending_.size();
    {
        std::lock_guard guard(lock_);
        batches_.push_back(std::move(pending_));
        // Another helper when more batches wait than there are helpers.
        startHelper = mayStartHelper && helpers_.size() < helperLimit_ &&
                      batches_.size() - nextBatch_ > helpers_.size();
        wake = idle_ > 0;
    }
    pending_ = {};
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
    std::vector<GeoPoint> points;
    for (;;) {
        std::vector<SheetEntry>* batch = nullptr;
        {
            std::unique_lock guard(lock_);
            while (!closed_ && nextBatch_ == batches_.size()) {
                ++idle_;
                handed_.wait(guard);
                --idle_;
            }
            if (dropped_ || nextBatch_ == batches_.size())
                return;  // dropped, or closed with every batch taken
            batch = &batches_[nextBatch_++];
        }
        for (SheetEntry& row : *batch) measureRow(row, points);
    }
}

MileageSheet RowMeasurer::finish() {
    // The last batch starts no helper: this thread measures it, beside the helpers there are,
    // sooner than a new thread could start (under Wine a start is about a millisecond, which
    // a sheet of a few rows would wait for).
    handOver(false);
    {
        std::lock_guard guard(lock_);
        closed_ = true;
    }
    handed_.notify_all();
    measureBatches();
    for (std::thread& helper : helpers_) helper.join();
    helpers_.clear();
    MileageSheet rows;
    rows.reserve(rowCount_);
    for (std::vector<SheetEntry>& batch : batches_)
        std::move(batch.begin(), batch.end(), std::back_inserter(rows));
    return rows;
}

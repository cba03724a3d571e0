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

// The section of the stretch row a measuring thread met last, and once a second stretch of it
// comes, the section's measure: a long road taken a piece at a time, each piece a row, is
// measured once for all its pieces that follow one another, not once a piece.
struct LastStretchSection {
    const uint8_t* packedPoints = nullptr;
    uint32_t pointCount = 0;
    bool measured = false;
    bool inRange = false;
    SectionMeasure measure;
};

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

// A stretch of the section measured last: the same sums from its measure, taken in the same
// order (the miles to a point are the running sum from the first step, the stretch's length
// its own steps summed from 0.0), so the same bits as its walk alone.
std::optional<RunLengths> lengthsFromMeasure(LastStretchSection& last, const RoadSection& section,
                                             const SectionStretch& stretch,
                                             std::vector<GeoPoint>& points) {
    if (!last.measured) {
        decodeInto(section, points);
        last.inRange = !points.empty();
        if (last.inRange)
            last.measure = measureSection(points);
        last.measured = true;
    }
    if (!last.inRange)
        return std::nullopt;
    const SectionMeasure& measure = last.measure;
    RunLengths lengths;
    lengths.toFirst = measure.mileAt[stretch.first];
    lengths.toLast = measure.mileAt[stretch.last];
    lengths.whole = measure.mileAt.back();
    lengths.run = stretchLengthMiles(measure, stretch.first, stretch.last);
    return lengths;
}

// A stretch: its length over its own points, and where it lies along the section. The first
// of a section's stretches is taken as the section's packed points are walked, no decoded
// copy made for it; the next of the same section from the section's measure.
void measureStretchRow(SheetEntry& row, LastStretchSection& last, std::vector<GeoPoint>& points) {
    SectionStretch& stretch = *row.stretch;
    std::optional<RunLengths> lengths;
    if (last.packedPoints == row.section.packedPoints &&
        last.pointCount == row.section.pointCount) {
        lengths = lengthsFromMeasure(last, row.section, stretch, points);
    } else {
        last.packedPoints = row.section.packedPoints;
        last.pointCount = row.section.pointCount;
        last.measured = false;
        lengths = runLengthsMiles(row.section, stretch.first, stretch.last);
    }
    if (!lengths) {
        row.miles = 0.0;  // what a section whose points do not decode measures
        return;
    }
    row.miles = lengths->run;
    stretch.startMile = lengths->toFirst;
    stretch.endMile = lengths->toLast;
    stretch.sectionMiles = lengths->whole;
}

void measureRow(SheetEntry& row, std::vector<GeoPoint>& points, LastStretchSection& last) {
    if (row.recorded) {
        row.miles = recordedLengthMiles(row.recorded->points);
        return;
    }
    if (row.stretch && row.stretch->last < row.section.pointCount) {
        measureStretchRow(row, last, points);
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
    // What the row costs to measure: its points, or for a stretch of the section of the row
    // before it in the batch, which measures that section once for both, its own points.
    const bool sameSection = row.stretch && !pending_.empty() && pending_.back().stretch &&
                             pending_.back().section.packedPoints == row.section.packedPoints &&
                             pending_.back().section.pointCount == row.section.pointCount;
    pendingPoints_ += row.recorded  ? row.recorded->points.size()
                      : sameSection ? row.stretch->last - row.stretch->first + 1
                                    : row.section.pointCount;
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
    LastStretchSection last;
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
        for (SheetEntry& row : *batch) measureRow(row, points, last);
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

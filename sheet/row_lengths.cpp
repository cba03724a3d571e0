#include "sheet/row_lengths.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"

namespace {

// Rows are taken a few at a time: few enough that a sheet of a handful of long sections still
// spreads, enough that the threads seldom meet at the counter.
constexpr size_t ROWS_PER_TAKE = 8;

void measureFrom(MileageSheet& rows, std::atomic<size_t>& next) {
    for (size_t first = next.fetch_add(ROWS_PER_TAKE); first < rows.size();
         first = next.fetch_add(ROWS_PER_TAKE)) {
        const size_t last = std::min(rows.size(), first + ROWS_PER_TAKE);
        for (size_t r = first; r < last; ++r) {
            SheetEntry& row = rows[r];
            const std::vector<GeoPoint> points = decodePoints(row.section);
            if (!row.stretch || row.stretch->last >= points.size()) {
                row.miles = routeLengthMiles(points);
                continue;
            }
            // A stretch: its length over its own points, and where it lies along the section.
            const SectionMeasure measure = measureSection(points);
            row = stretchEntry(row.section, row.stateIndex, measure,
                               *stretchBetween(measure, row.stretch->first, row.stretch->last));
        }
    }
}

}  // namespace

void measureRows(MileageSheet& rows) {
    std::atomic<size_t> next{0};
    // One processor is left to the window, which goes on answering while the file opens.
    const unsigned processors = std::thread::hardware_concurrency();
    const size_t wanted = std::min<size_t>(processors > 2 ? processors - 1 : 1,
                                           (rows.size() + ROWS_PER_TAKE - 1) / ROWS_PER_TAKE);
    std::vector<std::thread> helpers;
    // A thread that cannot be started leaves its share to the others and to this one.
    for (size_t t = 1; t < wanted; ++t) {
        try {
            helpers.emplace_back(measureFrom, std::ref(rows), std::ref(next));
        } catch (...) {
            break;
        }
    }
    measureFrom(rows, next);
    for (std::thread& helper : helpers) helper.join();
}

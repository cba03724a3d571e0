#include "sheet/row_lengths.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"

namespace {

// Rows are taken a few at a time: few enough that a sheet of a handful of long sections still
// spreads, enough that the threads seldom meet at the counter.
constexpr size_t ROWS_PER_TAKE = 8;

void measureFrom(MileageSheet& rows, std::atomic<size_t>& next) {
    for (size_t first = next.fetch_add(ROWS_PER_TAKE); first < rows.size();
         first = next.fetch_add(ROWS_PER_TAKE)) {
        const size_t last = std::min(rows.size(), first + ROWS_PER_TAKE);
        for (size_t r = first; r < last; ++r)
            rows[r].miles = routeLengthMiles(decodePoints(rows[r].section));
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

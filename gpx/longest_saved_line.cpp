#include "gpx/saved_sheet_reader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/state_table.h"
#include "gpx/gpx_writer.h"
#include "gpx/saved_catalog_names.h"
#include "gpx/saved_name_markup.h"
#include "gpx/saved_track_names.h"
#include "sheet/route_length.h"
#include "sheet/stretch_text.h"

using namespace saved_sheet;

namespace {

// The length of mileText of the longest a stretch of a section of `pointCount` points can be:
// no step on the earth is longer than half its circumference.
size_t longestMileWidth(uint32_t pointCount) {
    return mileText((pointCount - 1) * EARTH_DIAMETER_MILES * 1.5708).size();
}

// longestMileWidth for every point count, from the counts where it grows: it never shrinks
// as the count grows (the product and its rounding to three decimals are monotonic), so a few
// dozen texts made once stand for one per section.
class MileWidths {
  public:
    MileWidths() {
        uint32_t count = 2;
        for (;;) {
            const size_t width = longestMileWidth(count);
            steps_.push_back({count, width});
            if (longestMileWidth(UINT32_MAX) == width)
                break;
            // The first count past `count` with a wider text.
            uint32_t low = count, high = UINT32_MAX;
            while (high - low > 1) {
                const uint32_t middle = low + (high - low) / 2;
                (longestMileWidth(middle) > width ? high : low) = middle;
            }
            count = high;
        }
    }
    size_t of(uint32_t pointCount) const {
        size_t width = steps_.front().second;
        for (const auto& [from, stepWidth] : steps_)
            if (pointCount >= from)
                width = stepWidth;
        return width;
    }

  private:
    std::vector<std::pair<uint32_t, size_t>> steps_;  // from this count on, this width
};

size_t decimalWidth(uint64_t number) {
    size_t digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

size_t longestSavedLine(std::span<const uint8_t> container, TextId unnamed) {
    size_t longestUnnamed = 0;
    for (WideView text : unnamedTexts(unnamed))
        longestUnnamed = std::max(longestUnnamed, escapeXmlUtf8(text).size());
    const MileWidths mileWidths;
    const WideView unnamedName = pick(unnamed, UiLanguage::English);
    size_t longest = TRACK_POINT_BUFFER;
    for (const StateInfo& state : StateTable) {
        // Each record is taken as it is read, while its bytes are at hand; a block that is
        // refused in the end counts for nothing.
        size_t stateLongest = 0;
        uint32_t number = 0;
        const bool valid =
            readStateRecords(container, state.fipsCode, [&](const StoredSection& record) {
                ++number;
                // The escaped name's bytes, from the stored bytes where they need no conversion.
                size_t name = 0;
                if (record.nameLength == 0) {
                    name = longestUnnamed;
                } else if (!headerOfNoName(record) && isAscii(record.name, record.nameLength)) {
                    name = escapedAsciiSize(record.name, record.nameLength);
                } else {
                    const RoadSection section = sectionOf(record, number, unnamedName);
                    name = storedWithoutName(section, unnamed) ? longestUnnamed
                                                               : escapeXmlUtf8(section.name).size();
                }
                const size_t stretch =
                    record.pointCount < 2
                        ? 0
                        : STRETCH_SUFFIX_START.size() + 3 + 2 * mileWidths.of(record.pointCount);
                // "<trk><name>", "XX / ", the name, "  #", the number, "</name><trkseg>\n"; a
                // stretch adds "  miles ", two miles and an en dash of three bytes.
                stateLongest = std::max(stateLongest, TRACK_START.size() + 5 + name + 3 +
                                                          decimalWidth(number) + stretch +
                                                          TRACK_NAME_END.size());
            });
        if (valid)
            longest = std::max(longest, stateLongest);
    }
    return longest;
}

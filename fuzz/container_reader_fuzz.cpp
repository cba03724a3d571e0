// Feeds arbitrary bytes to the container reader for every state code and decodes every
// section it accepts: the reader must never read outside the bytes it is given.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<uint8_t> container(data, data + size);
    for (const StateInfo& state : StateTable) {
        std::vector<RoadSection> sections;
        if (!readStateBlock(std::span<const uint8_t>(container.data(), container.size()),
                            state.fipsCode, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
            continue;
        for (const RoadSection& section : sections) {
            // Every point, or none when one lies out of range.
            const std::vector<GeoPoint> points = decodePoints(section);
            if (!points.empty() && points.size() != section.pointCount)
                __builtin_trap();
        }
    }
    return 0;
}

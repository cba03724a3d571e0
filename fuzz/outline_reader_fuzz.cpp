// Feeds arbitrary bytes to the outline reader for every state code; every state it accepts is
// checked against the format's promises and run through what the map builds from it (the
// county index, a lookup at each ring's first point, the rings' lines and their decimation):
// nothing may read outside the bytes it is given or outside what the reader produced.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/county_lookup.h"
#include "catalog/outline_resource.h"
#include "catalog/state_table.h"
#include "paint/map_decimation.h"
#include "paint/map_lines.h"
#include "paint/map_view.h"

namespace {

void check(bool promise) {
    if (!promise)
        __builtin_trap();
}

void exercise(const StateOutlines& outlines) {
    check(outlines.stateRingCount <= outlines.rings.size());
    uint32_t nextRing = outlines.stateRingCount;
    for (const CountyOutline& county : outlines.counties) {
        check(county.firstRing == nextRing);
        nextRing += county.ringCount;
    }
    check(nextRing == outlines.rings.size());
    for (const OutlineRing& ring : outlines.rings) {
        check(ring.pointCount >= OUTLINE_MIN_RING_POINTS);
        check(uint64_t{ring.firstPoint} + ring.pointCount <= outlines.points.size());
        const OutlinePoint& a = outlines.points[ring.firstPoint];
        const OutlinePoint& b = outlines.points[ring.firstPoint + ring.pointCount - 1];
        check(a.longitude == b.longitude && a.latitude == b.latitude);
    }

    LongitudeRange range;
    for (const OutlinePoint& p : outlines.points) includeLongitude(range, p.longitude);
    const StatePlane plane = choosePlane(range);
    const CountyIndex index = buildCountyIndex(outlines, plane);
    const uint32_t ringCount = static_cast<uint32_t>(outlines.rings.size());
    for (uint32_t r = 0; r < ringCount && r < 64; ++r) {
        const OutlinePoint& p = outlines.points[outlines.rings[r].firstPoint];
        const CountyHit hit = countyAt(index, toPlane(plane, p.longitude, p.latitude));
        check(outlines.counties.empty() ? hit.county == NO_COUNTY
                                        : hit.county < outlines.counties.size());
    }
    const MapLines lines = ringLines(outlines, 0, ringCount, plane);
    check(lines.lineCount() == ringCount);
    MapPolylines drawn;
    decimateAllLines(lines, fitMapView(plane, lines.bounds, 640, 480, 8.0), drawn);
    uint64_t total = 0;
    for (uint32_t n : drawn.runLengths) total += n;
    check(total == drawn.points.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past the end is caught.
    std::vector<uint8_t> resource(data, data + size);
    const std::span<const uint8_t> bytes(resource.data(), resource.size());
    if (!checkOutlineResource(bytes).ok())
        return 0;
    for (const StateInfo& state : StateTable) {
        StateOutlines outlines;
        const OutlineReadResult read = readStateOutlines(bytes, state.fipsCode, outlines);
        check(read.offset <= size);
        if (!read.ok()) {
            check(outlines.points.empty() && outlines.rings.empty() && outlines.counties.empty());
            continue;
        }
        exercise(outlines);
    }
    return 0;
}

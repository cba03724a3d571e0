#include "catalog/outline_writer.h"

#include "catalog/byte_appending.h"
#include "catalog/byte_order.h"
#include "catalog/zigzag_coding.h"

namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putRing(std::vector<uint8_t>& out, const StateOutlines& state, const OutlineRing& ring) {
    appendU32(out, ring.pointCount);
    const OutlinePoint* p = state.points.data() + ring.firstPoint;
    appendU32(out, static_cast<uint32_t>(p[0].longitude));
    appendU32(out, static_cast<uint32_t>(p[0].latitude));
    for (uint32_t i = 1; i < ring.pointCount; ++i) {
        appendVarint(out, zigzagStep(p[i - 1].longitude, p[i].longitude));
        appendVarint(out, zigzagStep(p[i - 1].latitude, p[i].latitude));
    }
}

void putRings(std::vector<uint8_t>& out, const StateOutlines& state, uint32_t first,
              uint32_t count) {
    for (uint32_t r = first; r < first + count; ++r) putRing(out, state, state.rings[r]);
}

}  // namespace

std::vector<uint8_t> writeOutlineResource(const std::vector<StateOutlines>& states) {
    std::vector<uint8_t> out;
    appendU32(out, OUTLINE_MAGIC);
    appendU32(out, static_cast<uint32_t>(states.size()));
    out.resize(8 + states.size() * OUTLINE_DIRECTORY_ENTRY_SIZE);
    for (size_t i = 0; i < states.size(); ++i) {
        const StateOutlines& state = states[i];
        const size_t offset = out.size();
        appendU32(out, state.stateRingCount);
        appendU32(out, static_cast<uint32_t>(state.counties.size()));
        putRings(out, state, 0, state.stateRingCount);
        for (const CountyOutline& county : state.counties) {
            appendU32(out, static_cast<uint32_t>(county.fipsCode));
            putU16(out, static_cast<uint32_t>(county.name.size()));
            for (char16_t c : county.name) putU16(out, c);
            appendU32(out, county.ringCount);
            putRings(out, state, county.firstRing, county.ringCount);
        }
        uint8_t* entry = out.data() + 8 + i * OUTLINE_DIRECTORY_ENTRY_SIZE;
        storeU32(entry, static_cast<uint32_t>(state.fipsCode));
        storeU32(entry + 4, static_cast<uint32_t>(offset));
        storeU32(entry + 8, static_cast<uint32_t>(out.size() - offset));
    }
    return out;
}

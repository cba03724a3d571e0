#include "catalog/outline_resource.h"

#include <algorithm>

#include "catalog/byte_cursor.h"
#include "catalog/byte_order.h"
#include "catalog/microdegree_range.h"
#include "catalog/packed_points.h"
#include "catalog/zigzag_coding.h"
#include "catalog/state_table.h"

namespace {

// A cursor over one block.
using BlockReader = ByteCursor<OutlineReadResult>;

bool readRing(BlockReader& in, StateOutlines& outlines) {
    uint32_t count = 0;
    if (!in.u32(count, OutlineFault::BadRing))
        return false;
    // Every point after the first takes at least two bytes; the first takes eight.
    if (count < OUTLINE_MIN_RING_POINTS ||
        8 + 2 * (static_cast<uint64_t>(count) - 1) > in.remaining())
        return in.fail(OutlineFault::BadRing);
    uint32_t first[2];
    if (!in.u32(first[0], OutlineFault::BadRing) || !in.u32(first[1], OutlineFault::BadRing))
        return false;
    int64_t longitude = static_cast<int32_t>(first[0]);
    int64_t latitude = static_cast<int32_t>(first[1]);
    if (!inMicrodegreeRange(longitude, latitude))
        return in.fail(OutlineFault::BadCoordinate);
    OutlineRing ring{static_cast<uint32_t>(outlines.points.size()), count};
    outlines.points.push_back({static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)});
    for (uint32_t i = 1; i < count; ++i) {
        uint32_t dx = 0, dy = 0;
        if (!in.varint(dx, OutlineFault::BadRing) || !in.varint(dy, OutlineFault::BadRing))
            return false;
        longitude += zigzagDecode(dx);
        latitude += zigzagDecode(dy);
        if (!inMicrodegreeRange(longitude, latitude))
            return in.fail(OutlineFault::BadCoordinate);
        outlines.points.push_back(
            {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)});
    }
    const OutlinePoint& a = outlines.points[ring.firstPoint];
    const OutlinePoint& b = outlines.points.back();
    if (a.longitude != b.longitude || a.latitude != b.latitude)
        return in.fail(OutlineFault::BadRing);
    outlines.rings.push_back(ring);
    return true;
}

bool readRings(BlockReader& in, uint32_t count, StateOutlines& outlines) {
    for (uint32_t i = 0; i < count; ++i)
        if (!readRing(in, outlines))
            return false;
    return true;
}

bool validName(const WideString& name) {
    if (name.empty() || name.size() > OUTLINE_MAX_NAME_UNITS)
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            return false;
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] >= 0xE000)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c < 0xE000) {
            return false;
        }
    }
    return true;
}

bool readCounty(BlockReader& in, int32_t stateFips, int32_t previousFips, StateOutlines& outlines) {
    const uint64_t start = in.cursor;
    uint32_t fips = 0, nameUnits = 0, ringCount = 0;
    if (!in.u32(fips, OutlineFault::BadCounty))
        return false;
    if (fips > 99999 || static_cast<int32_t>(fips) / 1000 != stateFips ||
        static_cast<int32_t>(fips) <= previousFips) {
        in.cursor = start;
        return in.fail(OutlineFault::BadCounty);
    }
    const uint64_t nameStart = in.cursor;
    if (!in.u16(nameUnits, OutlineFault::BadName))
        return false;
    if (2 * static_cast<uint64_t>(nameUnits) > in.remaining())
        return in.fail(OutlineFault::BadName);
    CountyOutline county;
    county.fipsCode = static_cast<int32_t>(fips);
    county.name.resize(nameUnits);
    for (uint32_t i = 0; i < nameUnits; ++i)
        county.name[i] =
            static_cast<char16_t>(in.base[in.cursor + 2 * i] | in.base[in.cursor + 2 * i + 1] << 8);
    in.cursor += 2 * static_cast<uint64_t>(nameUnits);
    if (!validName(county.name)) {
        in.cursor = nameStart;
        return in.fail(OutlineFault::BadName);
    }
    if (!in.u32(ringCount, OutlineFault::BadCount))
        return false;
    if (ringCount > OUTLINE_MAX_RINGS)
        return in.fail(OutlineFault::BadCount);
    county.firstRing = static_cast<uint32_t>(outlines.rings.size());
    county.ringCount = ringCount;
    if (!readRings(in, ringCount, outlines))
        return false;
    outlines.counties.push_back(std::move(county));
    return true;
}

}  // namespace

OutlineReadResult checkOutlineResource(std::span<const uint8_t> resource) {
    const uint8_t* base = resource.data();
    const uint64_t size = resource.size();
    if (size == 0)
        return {OutlineFault::Missing, 0};
    if (size < OUTLINE_HEADER_SIZE || loadU32(base) != OUTLINE_MAGIC ||
        loadU32(base + 4) != OUTLINE_STATE_COUNT)
        return {OutlineFault::BadHeader, 0};
    for (uint64_t i = 0; i < OUTLINE_STATE_COUNT; ++i) {
        const uint64_t at = 8 + i * OUTLINE_DIRECTORY_ENTRY_SIZE;
        const uint64_t offset = loadU32(base + at + 4);
        const uint64_t blockSize = loadU32(base + at + 8);
        if (static_cast<int32_t>(loadU32(base + at)) != StateTable[i].fipsCode ||
            offset < OUTLINE_HEADER_SIZE || offset > size || blockSize < 8 ||
            blockSize > size - offset)
            return {OutlineFault::BadDirectory, at};
    }
    return {};
}

OutlineReadResult readStateOutlines(std::span<const uint8_t> resource, int32_t fipsCode,
                                    StateOutlines& outlines) {
    outlines = StateOutlines{};
    const OutlineReadResult header = checkOutlineResource(resource);
    if (!header.ok())
        return header;
    const uint8_t* base = resource.data();
    uint64_t offset = 0, blockSize = 0;
    bool found = false;
    for (uint64_t i = 0; i < OUTLINE_STATE_COUNT && !found; ++i) {
        const uint8_t* entry = base + 8 + i * OUTLINE_DIRECTORY_ENTRY_SIZE;
        if (static_cast<int32_t>(loadU32(entry)) == fipsCode) {
            offset = loadU32(entry + 4);
            blockSize = loadU32(entry + 8);
            found = true;
        }
    }
    if (!found)
        return {OutlineFault::UnknownState, 0};

    BlockReader in{base, offset, offset + blockSize, {}};
    uint32_t stateRings = 0, countyCount = 0;
    in.u32(stateRings, OutlineFault::BadCount);
    in.u32(countyCount, OutlineFault::BadCount);
    bool ok = true;
    if (stateRings > OUTLINE_MAX_RINGS || countyCount > OUTLINE_MAX_COUNTIES ||
        (stateRings == 0) != (countyCount == 0)) {
        in.cursor = offset;
        ok = in.fail(OutlineFault::BadCount);
    }
    // Room for the points at once: each takes at least two bytes of the block.
    if (ok)
        outlines.points.reserve(static_cast<size_t>(blockSize / 2));
    ok = ok && readRings(in, stateRings, outlines);
    outlines.stateRingCount = stateRings;
    int32_t previous = -1;
    for (uint32_t i = 0; ok && i < countyCount; ++i) {
        ok = readCounty(in, fipsCode, previous, outlines);
        if (ok)
            previous = outlines.counties.back().fipsCode;
    }
    if (ok && in.cursor != in.end)
        ok = in.fail(OutlineFault::TrailingBytes);
    if (!ok) {
        outlines = StateOutlines{};
        return in.result;
    }
    outlines.fipsCode = fipsCode;
    outlines.points.shrink_to_fit();
    return {};
}

TextId outlineFaultText(OutlineFault fault) {
    static constexpr TextId texts[] = {
        TextId::OutlinesInOrder,      TextId::OutlinesMissing,       TextId::OutlinesBadHeader,
        TextId::OutlinesBadDirectory, TextId::OutlinesUnknownState,  TextId::OutlinesBadCount,
        TextId::OutlinesBadRing,      TextId::OutlinesBadCoordinate, TextId::OutlinesBadCounty,
        TextId::OutlinesBadName,      TextId::OutlinesTrailingBytes,
    };
    const auto i = static_cast<size_t>(fault);
    return i < std::size(texts) ? texts[i] : texts[static_cast<size_t>(OutlineFault::BadHeader)];
}

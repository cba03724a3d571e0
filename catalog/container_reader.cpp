#include "catalog/container_reader.h"

#include <algorithm>

#include "catalog/byte_order.h"
#include "platform/platform.h"

bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections) {
    return readStateBlock(container, fipsCode, unnamedName, sections, nullptr);
}

bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections,
                    const std::function<void(const RoadSection&, size_t)>& read) {
    const uint8_t* base = container.data();
    const uint64_t size = container.size();
    if (size < CONTAINER_HEADER_SIZE)
        return false;
    if (loadU32(base) != CONTAINER_MAGIC)
        return false;
    if (loadU32(base + 4) != DIRECTORY_ENTRY_COUNT)
        return false;

    bool found = false;
    uint64_t blockOffset = 0;
    uint64_t blockSize = 0;
    for (uint64_t i = 0; i < DIRECTORY_ENTRY_COUNT; ++i) {
        const uint8_t* entry = base + 8 + i * DIRECTORY_ENTRY_SIZE;
        if (static_cast<int32_t>(loadU32(entry)) == fipsCode) {
            blockOffset = loadU32(entry + 4);
            blockSize = loadU32(entry + 8);
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    if (blockOffset > size)
        return false;
    if (blockSize < 4)
        return false;
    if (blockSize > size - blockOffset)
        return false;

    const uint64_t sectionCount = loadU32(base + blockOffset);
    uint64_t cursor = blockOffset + 4;
    const uint64_t end = blockOffset + blockSize;
    const WideString unnamed(unnamedName);
    // Room for every record at once instead of a dozen regrowths; the count is only trusted as
    // far as the block could hold it (each record takes at least 8 + 16 bytes).
    sections.reserve(std::min<uint64_t>(sectionCount, (blockSize - 4) / 24));
    for (uint64_t k = 1; k <= sectionCount; ++k) {
        if (end - cursor < 8)
            return false;
        const uint64_t nameLength = loadU32(base + cursor);
        const uint64_t pointCount = loadU32(base + cursor + 4);
        const uint64_t nameStart = cursor + 8;
        if (nameLength > end - nameStart)
            return false;
        if (pointCount < 2)
            return false;
        if (8 * pointCount > end - nameStart - nameLength)
            return false;

        RoadSection section;
        section.name = nameLength > 0
                           ? utf8ToWide(reinterpret_cast<const char*>(base + nameStart), nameLength)
                           : unnamed;
        section.packedPoints = base + nameStart + nameLength;
        section.pointCount = static_cast<uint32_t>(pointCount);
        section.sectionNumber = static_cast<int32_t>(k);
        sections.push_back(std::move(section));
        if (read)
            read(sections.back(), sections.size() - 1);
        cursor = nameStart + nameLength + 8 * pointCount;
    }
    return cursor == end;
}

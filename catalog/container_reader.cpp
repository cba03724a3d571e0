#include "catalog/container_reader.h"

#include <algorithm>

#include "catalog/byte_order.h"
#include "platform/platform.h"

namespace {

// Where the block of `fipsCode` lies, checked against the container's bytes.
struct Block {
    uint64_t sectionCount = 0;
    uint64_t begin = 0;  // the first record
    uint64_t end = 0;
};

bool findBlock(std::span<const uint8_t> container, int32_t fipsCode, Block& block) {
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
    block = {loadU32(base + blockOffset), blockOffset + 4, blockOffset + blockSize};
    return true;
}

// Room for every record at once instead of a dozen regrowths; the count is only trusted as
// far as the block could hold it (each record takes at least 8 + 16 bytes).
size_t recordRoom(const Block& block) {
    return static_cast<size_t>(
        std::min<uint64_t>(block.sectionCount, (block.end - block.begin) / 24));
}

// A walk through a block's records.
struct BlockWalk {
    Block block;
    uint64_t cursor = 0;
    uint64_t number = 1;  // of the next record
};

enum class Step { Record, Done, Refused };

// The walk's next record; Done once the block is consumed exactly after its last record,
// Refused where a rule of the format fails.
Step nextRecord(const uint8_t* base, BlockWalk& walk, StoredSection& record) {
    const uint64_t end = walk.block.end;
    const uint64_t cursor = walk.cursor;
    if (walk.number > walk.block.sectionCount)
        return cursor == end ? Step::Done : Step::Refused;
    if (end - cursor < 8)
        return Step::Refused;
    const uint64_t nameLength = loadU32(base + cursor);
    const uint64_t pointCount = loadU32(base + cursor + 4);
    const uint64_t nameStart = cursor + 8;
    if (nameLength > end - nameStart)
        return Step::Refused;
    if (pointCount < 2)
        return Step::Refused;
    if (8 * pointCount > end - nameStart - nameLength)
        return Step::Refused;
    record = {base + nameStart, static_cast<uint32_t>(nameLength), base + nameStart + nameLength,
              static_cast<uint32_t>(pointCount)};
    walk.cursor = nameStart + nameLength + 8 * pointCount;
    ++walk.number;
    return Step::Record;
}

// Calls visit(record) for each record of the block in order; true only when every rule of the
// format holds and the block is consumed exactly.
template <typename Visit>
bool walkRecords(std::span<const uint8_t> container, const Block& block, Visit&& visit) {
    BlockWalk walk{block, block.begin};
    StoredSection record;
    for (;;) {
        const Step step = nextRecord(container.data(), walk, record);
        if (step != Step::Record)
            return step == Step::Done;
        visit(record);
    }
}

}  // namespace

bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections) {
    return readStateBlock(container, fipsCode, unnamedName, sections, nullptr);
}

bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections,
                    const std::function<void(const RoadSection&, size_t)>& read) {
    Block block;
    if (!findBlock(container, fipsCode, block))
        return false;
    const WideString unnamed(unnamedName);
    sections.reserve(recordRoom(block));
    return walkRecords(container, block, [&](const StoredSection& record) {
        RoadSection section;
        section.name =
            record.nameLength > 0
                ? utf8ToWide(reinterpret_cast<const char*>(record.name), record.nameLength)
                : unnamed;
        section.packedPoints = record.packedPoints;
        section.pointCount = record.pointCount;
        section.sectionNumber = static_cast<int32_t>(sections.size() + 1);
        sections.push_back(std::move(section));
        if (read)
            read(sections.back(), sections.size() - 1);
    });
}

bool readStateRecords(std::span<const uint8_t> container, int32_t fipsCode,
                      std::vector<StoredSection>& records) {
    Block block;
    if (!findBlock(container, fipsCode, block))
        return false;
    records.reserve(recordRoom(block));
    return walkRecords(container, block,
                       [&](const StoredSection& record) { records.push_back(record); });
}

bool readStateRecords(std::span<const uint8_t> container, int32_t fipsCode,
                      const std::function<void(const StoredSection&)>& read) {
    Block block;
    if (!findBlock(container, fipsCode, block))
        return false;
    return walkRecords(container, block, read);
}

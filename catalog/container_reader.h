#pragma once
// Reads one state's block of a GTR1 container, checking every count and offset against the
// bytes that remain.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "catalog/road_catalog.h"
#include "platform/wide_text.h"

// Reads the block of `fipsCode` into `sections` (which must be empty); a section stored without
// a name is given `unnamedName`. True only when every rule of the format holds and the block is
// consumed exactly; after false `sections` is junk.
bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections);

// The same, calling `read(section, position)` for each section as soon as it is appended, so
// that a caller can go on with the first sections while the rest are read. The answer still
// comes only at the end: a block may be refused after every section has been read.
bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode, WideView unnamedName,
                    std::vector<RoadSection>& sections,
                    const std::function<void(const RoadSection&, size_t)>& read);

// A section's record as the block stores it: its name's UTF-8 bytes (none for a section stored
// without a name) and its packed points, all into the container.
struct StoredSection {
    const uint8_t* name = nullptr;
    uint32_t nameLength = 0;
    const uint8_t* packedPoints = nullptr;
    uint32_t pointCount = 0;
};

// The records of `fipsCode`'s block (`records` must be empty), under the same rules as
// readStateBlock and with the same answer, with no name decoded: the record of section
// number k is records[k - 1]. After false `records` is junk.
bool readStateRecords(std::span<const uint8_t> container, int32_t fipsCode,
                      std::vector<StoredSection>& records);

// The same, calling `read(record)` for each record as soon as it is read, so that a caller
// can use its bytes while they are at hand; the answer still comes only at the end.
bool readStateRecords(std::span<const uint8_t> container, int32_t fipsCode,
                      const std::function<void(const StoredSection&)>& read);

#pragma once
// The road catalog: a read-only GTR1 container with one block of road sections per state.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/state_table.h"
#include "platform/wide_text.h"

constexpr uint32_t CONTAINER_MAGIC = 0x31525447;  // "GTR1" read as a little-endian word
constexpr uint32_t DIRECTORY_ENTRY_COUNT = 51;
constexpr uint64_t DIRECTORY_ENTRY_SIZE = 12;
constexpr uint64_t CONTAINER_HEADER_SIZE = 8 + DIRECTORY_ENTRY_COUNT * DIRECTORY_ENTRY_SIZE;  // 620

struct RoadSection {
    WideString name;
    // Into the container, which lives as long as the process.
    const uint8_t* packedPoints = nullptr;
    uint32_t pointCount = 0;
    int32_t sectionNumber = 0;
};

using RoadCatalog = std::vector<RoadSection>;

struct GeoPoint {
    double longitude;
    double latitude;
};

// Reads the block of `fipsCode` into `sections` (which must be empty). True only when every
// rule of the format holds and the block is consumed exactly; after false `sections` is junk.
bool readStateBlock(std::span<const uint8_t> container, int32_t fipsCode,
                    std::vector<RoadSection>& sections);

// Unpacks the byte planes and zigzag deltas of one section: every point, or none at all when a
// point lies outside longitude -180..180 or latitude -90..90. Only damaged bytes give such a
// point, and a section holding one is refused where it is used: it has no length and no
// preview, and a save that meets it fails.
std::vector<GeoPoint> decodePoints(const RoadSection& section);

// The same decoding step for one value, shared with the writer's tests and the fuzzer.
inline int64_t zigzagDecode(uint32_t u) {
    return static_cast<int64_t>(static_cast<int32_t>((u >> 1) ^ (0u - (u & 1u))));
}

// Empties `catalog` and fills it with the sections of state row `stateIndex` (0..50).
bool loadStateCatalog(int stateIndex, RoadCatalog& catalog);

#ifdef _WIN32
// Loads the current state into the application's catalog and refreshes the results.
void reloadCatalog();
#endif

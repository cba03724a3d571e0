#pragma once
// The road catalog: a read-only GTR1 container with one block of road sections per state, and
// the records a block is read into.
#include <cstddef>
#include <cstdint>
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

#pragma once
// The containers the native benchmarks read: the real catalog the build made and the
// SYNTHETIC full-scale container (bench/synthetic_catalog.cpp), each read once into memory
// that lives as long as the process, as the program keeps its own.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/byte_order.h"
#include "catalog/container_reader.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
}

inline const std::vector<uint8_t>& realContainer() {
    static const std::vector<uint8_t> bytes = fileBytes(WAYLEDGER_BENCH_REAL_CATALOG);
    return bytes;
}

inline const std::vector<uint8_t>& syntheticContainer() {
    static const std::vector<uint8_t> bytes = fileBytes(WAYLEDGER_BENCH_SYNTHETIC_CATALOG);
    return bytes;
}

// The state row whose block has the most bytes, or -1 when the container can't be read.
inline int largestBlockState(const std::vector<uint8_t>& container) {
    int largest = -1;
    uint64_t largestBytes = 0;
    for (int i = 0; i < STATE_COUNT && container.size() >= CONTAINER_HEADER_SIZE; ++i) {
        for (uint64_t e = 0; e < DIRECTORY_ENTRY_COUNT; ++e) {
            const uint8_t* entry = container.data() + 8 + e * DIRECTORY_ENTRY_SIZE;
            const int32_t code = static_cast<int32_t>(loadU32(entry));
            const uint64_t bytes = loadU32(entry + 8);
            if (code == StateTable[i].fipsCode && bytes > largestBytes) {
                largestBytes = bytes;
                largest = i;
            }
        }
    }
    return largest;
}

inline RoadCatalog stateSections(const std::vector<uint8_t>& container, int stateIndex) {
    RoadCatalog sections;
    if (stateIndex < 0 || !readStateBlock(container, StateTable[stateIndex].fipsCode,
                                          pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
        sections.clear();
    return sections;
}

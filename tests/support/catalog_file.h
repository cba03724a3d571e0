#pragma once
// The real catalog for the tests: the container file WAYLEDGER_TEST_CATALOG names (a native
// path natively, a Z:\ path under Wine), read once into memory that lives as long as the test
// process, like the program's own container.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "tests/support/test_env.h"

inline std::span<const uint8_t> realCatalog() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream file(testEnv("WAYLEDGER_TEST_CATALOG"), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    }();
    return bytes;
}

// One state's sections of the real catalog; empty when it can't be read.
inline RoadCatalog realStateCatalog(int stateIndex) {
    RoadCatalog sections;
    if (!readStateBlock(realCatalog(), StateTable[stateIndex].fipsCode,
                        pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
        sections.clear();
    return sections;
}

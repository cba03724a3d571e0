#pragma once
// The catalog of the state with the most sections, the worst case of every search.
#include <span>

#include "catalog/container_reader.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"

struct LargestState {
    int stateIndex = -1;
    RoadCatalog catalog;
};

inline LargestState largestState(std::span<const uint8_t> container) {
    LargestState largest;
    for (int i = 0; i < STATE_COUNT; ++i) {
        RoadCatalog sections;
        if (!readStateBlock(container, StateTable[i].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
            continue;
        if (sections.size() > largest.catalog.size()) {
            largest.stateIndex = i;
            largest.catalog = std::move(sections);
        }
    }
    return largest;
}

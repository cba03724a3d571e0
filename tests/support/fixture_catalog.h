#pragma once
// Catalogs for the tests, read from containers the writer makes. A container is kept for the
// life of the test process, as the program keeps its own, so sections may point into it.
#include <list>
#include <vector>

#include "catalog/container_reader.h"
#include "catalog/container_writer.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"

// A whole container in which state row `stateIndex` holds `sections` and every other state
// none.
inline std::vector<uint8_t> containerWithSections(int stateIndex,
                                                  const std::vector<SectionSource>& sections) {
    std::vector<StateSource> states;
    for (const StateInfo& state : StateTable) states.push_back({state.fipsCode, {}});
    states[stateIndex].sections = sections;
    return writeContainer(states);
}

inline const std::vector<uint8_t>& keptContainer(std::vector<uint8_t> bytes) {
    static std::list<std::vector<uint8_t>> kept;
    kept.push_back(std::move(bytes));
    return kept.back();
}

// The sections of state row `stateIndex` as the program would load them, in the language whose
// unnamed-road text is given.
inline RoadCatalog fixtureCatalog(int stateIndex, const std::vector<SectionSource>& sections,
                                  WideView unnamedName = pick(UNNAMED_ROAD_TEXT,
                                                              UiLanguage::English)) {
    const std::vector<uint8_t>& container =
        keptContainer(containerWithSections(stateIndex, sections));
    RoadCatalog catalog;
    if (!readStateBlock(container, StateTable[stateIndex].fipsCode, unnamedName, catalog))
        catalog.clear();
    return catalog;
}

// A short course north from the given point, in microdegrees.
inline std::vector<MicroPoint> courseNorth(int64_t longitude, int64_t latitude, int64_t step,
                                           int count = 2) {
    std::vector<MicroPoint> points;
    for (int i = 0; i < count; ++i) points.push_back({longitude, latitude + i * step});
    return points;
}

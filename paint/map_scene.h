#pragma once
// What the state map of one state is drawn, picked and looked up from, and how it is built from
// the state's sections and the county outlines. A build takes long enough for a large state
// (Texas: hundreds of milliseconds, some 30 MB) that it runs beside the window, and gives up
// at the next stage once it is no longer wanted.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "catalog/county_lookup.h"
#include "catalog/outline_resource.h"
#include "catalog/road_catalog.h"
#include "catalog/state_plane.h"
#include "paint/map_lines.h"
#include "paint/section_picking.h"

struct MapScene {
    StatePlane plane;
    // Shared with whoever builds the pick index from it after the scene is handed over.
    std::shared_ptr<const MapLines> sections = std::make_shared<const MapLines>();
    MapLines stateRings;
    MapLines countyRings;
    StateOutlines outlines;
    CountyIndex counties;
    std::vector<PlanePoint> countyLabelPoints;          // where each county's name is tried
    std::shared_ptr<const SectionPickIndex> pickIndex;  // null until built: picks scan
    double stateSqueeze = 1.0;                          // the state fitted at any size
    OutlineReadResult outlineRead;  // why the state has no outlines; ok() when it has them
};

// The scene of the state `fipsCode` from its sections' points (`shapes`; their names are not
// read) and the outline resource: all but the pick index, which buildPickIndex makes after from
// `sections` and `stateSqueeze`. A state whose outlines cannot be read is drawn without them.
// Null when `stop` is found set between two stages; what was built so far is freed by then.
// Throws what allocation throws.
std::unique_ptr<MapScene> buildMapScene(const RoadCatalog& shapes,
                                        std::span<const uint8_t> outlineResource, int32_t fipsCode,
                                        const std::atomic<bool>& stop);

// The box the whole state is fitted to: its roads and its own outline.
PlaneBox sceneBox(const MapScene& scene);

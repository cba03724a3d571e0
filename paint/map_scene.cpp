/*
 * Builds the whole scene in dependency order: outlines, plane, lines, county index, squeeze, then
 * the counties' label points. The stop flag is polled between the costly steps, and a stopped
 * build returns null, not a partial scene.
 */
#include "paint/map_labels.h"
#include "paint/map_scene.h"

#include <algorithm>

#include "paint/map_view.h"

std::unique_ptr<MapScene> buildMapScene(const RoadCatalog& shapes,
                                        std::span<const uint8_t> outlineResource, int32_t fipsCode,
                                        const std::atomic<bool>& stop) {
    auto scene = std::make_unique<MapScene>();
    scene->outlineRead = readStateOutlines(outlineResource, fipsCode, scene->outlines);
    // Without a readable outline the scene is still built: the plane then comes from the sections
    // and both ring sets are empty. outlineRead keeps the result.
    if (!scene->outlineRead.ok())
        scene->outlines = StateOutlines{};
    scene->plane = statePlaneFor(scene->outlines, shapes);
    if (stop)
        return nullptr;
    // The sections are most of the work and of the memory.
    scene->sections = std::make_shared<const MapLines>(sectionLines(shapes, scene->plane));
    if (stop)
        return nullptr;
    const auto rings = static_cast<uint32_t>(scene->outlines.rings.size());
    // Capped so that the subtraction below cannot wrap: a count of 5 with 3 rings gives 3 state
    // rings and 0 county rings.
    const uint32_t stateRings = std::min(scene->outlines.stateRingCount, rings);
    scene->stateRings = ringLines(scene->outlines, 0, stateRings, scene->plane);
    scene->countyRings = ringLines(scene->outlines, stateRings, rings - stateRings, scene->plane);
    if (stop)
        return nullptr;
    scene->counties = buildCountyIndex(scene->outlines, scene->plane);
    // sceneBox needs the sections and state rings set by now; only the squeeze is kept from this
    // one pixel fit.
    scene->stateSqueeze = fitMapView(scene->plane, sceneBox(*scene), 1, 1, 0).squeeze;
    scene->countyLabelPoints =
        countyLabelPoints(scene->outlines, scene->countyRings, scene->stateSqueeze);
    return scene;
}

PlaneBox sceneBox(const MapScene& scene) {
    PlaneBox whole = scene.sections->bounds;
    includeBox(whole, scene.stateRings.bounds);
    return whole;
}

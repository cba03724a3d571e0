/*
 * Gives out per-state road networks and a cheap bounding-box test, both worked out lazily from one
 * container. Building a network and reading the boxes are separate steps under separate
 * once-flags, so a caller can rule states out by box without building their networks. Both methods
 * index fixed arrays with the state row unchecked, so it must lie in 0..STATE_COUNT - 1.
 */
#include "matching/road_networks.h"

#include <algorithm>
#include <vector>

#include "catalog/catalog_loader.h"
#include "catalog/container_reader.h"
#include "catalog/point_decoder.h"

RoadNetworks::RoadNetworks(std::span<const uint8_t> container) : container_(container) {}

const RoadNetwork& RoadNetworks::network(int stateIndex) const {
    // Threads asking for the same state wait here for one build, while other states can build
    // alongside. A build that throws leaves the flag unset, so the next call tries again.
    std::call_once(built_[stateIndex], [&] {
        // The match names no section, so the unnamed ones need no text here.
        RoadCatalog catalog;
        loadStateCatalog(container_, stateIndex, u"", catalog, nullptr);
        networks_[stateIndex] =
            std::make_unique<RoadNetwork>(buildRoadNetwork(stateIndex, catalog));
    });
    return *networks_[stateIndex];
}

bool RoadNetworks::mayHold(int stateIndex, GeoPoint point, double marginDegrees) const {
    std::call_once(boxesRead_, [&] {
        for (int state = 0; state < STATE_COUNT; ++state) {
            Box& box = boxes_[state];
            readStateRecords(container_, StateTable[state].fipsCode,
                             [&](const StoredSection& record) {
                                 RoadSection section;
                                 section.packedPoints = record.packedPoints;
                                 section.pointCount = record.pointCount;
                                 for (const GeoPoint p : decodePoints(section)) {
                                     box.minLongitude = std::min(box.minLongitude, p.longitude);
                                     box.maxLongitude = std::max(box.maxLongitude, p.longitude);
                                     box.minLatitude = std::min(box.minLatitude, p.latitude);
                                     box.maxLatitude = std::max(box.maxLatitude, p.latitude);
                                 }
                             });
        }
    });
    // A state that yielded no points keeps its inverted start values (minimum 1e9, maximum -1e9),
    // so its span is negative and ordinary points fail the test below.
    const Box& box = boxes_[stateIndex];
    // A state whose roads lie on both sides of the 180th meridian spans every longitude here:
    // only its latitudes tell.
    const bool overTheMeridian = box.maxLongitude - box.minLongitude > 180.0;
    return (overTheMeridian || (point.longitude >= box.minLongitude - marginDegrees &&
                                point.longitude <= box.maxLongitude + marginDegrees)) &&
           point.latitude >= box.minLatitude - marginDegrees &&
           point.latitude <= box.maxLatitude + marginDegrees;
}

#pragma once
// The road networks of the states a match touches, each built from the catalog the first time
// it is asked for and kept for the life of the object. Safe to share between threads.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "catalog/state_table.h"
#include "matching/road_network.h"

class RoadNetworks {
  public:
    // `container` is the program's catalog container; it must outlive this object.
    explicit RoadNetworks(std::span<const uint8_t> container);

    // The network of state row `stateIndex`; empty (no sections) when its block can't be read.
    const RoadNetwork& network(int stateIndex) const;

    // Whether a point lies within `marginDegrees` of the box of state row `stateIndex`'s
    // sections, read from the catalog once for all states on first use.
    bool mayHold(int stateIndex, GeoPoint point, double marginDegrees) const;

  private:
    struct Box {
        double minLongitude = 1e9, maxLongitude = -1e9, minLatitude = 1e9, maxLatitude = -1e9;
    };
    std::span<const uint8_t> container_;
    mutable std::array<std::once_flag, STATE_COUNT> built_;
    mutable std::array<std::unique_ptr<RoadNetwork>, STATE_COUNT> networks_;
    mutable std::once_flag boxesRead_;
    mutable std::array<Box, STATE_COUNT> boxes_;
};

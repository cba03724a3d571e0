#pragma once
// The state's fitted view with room for what is drawn over the map: as large as it can be
// while no point of the state's outline lies under the legend or the scale bar.
#include <cstdint>
#include <span>

#include "catalog/state_plane.h"
#include "paint/map_overlays.h"
#include "paint/map_view.h"

// Whether any of `points` is drawn inside one of `covered` at `view`.
bool anyPointCovered(const MapView& view, std::span<const PlanePoint> points,
                     std::span<const ScreenBox> covered);

// The view showing `box` whole inside `marginPixels` of the edges, with none of `outline`
// under `covered`: the plain fit where it is already clear, else the largest scale, with the
// picture moved towards a free side, that is; at worst the box fitted beside the covered
// boxes' column on the left.
MapView fitMapViewClear(StatePlane plane, const PlaneBox& box, std::span<const PlanePoint> outline,
                        int32_t width, int32_t height, double marginPixels,
                        std::span<const ScreenBox> covered);

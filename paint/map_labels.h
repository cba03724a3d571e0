#pragma once
// The state map's names: the lit result roads' route names along their lines, then the
// counties' names inside their counties where a name fits whole at the current view. Each
// label is checked against those placed before it, the legend and the scale bar, the
// candidate's line and the marks on it, and is left out where it would overlap any of them;
// a county's name also keeps off the lit roads. The
// window measures the texts in its font (so the sizes follow the DPI) and draws what this places.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "catalog/outline_resource.h"
#include "catalog/state_plane.h"
#include "paint/map_lines.h"
#include "paint/map_overlays.h"
#include "paint/map_view.h"
#include "platform/wide_text.h"

// A route name as a label says it: "I- 70" as "I-70", "US Hwy 50" as "US 50".
WideString routeLabelText(const WideString& sectionName);

struct LabelSize {
    double width = 0.0;  // pixels; a label of no width is not placed
    double height = 0.0;
};

// One route name to label: its size and the lit lines (sections) that carry it.
struct RouteLabelAsk {
    LabelSize size;
    std::vector<uint32_t> lines;
};

// A placed label: its centre, the direction its text runs (radians, y down, within a quarter
// turn of the x axis so that it reads left to right) and its corners, clockwise from the top
// left of the text.
struct MapLabel {
    bool route = false;
    uint32_t id = 0;  // the route ask's index, or the county's
    ScreenPoint centre{};
    double angle = 0.0;
    std::array<ScreenPoint, 4> corners{};
};

// A round mark on the map no label may cover: a line's end marker, a stretch's end, the ring
// round a candidate drawn small. In pixels, its outline's pen included.
struct ScreenDisc {
    ScreenPoint centre{};
    double radius = 0.0;
};

// Per county of `outlines`, the point inside it farthest from its edges (in the state's
// plane, longitude squeezed by `squeeze`), where its name is tried; the county's first
// point for a county without area.
std::vector<PlanePoint> countyLabelPoints(const StateOutlines& outlines,
                                          const MapLines& countyRings, double squeeze);

struct MapLabelInputs {
    const MapView* view = nullptr;
    // The sections' lines and the route names to label along them, most wanted first.
    const MapLines* sections = nullptr;
    std::span<const RouteLabelAsk> routes;
    // The counties: their outlines, their rings as lines (ring stateRingCount of `outlines`
    // is line 0), the points countyLabelPoints chose and each name's size.
    const StateOutlines* outlines = nullptr;
    const MapLines* countyRings = nullptr;
    std::span<const PlanePoint> countyPoints;
    std::span<const LabelSize> countySizes;
    // What no label may cover.
    std::span<const ScreenBox> keepClear;
    std::span<const PlanePoint> candidate;
    double candidateHalfWidth = 0.0;  // how far either side of its points the line is drawn
    std::span<const ScreenDisc> marks;
    double padding = 2.0;         // kept around every label
    double routeSpacing = 240.0;  // between two labels of one route name
    uint32_t labelsPerRoute = 4;  // at most
};

std::vector<MapLabel> placeMapLabels(const MapLabelInputs& in);

// Whether two placed labels' boxes overlap (touching is not overlapping).
bool labelsOverlap(const MapLabel& a, const MapLabel& b);

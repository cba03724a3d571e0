#pragma once
// One state's sections as the match needs them: their courses in degrees with the mile of every
// point, a grid of their segments for finding the sections near a point, the places where
// sections meet (shared or nearly shared points), and which sections run over the same line.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "sheet/section_stretch.h"

constexpr double METRES_PER_MILE = 1609.344;

// Where two sections' points lie this close together, the match may pass from one to the other.
constexpr double JUNCTION_METRES = 5.0;
// A segment counts as running over another section's line when both its ends lie this close
// to that section.
constexpr double SHARED_LINE_METRES = 3.0;

// Which kind of road a section is, by its name: where several run over one line, the first
// kind names the row (interstate, then US route, then state route, then the rest).
enum class RouteClass : uint8_t { Interstate, UsRoute, StateRoute, Other };
RouteClass routeClassOf(WideView name);

struct NetworkSection {
    std::vector<GeoPoint> points;
    SectionMeasure measure;  // miles along the section, the sheet's own figures
    RouteClass routeClass = RouteClass::Other;
    // The section's points where another section meets it, in order along it; the junction
    // numbers of section s are nodeStart[s] onwards, one per entry.
    std::vector<uint32_t> junctionPoints;
};

// A link from one junction to a point of another section that lies within JUNCTION_METRES.
struct JunctionLink {
    uint32_t junction;
    float metres;
};
struct RoadNetwork {
    int stateIndex = -1;
    std::vector<NetworkSection> sections;  // index = position in the state's catalog
    double minLongitude = 0, maxLongitude = 0, minLatitude = 0, maxLatitude = 0;

    // Segment k of section s is the step from point k to k + 1; segments are numbered through
    // every section in order, segmentStart[s] being the first of section s.
    std::vector<uint32_t> segmentStart;
    std::vector<uint32_t> segmentSection;
    // For each segment, the sections (other than its own) whose line it runs over, as a range of
    // sharedSections: sharedStart[g]..sharedStart[g + 1].
    std::vector<uint32_t> sharedStart;
    std::vector<uint32_t> sharedSections;

    // The grid: cells of cellLatitude by cellLongitude degrees, each holding the segments that
    // pass through it. Only cells with a segment are kept, their keys (cellKey) in ascending
    // order: cell c holds cellSegments[cellStart[c]..cellStart[c + 1]]. A sorted list takes a
    // quarter of what a hash map of the same cells does, and a column's rows lie side by side
    // in it, so a search finds each column's first cell once and walks on.
    double cellLatitude = 0, cellLongitude = 0;
    std::vector<uint64_t> cellKeys;
    std::vector<uint32_t> cellStart;  // one more than the cells
    std::vector<uint32_t> cellSegments;

    // The junctions: junction j is point sections[s].junctionPoints[j - nodeStart[s]] of the
    // section s whose range holds j; its links are links[linkStart[j]..linkStart[j + 1]].
    std::vector<uint32_t> nodeStart;  // one more than the sections
    std::vector<uint32_t> nodeSection;
    std::vector<uint32_t> linkStart;
    std::vector<JunctionLink> links;

    uint32_t junctionCount() const { return static_cast<uint32_t>(nodeSection.size()); }
    uint64_t cellKey(double longitude, double latitude) const;
    bool contains(double longitude, double latitude, double marginDegrees) const;
};

// Builds the network of one state from its loaded sections; a section whose points cannot be
// decoded takes part with none.
RoadNetwork buildRoadNetwork(int stateIndex, const RoadCatalog& catalog);

// The nearest place on one section to a point, found through the grid.
struct SectionPosition {
    uint32_t section = 0;
    uint32_t segment = 0;       // the step of the section it lies on
    double alongMetres = 0.0;   // from the section's first point
    double offsetMetres = 0.0;  // from the point to the section
    double longitude = 0.0, latitude = 0.0;
};

// The nearest position on each section within `radiusMetres` of the point, one per section, in
// no order; `out` is emptied first.
void sectionsNear(const RoadNetwork& network, GeoPoint point, double radiusMetres,
                  std::vector<SectionPosition>& out);

// The metres between two points of the sphere (the measure of the catalog's miles).
double greatCircleMetres(GeoPoint a, GeoPoint b);

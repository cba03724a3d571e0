/*
 * Turns a state's catalog into a network that can be searched by place: decoded sections, a grid
 * over their segments, links between sections that nearly touch, and the sections drawn along each
 * segment. The order of the build matters: segment numbers and cell sizes come before the grid,
 * and the shared lines come last because they search that grid through sectionsNear. Lists of
 * varying length lie end to end in one array, with a start array one entry longer than its owners,
 * so that the run of i goes from start[i] to start[i + 1].
 */
#include "matching/road_network.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"

namespace {

// The arc of one degree on the same sphere that greatCircleMetres uses: radius in miles, to
// metres, times the radians in a degree.
constexpr double METRES_PER_DEGREE =
    EARTH_DIAMETER_MILES / 2.0 * METRES_PER_MILE * DEGREES_TO_RADIANS;
// A grid cell is about this wide: several times the search radius, so that a search looks at a
// few cells, and small enough that a cell holds few segments.
constexpr double CELL_METRES = 250.0;

bool startsWith(WideView text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Floor, not a plain cast, which rounds towards zero: -0.5 belongs in cell -1, while a cast would
// put it in cell 0 together with 0.5.
int64_t cellIndex(double value, double cell) {
    return static_cast<int64_t>(std::floor(value / cell));
}

// A longitude, or a difference of two, within a turn of [-180, 180) brought into it: a step
// over the 180th meridian is the short way round, not the long one.
double wrappedLongitude(double degrees) {
    // Branches rather than a floor: nearly every value is in range already, and the
    // projection of every segment near a point passes through here.
    if (degrees >= 180.0)
        return degrees - 360.0;
    if (degrees < -180.0)
        return degrees + 360.0;
    return degrees;
}

// Column in the high half, row in the low half, so sorted keys run column by column. The row goes
// through 32 bits first, or the sign bits of a negative row would overwrite the column. Halves
// compare as unsigned, so within a column row -1 sorts after all rows from 0 up; sectionsNear has
// to allow for that.
uint64_t packCell(int64_t column, int64_t row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) |
           static_cast<uint32_t>(row);
}

// The point of segment a-b nearest to p, in a plane about p (metres east and north of it).
struct Projection {
    double fraction;  // 0 at a, 1 at b
    double metres;    // from p
};

// With p at the origin, the foot of the perpendicular is at t = -(a·d) / |d|². For a = (-30, 40)
// and b = (70, 40) in metres, d = (100, 0), t = 3000 / 10000 = 0.3 and the distance is 40. One
// cosine, that of p, scales both ends, so the result is good only for segments close to p. A
// segment of no length gives t = 0, its point a.
Projection projectOnSegment(GeoPoint p, double cosLatitude, GeoPoint a, GeoPoint b) {
    const double ax = wrappedLongitude(a.longitude - p.longitude) * cosLatitude * METRES_PER_DEGREE;
    const double ay = (a.latitude - p.latitude) * METRES_PER_DEGREE;
    const double bx = wrappedLongitude(b.longitude - p.longitude) * cosLatitude * METRES_PER_DEGREE;
    const double by = (b.latitude - p.latitude) * METRES_PER_DEGREE;
    const double dx = bx - ax, dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? -(ax * dx + ay * dy) / lengthSquared : 0.0;
    // Beyond either end the nearest point is the end itself.
    t = std::clamp(t, 0.0, 1.0);
    const double x = ax + t * dx, y = ay + t * dy;
    return {t, std::sqrt(x * x + y * y)};
}

// Lists a (cell, segment) pair for each cell the walk touches, then sorts the pairs so that a
// cell's segments lie together and its key can be found by binary search. Needs segmentStart and
// the cell sizes to be set.
void placeSegmentsInCells(RoadNetwork& network) {
    std::vector<std::pair<uint64_t, uint32_t>> entries;
    for (uint32_t s = 0; s < network.sections.size(); ++s) {
        const std::vector<GeoPoint>& points = network.sections[s].points;
        for (uint32_t k = 0; k + 1 < points.size(); ++k) {
            const uint32_t segment = network.segmentStart[s] + k;
            const GeoPoint a = points[k];
            // A segment over the 180th meridian is walked the short way round.
            const GeoPoint b{a.longitude + wrappedLongitude(points[k + 1].longitude - a.longitude),
                             points[k + 1].latitude};
            // Walk the segment in quarter cells: a cell it only clips at a corner may be
            // missed, which the search's margin of a quarter cell makes up for.
            const double spanColumns = std::abs(b.longitude - a.longitude) / network.cellLongitude;
            const double spanRows = std::abs(b.latitude - a.latitude) / network.cellLatitude;
            // At least one step, even for a segment of no length. A segment 1.5 columns by 0.5
            // rows gives 1 + ceil(6) = 7 steps, so neighbouring samples are less than a quarter
            // cell apart.
            const int steps =
                1 + static_cast<int>(std::ceil(4.0 * std::max(spanColumns, spanRows)));
            uint64_t previous = ~0ull;
            for (int i = 0; i <= steps; ++i) {
                const double t = static_cast<double>(i) / steps;
                const uint64_t key = network.cellKey(a.longitude + t * (b.longitude - a.longitude),
                                                     a.latitude + t * (b.latitude - a.latitude));
                if (key != previous)
                    entries.push_back({key, segment});
                previous = key;
            }
        }
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    network.cellSegments.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // A new key opens a new cell. Pairs (5,1), (5,4), (9,4) give cellKeys 5, 9, cellStart 0, 2
        // and cellSegments 1, 4, 4; the entry added after the loop makes cellStart 0, 2, 3.
        if (i == 0 || entries[i].first != entries[i - 1].first) {
            network.cellKeys.push_back(entries[i].first);
            network.cellStart.push_back(static_cast<uint32_t>(i));
        }
        network.cellSegments.push_back(entries[i].second);
    }
    // Closes the last cell's run, so that cellStart[c + 1] can be read for the last cell as well.
    network.cellStart.push_back(static_cast<uint32_t>(entries.size()));
    network.cellKeys.shrink_to_fit();
    network.cellStart.shrink_to_fit();
}

// Junctions: every point of a section that lies within JUNCTION_METRES of a point of another
// section, linked to each such point. Points are linked pairwise, never merged into groups, so
// that two lines drawn with points a few metres apart do not chain into one place.
void linkJunctions(RoadNetwork& network, double cosReference) {
    // A cell is JUNCTION_METRES high, so a point within reach lies at most one row away; this is
    // why the search below looks only at the neighbouring cells.
    const double cellLat = JUNCTION_METRES / METRES_PER_DEGREE;
    const double cellLon = cellLat / cosReference;
    struct Entry {
        uint64_t key;
        uint32_t section;
        uint32_t point;
    };
    std::vector<Entry> entries;
    for (uint32_t s = 0; s < network.sections.size(); ++s) {
        const std::vector<GeoPoint>& points = network.sections[s].points;
        for (uint32_t k = 0; k < points.size(); ++k)
            entries.push_back({packCell(cellIndex(points[k].longitude, cellLon),
                                        cellIndex(points[k].latitude, cellLat)),
                               s, k});
    }
    // The key comes first for the binary search below; section and point settle ties, so the order
    // does not depend on the sort.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.key, a.section, a.point) < std::tie(b.key, b.section, b.point);
    });
    struct Pair {
        uint32_t fromSection, fromPoint, toSection, toPoint;
        float metres;
    };
    std::vector<Pair> pairs;
    // Each point looks for its partners on its own, so a pair is found once from either side and
    // the links lead both ways.
    for (const Entry& e : entries) {
        const GeoPoint p = network.sections[e.section].points[e.point];
        const int64_t column = cellIndex(p.longitude, cellLon);
        const int64_t row = cellIndex(p.latitude, cellLat);
        for (int64_t dc = -1; dc <= 1; ++dc) {
            for (int64_t dr = -1; dr <= 1; ++dr) {
                const uint64_t key = packCell(column + dc, row + dr);
                auto it = std::lower_bound(entries.begin(), entries.end(), key,
                                           [](const Entry& a, uint64_t k) { return a.key < k; });
                for (; it != entries.end() && it->key == key; ++it) {
                    // Neighbouring points of one section are joined by the section itself and need
                    // no link.
                    if (it->section == e.section)
                        continue;
                    const double metres =
                        greatCircleMetres(p, network.sections[it->section].points[it->point]);
                    if (metres <= JUNCTION_METRES)
                        pairs.push_back({e.section, e.point, it->section, it->point,
                                         static_cast<float>(metres)});
                }
            }
        }
    }
    // Junction points of each section in order, then their numbers.
    std::vector<std::vector<uint32_t>> pointsOf(network.sections.size());
    for (const Pair& pair : pairs) pointsOf[pair.fromSection].push_back(pair.fromPoint);
    network.nodeStart.assign(1, 0);
    for (uint32_t s = 0; s < network.sections.size(); ++s) {
        std::vector<uint32_t>& list = pointsOf[s];
        // A point linked to several others was listed once for each; it must become a single
        // junction, and junctionOf needs the list sorted.
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        network.sections[s].junctionPoints = std::move(list);
        // Junctions are numbered through the whole network, section by section. With 2 junction
        // points in section 0 and 3 in section 1, nodeStart is 0, 2, 5, and the second junction of
        // section 1 is number 3. The size is read from junctionPoints because `list` has been
        // moved from.
        network.nodeStart.push_back(
            network.nodeStart.back() +
            static_cast<uint32_t>(network.sections[s].junctionPoints.size()));
        for (size_t i = 0; i < network.sections[s].junctionPoints.size(); ++i)
            network.nodeSection.push_back(s);
    }
    // Valid only for a point that is in the section's list, which holds for both ends of a pair
    // since each pair was recorded from both sides.
    auto junctionOf = [&](uint32_t section, uint32_t point) {
        const std::vector<uint32_t>& list = network.sections[section].junctionPoints;
        return network.nodeStart[section] +
               static_cast<uint32_t>(std::lower_bound(list.begin(), list.end(), point) -
                                     list.begin());
    };
    std::vector<std::pair<uint32_t, JunctionLink>> linked;
    linked.reserve(pairs.size());
    for (const Pair& pair : pairs)
        linked.push_back({junctionOf(pair.fromSection, pair.fromPoint),
                          {junctionOf(pair.toSection, pair.toPoint), pair.metres}});
    // Sorting by origin lets the links be appended in order and still fall into one run per
    // junction.
    std::sort(linked.begin(), linked.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.junction) < std::tie(b.first, b.second.junction);
    });
    // Counts go one slot ahead and are then summed up. Junctions with 2, 0 and 1 links give 0, 2,
    // 0, 1 and then 0, 2, 2, 3, so junction 1 has an empty run.
    network.linkStart.assign(network.junctionCount() + 1, 0);
    for (const auto& [from, link] : linked) {
        ++network.linkStart[from + 1];
        network.links.push_back(link);
    }
    for (uint32_t j = 0; j < network.junctionCount(); ++j)
        network.linkStart[j + 1] += network.linkStart[j];
}

// The sections each segment runs together with: those within SHARED_LINE_METRES of its middle
// and of both its ends.
void findSharedLines(RoadNetwork& network) {
    // The search at the middle gives the first list, and each end can only shorten it. A road that
    // merely crosses near the middle drops out at the ends.
    std::vector<SectionPosition> nearMiddle, nearEnd;
    network.sharedStart.assign(1, 0);
    for (uint32_t s = 0; s < network.sections.size(); ++s) {
        const std::vector<GeoPoint>& points = network.sections[s].points;
        for (uint32_t k = 0; k + 1 < points.size(); ++k) {
            const GeoPoint a = points[k], b = points[k + 1];
            const GeoPoint middle{(a.longitude + b.longitude) / 2, (a.latitude + b.latitude) / 2};
            sectionsNear(network, middle, SHARED_LINE_METRES, nearMiddle);
            std::vector<uint32_t> shared;
            for (const SectionPosition& m : nearMiddle)
                if (m.section != s)
                    shared.push_back(m.section);
            for (const GeoPoint end : {a, b}) {
                if (shared.empty())
                    break;
                sectionsNear(network, end, SHARED_LINE_METRES, nearEnd);
                std::erase_if(shared, [&](uint32_t other) {
                    return std::none_of(
                        nearEnd.begin(), nearEnd.end(),
                        [&](const SectionPosition& e) { return e.section == other; });
                });
            }
            std::sort(shared.begin(), shared.end());
            network.sharedSections.insert(network.sharedSections.end(), shared.begin(),
                                          shared.end());
            // Written for a segment with no shared sections too: sharedStart is indexed by segment
            // number, so this loop must visit segments in the order in which buildRoadNetwork
            // numbered them.
            network.sharedStart.push_back(static_cast<uint32_t>(network.sharedSections.size()));
        }
    }
}

}  // namespace

// Goes by the exact start of the name, case and spaces included. candidatesOf compares the classes
// with <, the lower one winning a shared line, so reordering the enum would change which section
// stands for it.
RouteClass routeClassOf(WideView name) {
    if (startsWith(name, u"I- "))
        return RouteClass::Interstate;
    if (startsWith(name, u"US Hwy") || startsWith(name, u"US Rte"))
        return RouteClass::UsRoute;
    if (startsWith(name, u"State "))
        return RouteClass::StateRoute;
    return RouteClass::Other;
}

double greatCircleMetres(GeoPoint a, GeoPoint b) {
    // The haversine of the catalog's measure, without the course its function takes.
    const double sLat = std::sin((b.latitude - a.latitude) * DEGREES_TO_RADIANS * 0.5);
    // Needs no wrapping, since the squared sine of half the difference repeats every 360 degrees:
    // 179.9 against -179.9 gives the same as a difference of 0.2.
    const double sLon = std::sin((b.longitude - a.longitude) * DEGREES_TO_RADIANS * 0.5);
    // Rounding may carry the sum just past 1 for points on opposite sides of the globe, where asin
    // would return NaN.
    const double h = std::clamp(std::cos(a.latitude * DEGREES_TO_RADIANS) *
                                        std::cos(b.latitude * DEGREES_TO_RADIANS) * sLon * sLon +
                                    sLat * sLat,
                                0.0, 1.0);
    return std::asin(std::sqrt(h)) * EARTH_DIAMETER_MILES * METRES_PER_MILE;
}

// Wraps first because the walk in placeSegmentsInCells may run past the 180th meridian: 180.1 has
// to land in the column of -179.9, where a search will look.
uint64_t RoadNetwork::cellKey(double longitude, double latitude) const {
    return packCell(cellIndex(wrappedLongitude(longitude), cellLongitude),
                    cellIndex(latitude, cellLatitude));
}

bool RoadNetwork::contains(double longitude, double latitude, double marginDegrees) const {
    return longitude >= minLongitude - marginDegrees && longitude <= maxLongitude + marginDegrees &&
           latitude >= minLatitude - marginDegrees && latitude <= maxLatitude + marginDegrees;
}

RoadNetwork buildRoadNetwork(int stateIndex, const RoadCatalog& catalog) {
    RoadNetwork network;
    network.stateIndex = stateIndex;
    network.sections.resize(catalog.size());
    // The box starts inside out, so the first point sets all four sides. Without any points it
    // stays that way: contains then refuses ordinary coordinates, and the reference latitude below
    // falls back to 0.
    network.minLongitude = network.minLatitude = 1e9;
    network.maxLongitude = network.maxLatitude = -1e9;
    uint32_t segments = 0;
    for (size_t s = 0; s < catalog.size(); ++s) {
        NetworkSection& section = network.sections[s];
        section.points = decodePoints(catalog[s]);
        section.measure = measureSection(section.points);
        section.routeClass = routeClassOf(catalog[s].name);
        for (const GeoPoint p : section.points) {
            network.minLongitude = std::min(network.minLongitude, p.longitude);
            network.maxLongitude = std::max(network.maxLongitude, p.longitude);
            network.minLatitude = std::min(network.minLatitude, p.latitude);
            network.maxLatitude = std::max(network.maxLatitude, p.latitude);
        }
        // Segments are numbered through all sections. Sections of 3 and 4 points give segmentStart
        // 0, 2, 5, so segment 3 is the one with k = 1 in section 1. segmentSection leads back from
        // the number to the section.
        network.segmentStart.push_back(segments);
        // The size is unsigned, so taking 1 from an empty section would wrap round to a huge
        // count.
        const uint32_t count =
            section.points.empty() ? 0 : static_cast<uint32_t>(section.points.size()) - 1;
        for (uint32_t k = 0; k < count; ++k)
            network.segmentSection.push_back(static_cast<uint32_t>(s));
        segments += count;
    }
    network.segmentStart.push_back(segments);
    const double referenceLatitude = network.minLatitude <= network.maxLatitude
                                         ? (network.minLatitude + network.maxLatitude) / 2
                                         : 0.0;
    // One cell width serves the whole state, taken at its middle latitude; the floor of 0.05 keeps
    // it finite near the poles.
    const double cosReference = std::max(0.05, std::cos(referenceLatitude * DEGREES_TO_RADIANS));
    network.cellLatitude = CELL_METRES / METRES_PER_DEGREE;
    network.cellLongitude = network.cellLatitude / cosReference;
    placeSegmentsInCells(network);
    linkJunctions(network, cosReference);
    findSharedLines(network);
    return network;
}

// Gives at most one position per section, the nearest, and none beyond the radius. The order of
// `out` follows the cells visited, not the distance.
void sectionsNear(const RoadNetwork& network, GeoPoint point, double radiusMetres,
                  std::vector<SectionPosition>& out) {
    out.clear();
    const double cosLatitude = std::cos(point.latitude * DEGREES_TO_RADIANS);
    // Only the choice of cells uses the wider margin; hits are still held to the radius itself.
    // For a radius of 80 m, cells within 142.5 m are looked at.
    const double margin = radiusMetres + CELL_METRES / 4;
    const double marginLat = margin / METRES_PER_DEGREE;
    const double marginLon = marginLat / std::max(0.05, cosLatitude);
    const int64_t firstRow = cellIndex(point.latitude - marginLat, network.cellLatitude);
    const int64_t lastRow = cellIndex(point.latitude + marginLat, network.cellLatitude);
    auto visitCell = [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first; i < last; ++i) {
            const uint32_t segment = network.cellSegments[i];
            const uint32_t s = network.segmentSection[segment];
            const uint32_t k = segment - network.segmentStart[s];
            const NetworkSection& section = network.sections[s];
            const GeoPoint a = section.points[k], b = section.points[k + 1];
            const Projection hit = projectOnSegment(point, cosLatitude, a, b);
            if (hit.metres > radiusMetres)
                continue;
            auto same = std::find_if(out.begin(), out.end(),
                                     [s](const SectionPosition& p) { return p.section == s; });
            // A long segment lies in several cells and may come up again; an equal distance leaves
            // the first hit in place.
            if (same != out.end() && same->offsetMetres <= hit.metres)
                continue;
            SectionPosition position;
            position.section = s;
            position.segment = k;
            position.offsetMetres = hit.metres;
            // Miles at the segment's start plus the part of its step, then metres: 2.0 + 0.3 * 0.5
            // = 2.15 miles, about 3460 m.
            position.alongMetres =
                (section.measure.mileAt[k] + hit.fraction * section.measure.steps[k]) *
                METRES_PER_MILE;
            // The inner wrap takes the short way, the outer one brings the sum back into range.
            // From 179.9 to -179.9 at fraction 0.75: the difference becomes 0.2, the sum 180.05,
            // the result -179.95.
            position.longitude = wrappedLongitude(
                a.longitude + hit.fraction * wrappedLongitude(b.longitude - a.longitude));
            position.latitude = a.latitude + hit.fraction * (b.latitude - a.latitude);
            if (same != out.end())
                *same = position;
            else
                out.push_back(position);
        }
    };
    // The columns of the search, as one run of longitudes or, over the 180th meridian, two.
    const double west = wrappedLongitude(point.longitude - marginLon);
    const double east = wrappedLongitude(point.longitude + marginLon);
    // The second run ends before it begins, so the loop skips it unless the search crosses the
    // meridian.
    std::pair<double, double> runs[2] = {{west, east}, {0, -1}};
    // A point at 179.999 with a margin of 0.003 has west 179.996 and east -179.998; it is searched
    // from 179.996 to 180 and from -180 to -179.998.
    if (east < west) {
        runs[0] = {west, 180.0};
        runs[1] = {-180.0, east};
    }
    for (const auto& [from, to] : runs) {
        if (to < from)
            continue;
        const int64_t firstColumn = cellIndex(from, network.cellLongitude);
        const int64_t lastColumn = cellIndex(to, network.cellLongitude);
        for (int64_t column = firstColumn; column <= lastColumn; ++column) {
            // A column's rows are consecutive keys, but for the step from row -1 to row 0 at
            // the equator: each run of them is found once and walked, in the order of its rows.
            for (int64_t row = firstRow; row <= lastRow;) {
                // Rows -2 to 1 are walked as -2 to -1 and then 0 to 1; as a single run the first
                // key would be greater than the last and nothing would be found.
                const int64_t runEnd = row < 0 ? std::min<int64_t>(lastRow, -1) : lastRow;
                const uint64_t lastKey = packCell(column, runEnd);
                for (auto cell = std::lower_bound(network.cellKeys.begin(), network.cellKeys.end(),
                                                  packCell(column, row));
                     cell != network.cellKeys.end() && *cell <= lastKey; ++cell) {
                    // Cells without segments have no key, so the walk steps straight to the next
                    // one that has some.
                    const size_t c = static_cast<size_t>(cell - network.cellKeys.begin());
                    visitCell(network.cellStart[c], network.cellStart[c + 1]);
                }
                row = runEnd + 1;
            }
        }
    }
}

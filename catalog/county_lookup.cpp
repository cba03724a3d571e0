#include "catalog/county_lookup.h"

#include <algorithm>
#include <cmath>

#include "catalog/segment_distance.h"

namespace {

// About this many edges share a band of a county; a band count past the cap gains nothing.
constexpr uint32_t EDGES_PER_BAND = 4;
constexpr uint32_t MAX_BANDS = 1024;

bool boxHolds(const PlaneBox& box, PlanePoint p) {
    return p.x >= box.minX && p.x <= box.maxX && p.y >= box.minY && p.y <= box.maxY;
}

// Whether the ray from `p` towards growing x crosses edge a-b, counting an edge that the ray
// meets at its lower end but not at its upper end (half-open), and never one `p` lies on.
bool crosses(PlanePoint a, PlanePoint b, PlanePoint p) {
    if ((a.y > p.y) == (b.y > p.y))
        return false;
    const int64_t cross = (static_cast<int64_t>(b.x) - a.x) * (static_cast<int64_t>(p.y) - a.y) -
                          (static_cast<int64_t>(p.x) - a.x) * (static_cast<int64_t>(b.y) - a.y);
    return b.y > a.y ? cross > 0 : cross < 0;
}

bool countyHolds(const CountyIndex& index, const CountyBands& county, PlanePoint p) {
    if (!boxHolds(county.box, p))
        return false;
    const size_t band =
        static_cast<size_t>((static_cast<int64_t>(p.y) - county.box.minY) / county.bandHeight);
    bool inside = false;
    for (uint32_t k = county.bandStart[band]; k < county.bandStart[band + 1]; ++k) {
        const uint32_t e = county.edges[k];
        if (crosses(index.points[e], index.points[e + 1], p))
            inside = !inside;
    }
    return inside;
}

// Distance from `p` to the county's edges on the map, in microdegrees of latitude.
double countyDistance(const CountyIndex& index, const CountyBands& county, PlanePoint p,
                      double squeeze) {
    double best = INFINITY;
    for (uint32_t e : county.edges) {
        const PlanePoint a = index.points[e], b = index.points[e + 1];
        best = std::min(best, distanceToSegment((static_cast<double>(a.x) - p.x) * squeeze,
                                                static_cast<double>(a.y) - p.y,
                                                (static_cast<double>(b.x) - p.x) * squeeze,
                                                static_cast<double>(b.y) - p.y));
    }
    return best;
}

double boxDistance(const PlaneBox& box, PlanePoint p, double squeeze) {
    const double dx =
        std::max({static_cast<double>(box.minX) - p.x, 0.0, static_cast<double>(p.x) - box.maxX});
    const double dy =
        std::max({static_cast<double>(box.minY) - p.y, 0.0, static_cast<double>(p.y) - box.maxY});
    return std::hypot(dx * squeeze, dy);
}

}  // namespace

CountyIndex buildCountyIndex(const StateOutlines& outlines, StatePlane plane) {
    CountyIndex index;
    index.counties.reserve(outlines.counties.size());
    size_t pointCount = 0;
    for (const CountyOutline& outline : outlines.counties)
        for (uint32_t r = outline.firstRing; r < outline.firstRing + outline.ringCount; ++r)
            pointCount += outlines.rings[r].pointCount;
    index.points.reserve(pointCount);
    // One county's edges and band counts, reused by the next.
    std::vector<uint32_t> edges, count, fill;
    for (const CountyOutline& outline : outlines.counties) {
        CountyBands county;
        edges.clear();
        for (uint32_t r = outline.firstRing; r < outline.firstRing + outline.ringCount; ++r) {
            const OutlineRing& ring = outlines.rings[r];
            const uint32_t first = static_cast<uint32_t>(index.points.size());
            for (uint32_t i = 0; i < ring.pointCount; ++i) {
                const OutlinePoint& o = outlines.points[ring.firstPoint + i];
                const PlanePoint p = toPlane(plane, o.longitude, o.latitude);
                index.points.push_back(p);
                includePoint(county.box, p);
            }
            for (uint32_t i = 0; i + 1 < ring.pointCount; ++i) edges.push_back(first + i);
        }
        const uint32_t bands = std::clamp<uint32_t>(
            static_cast<uint32_t>(edges.size()) / EDGES_PER_BAND, 1, MAX_BANDS);
        const int64_t height =
            county.box.empty() ? 1 : static_cast<int64_t>(county.box.maxY) - county.box.minY + 1;
        county.bandHeight = static_cast<int32_t>((height + bands - 1) / bands);
        auto bandOf = [&](int32_t y) {
            return static_cast<uint32_t>((static_cast<int64_t>(y) - county.box.minY) /
                                         county.bandHeight);
        };
        count.assign(bands + 1, 0);
        for (uint32_t e : edges) {
            const PlanePoint a = index.points[e], b = index.points[e + 1];
            for (uint32_t band = bandOf(std::min(a.y, b.y)); band <= bandOf(std::max(a.y, b.y));
                 ++band)
                ++count[band];
        }
        county.bandStart.assign(bands + 1, 0);
        for (uint32_t band = 0; band < bands; ++band)
            county.bandStart[band + 1] = county.bandStart[band] + count[band];
        county.edges.resize(county.bandStart[bands]);
        fill.assign(county.bandStart.begin(), county.bandStart.end() - 1);
        for (uint32_t e : edges) {
            const PlanePoint a = index.points[e], b = index.points[e + 1];
            for (uint32_t band = bandOf(std::min(a.y, b.y)); band <= bandOf(std::max(a.y, b.y));
                 ++band)
                county.edges[fill[band]++] = e;
        }
        index.counties.push_back(std::move(county));
    }
    return index;
}

CountyHit countyAt(const CountyIndex& index, PlanePoint p, uint32_t hint) {
    const uint32_t count = static_cast<uint32_t>(index.counties.size());
    if (hint < count && countyHolds(index, index.counties[hint], p))
        return {hint, true};
    for (uint32_t c = 0; c < count; ++c)
        if (c != hint && countyHolds(index, index.counties[c], p))
            return {c, true};
    if (count == 0)
        return {};

    const double squeeze = std::max(std::cos(p.y * 1e-6 * 0.017453292519943295), 0.05);
    CountyHit nearest{NO_COUNTY, false};
    double best = INFINITY;
    // The hinted county first: it is usually the nearest, and its distance prunes the rest.
    auto consider = [&](uint32_t c) {
        const CountyBands& county = index.counties[c];
        const double lower = boxDistance(county.box, p, squeeze);
        if (lower > best || (lower == best && c > nearest.county))
            return;
        const double d = countyDistance(index, county, p, squeeze);
        if (d < best || (d == best && c < nearest.county)) {
            best = d;
            nearest.county = c;
        }
    };
    if (hint < count)
        consider(hint);
    for (uint32_t c = 0; c < count; ++c) consider(c);
    return nearest;
}

std::vector<uint32_t> countiesAlong(const CountyIndex& index, std::span<const PlanePoint> points) {
    std::vector<uint32_t> order;
    std::vector<uint8_t> seen(index.counties.size(), 0);
    uint32_t hint = NO_COUNTY;
    for (const PlanePoint& p : points) {
        const CountyHit hit = countyAt(index, p, hint);
        if (hit.county == NO_COUNTY)
            break;
        if (!seen[hit.county]) {
            seen[hit.county] = 1;
            order.push_back(hit.county);
        }
        hint = hit.county;
    }
    return order;
}

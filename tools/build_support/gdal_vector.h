#pragma once
// Vector files read through GDAL by the build-time tools: opened with the reason GDAL gives
// when it cannot, and polygons taken as rings of whole microdegrees.
#include <cpl_error.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/build_support/build_error.h"

// Opens `path` read-only as vector data, by `driver` alone when one is named, with GDAL's
// drivers registered and its last error cleared, so that a failure later in the read is this
// file's. Throws BuildError "<shownAs>: cannot be read<readAs>: <GDAL's reason>".
GDALDatasetUniquePtr openVectorFile(const std::string& path, const char* driver,
                                    const std::string& shownAs, const std::string& readAs = "");

inline int32_t microdegrees(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * 1e6));
}

// The ring in whole microdegrees, repeated points dropped, closed; empty when left with fewer
// than `minPoints`. A point off the globe throws, named by `where` and its number.
template <typename Point>
std::vector<Point> ringOf(const OGRLinearRing& source, const std::string& where, size_t minPoints) {
    std::vector<Point> ring;
    for (int i = 0; i < source.getNumPoints(); ++i) {
        const double x = source.getX(i), y = source.getY(i);
        if (!(x >= -180.0 && x <= 180.0 && y >= -90.0 && y <= 90.0))
            throw BuildError(where + ": point " + std::to_string(i) + " (" + std::to_string(x) +
                             ", " + std::to_string(y) + ") is off the globe");
        const Point p{microdegrees(x), microdegrees(y)};
        if (!ring.empty() && ring.back().longitude == p.longitude &&
            ring.back().latitude == p.latitude)
            continue;
        ring.push_back(p);
    }
    if (!ring.empty() && (ring.front().longitude != ring.back().longitude ||
                          ring.front().latitude != ring.back().latitude))
        ring.push_back(ring.front());
    if (ring.size() < minPoints)
        ring.clear();
    return ring;
}

// Every ring of a polygon or multipolygon, outer and inner, that keeps `minPoints` or more;
// any other geometry, or none, throws.
template <typename Point>
std::vector<std::vector<Point>> polygonRings(const OGRGeometry* geometry, const std::string& where,
                                             size_t minPoints) {
    std::vector<std::vector<Point>> rings;
    auto addPolygon = [&](const OGRPolygon& polygon) {
        for (int r = -1; r < polygon.getNumInteriorRings(); ++r) {
            const OGRLinearRing* source =
                r < 0 ? polygon.getExteriorRing() : polygon.getInteriorRing(r);
            if (source == nullptr)
                continue;
            std::vector<Point> ring = ringOf<Point>(*source, where, minPoints);
            if (!ring.empty())
                rings.push_back(std::move(ring));
        }
    };
    if (geometry == nullptr)
        throw BuildError(where + ": has no geometry");
    switch (wkbFlatten(geometry->getGeometryType())) {
        case wkbPolygon:
            addPolygon(*geometry->toPolygon());
            break;
        case wkbMultiPolygon:
            for (const OGRPolygon* polygon : *geometry->toMultiPolygon()) addPolygon(*polygon);
            break;
        default:
            throw BuildError(where + ": is a " + std::string(geometry->getGeometryName()) +
                             ", not a polygon");
    }
    return rings;
}

#pragma once
// The plane a state is drawn and searched in: whole microdegrees, with every longitude shifted
// by whole turns to within half a turn of the state's reference meridian. A state over the 180th
// meridian (Alaska's Aleutians) stays in one piece: 172 E becomes -188.
#include <cstdint>

#include "catalog/road_catalog.h"

constexpr int64_t MICRODEGREES_PER_TURN = 360'000'000;

struct PlanePoint {
    int32_t x;  // longitude, shifted into [reference - 180, reference + 180) degrees
    int32_t y;  // latitude
};

// A box of the plane; empty while minX > maxX.
struct PlaneBox {
    int32_t minX = INT32_MAX;
    int32_t minY = INT32_MAX;
    int32_t maxX = INT32_MIN;
    int32_t maxY = INT32_MIN;
    bool empty() const { return minX > maxX; }
};

void includePoint(PlaneBox& box, PlanePoint p);
void includeBox(PlaneBox& box, const PlaneBox& other);

struct StatePlane {
    int32_t referenceLongitude = 0;  // microdegrees
};

// Gathers longitudes to choose a plane for: both the plain range and the range with western
// longitudes turned by a whole turn, so the narrower can be taken.
struct LongitudeRange {
    int64_t minPlain = INT64_MAX, maxPlain = INT64_MIN;
    int64_t minTurned = INT64_MAX, maxTurned = INT64_MIN;
};
void includeLongitude(LongitudeRange& range, int64_t longitudeMicrodegrees);

// The plane whose reference is the middle of the narrower range; reference 0 for no longitudes.
StatePlane choosePlane(const LongitudeRange& range);

// A point given in microdegrees (longitude -180..180), in the plane.
PlanePoint toPlane(StatePlane plane, int64_t longitudeMicrodegrees, int64_t latitudeMicrodegrees);

// A plane position back in degrees, the longitude brought into -180..180.
GeoPoint toGeo(StatePlane plane, double x, double y);

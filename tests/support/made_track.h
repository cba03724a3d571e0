#pragma once
// Drives made from a known route, for tests and benchmarks: the points a vehicle's logger
// would write while driving the route at a steady speed (position noise, a parked stretch, a
// gap in the log, an offset to the side of the road), each with where it truly lay, so that
// what is measured from the points can be compared with the truth.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "drive/recorded_point.h"

// 2027-01-03 12:00 UTC, a start instant for made drives.
constexpr int64_t MADE_TRACK_START_MILLIS = 1798977600000;

// A stop on the route: `atMiles` along it, lasting `minutes`.
struct RouteStop {
    double atMiles = 0.0;
    double minutes = 0.0;
};

struct MadeTrackPlan {
    std::vector<GeoPoint> route;  // the road driven, in driving order
    double secondsBetweenPoints = 1.0;
    double speedMetresPerSecond = 25.0;
    double noiseMetres = 0.0;       // standard deviation of each coordinate's error, in metres
    uint64_t seed = 1;              // the noise is the same for the same seed
    double sideOffsetMetres = 0.0;  // a steady offset, to the right of the driving direction
    int64_t startMillis = MADE_TRACK_START_MILLIS;  // NO_FIX_TIME for points without times
    std::vector<RouteStop> parks;                   // the vehicle stands (the logger jitters on)
    std::vector<RouteStop> gaps;                    // the vehicle drives on, nothing is logged
};

struct MadeTrack {
    std::vector<RecordedPoint> points;  // as logged: offset, noise, microdegrees
    std::vector<GeoPoint> onRoute;      // for each point, where the vehicle truly was
    std::vector<double> alongMiles;     // for each point, how far along the route that was
    double trueMiles = 0.0;             // the route's length, as routeLengthMiles measures it
};

MadeTrack makeTrack(const MadeTrackPlan& plan);

// How a drive of the match's tables is logged: a point every `seconds`, noise and a steady
// offset in metres, and, when their minutes are above 0, a park at mile 8 and a gap in the log
// at mile 12 of its route.
struct DriveShape {
    double seconds = 1.0;
    double noiseMetres = 0.0;
    double offsetMetres = 0.0;
    double parkMinutes = 0.0;
    double gapMinutes = 0.0;
};

MadeTrackPlan shapedDrivePlan(std::vector<GeoPoint> route, const DriveShape& shape);

// A logger left on in a parked car: ten minutes standing in Denver, a point a second with 5 m
// of noise drawn from `seed`. Its raw fixes add more than a mile.
MadeTrackPlan parkedJitterPlan(uint64_t seed);

// `route` driven at `speed` with 5 m of noise drawn from `seed`, parked ten minutes
// `parkAtMiles` along it: the drives the cleaning's accuracy is measured on.
MadeTrackPlan noisyParkedPlan(std::vector<GeoPoint> route, double speed, uint64_t seed,
                              double parkAtMiles);

// The route driven to its end and straight back again, a U-turn at the far end.
std::vector<GeoPoint> thereAndBack(const std::vector<GeoPoint>& route);

// A straight route heading east (bearing in degrees from north) from `start` for `miles`,
// with a vertex every `stepMiles`: a road of known length anywhere.
std::vector<GeoPoint> straightRoute(GeoPoint start, double bearingDegrees, double miles,
                                    double stepMiles);

// Metres of a great-circle distance, the measure routeLengthMiles uses.
double metresBetween(GeoPoint a, GeoPoint b);

#include "tests/support/made_track.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "sheet/route_length.h"

namespace {

constexpr double METRES_PER_MILE = 1609.344;
constexpr double EARTH_RADIUS_METRES = EARTH_DIAMETER_MILES / 2 * METRES_PER_MILE;
constexpr double METRES_PER_DEGREE = EARTH_RADIUS_METRES * DEGREES_TO_RADIANS;

// Box-Muller over the engine's raw words: std::normal_distribution may differ between standard
// libraries, and a made drive must be the same on every build.
struct Gaussian {
    std::mt19937_64 engine;
    double uniform() { return (static_cast<double>(engine() >> 11) + 0.5) * 0x1p-53; }
    double next() {
        return std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
    }
};

// Where along the route the vehicle is after `seconds`, standing through each park.
double milesAt(const MadeTrackPlan& plan, const std::vector<RouteStop>& parks, double seconds) {
    const double milesPerSecond = plan.speedMetresPerSecond / METRES_PER_MILE;
    double paused = 0.0;
    for (const RouteStop& park : parks) {
        const double arrive = park.atMiles / milesPerSecond + paused;
        if (seconds < arrive)
            break;
        if (seconds < arrive + park.minutes * 60.0)
            return park.atMiles;
        paused += park.minutes * 60.0;
    }
    return (seconds - paused) * milesPerSecond;
}

// When the vehicle first reaches `miles` along the route.
double secondsAt(const MadeTrackPlan& plan, const std::vector<RouteStop>& parks, double miles) {
    const double milesPerSecond = plan.speedMetresPerSecond / METRES_PER_MILE;
    double paused = 0.0;
    for (const RouteStop& park : parks)
        if (park.atMiles < miles)
            paused += park.minutes * 60.0;
    return miles / milesPerSecond + paused;
}

int32_t toMicro(double degrees) {
    return static_cast<int32_t>(std::llround(degrees * 1e6));
}

}  // namespace

double metresBetween(GeoPoint a, GeoPoint b) {
    return routeLengthMiles({a, b}) * METRES_PER_MILE;
}

std::vector<GeoPoint> thereAndBack(const std::vector<GeoPoint>& route) {
    std::vector<GeoPoint> both = route;
    both.insert(both.end(), route.rbegin() + (route.empty() ? 0 : 1), route.rend());
    return both;
}

std::vector<GeoPoint> straightRoute(GeoPoint start, double bearingDegrees, double miles,
                                    double stepMiles) {
    const double bearing = bearingDegrees * DEGREES_TO_RADIANS;
    const double latitude = start.latitude * DEGREES_TO_RADIANS;
    std::vector<GeoPoint> route;
    const auto steps = static_cast<size_t>(std::ceil(miles / stepMiles));
    for (size_t i = 0; i <= steps; ++i) {
        const double angle =
            std::min(miles, static_cast<double>(i) * stepMiles) / (EARTH_DIAMETER_MILES / 2);
        const double toLatitude =
            std::asin(std::sin(latitude) * std::cos(angle) +
                      std::cos(latitude) * std::sin(angle) * std::cos(bearing));
        const double toLongitude =
            std::atan2(std::sin(bearing) * std::sin(angle) * std::cos(latitude),
                       std::cos(angle) - std::sin(latitude) * std::sin(toLatitude));
        route.push_back(
            {start.longitude + toLongitude / DEGREES_TO_RADIANS, toLatitude / DEGREES_TO_RADIANS});
    }
    return route;
}

MadeTrack makeTrack(const MadeTrackPlan& plan) {
    MadeTrack track;
    track.trueMiles = routeLengthMiles(plan.route);
    if (plan.route.size() < 2 || plan.speedMetresPerSecond <= 0 || plan.secondsBetweenPoints <= 0)
        return track;
    const std::vector<double> steps = stepLengthsMiles(plan.route);
    std::vector<double> reach(steps.size() + 1, 0.0);  // miles to each vertex
    for (size_t i = 0; i < steps.size(); ++i) reach[i + 1] = reach[i] + steps[i];
    const double total = reach.back();

    std::vector<RouteStop> parks = plan.parks;
    std::sort(parks.begin(), parks.end(),
              [](const RouteStop& a, const RouteStop& b) { return a.atMiles < b.atMiles; });
    struct Quiet {
        double from, to;
    };
    std::vector<Quiet> quiet;
    for (const RouteStop& gap : plan.gaps) {
        const double from = secondsAt(plan, parks, gap.atMiles);
        quiet.push_back({from, from + gap.minutes * 60.0});
    }
    Gaussian noise{std::mt19937_64(plan.seed)};

    auto log = [&](double seconds, double miles) {
        for (const Quiet& q : quiet)
            if (seconds >= q.from && seconds < q.to)
                return;
        const size_t step = std::min<size_t>(
            steps.size() - 1,
            static_cast<size_t>(std::upper_bound(reach.begin(), reach.end(), miles) -
                                reach.begin()) -
                1);
        const GeoPoint& a = plan.route[step];
        const GeoPoint& b = plan.route[step + 1];
        const double fraction = steps[step] > 0 ? (miles - reach[step]) / steps[step] : 0.0;
        const GeoPoint on{a.longitude + (b.longitude - a.longitude) * fraction,
                          a.latitude + (b.latitude - a.latitude) * fraction};
        const double east = std::cos(on.latitude * DEGREES_TO_RADIANS) * METRES_PER_DEGREE;
        // The driving direction in metres east and north, and its right-hand normal.
        const double dx = (b.longitude - a.longitude) * east;
        const double dy = (b.latitude - a.latitude) * METRES_PER_DEGREE;
        const double length = std::hypot(dx, dy);
        double x = 0, y = 0;
        if (length > 0) {
            x = plan.sideOffsetMetres * dy / length;
            y = -plan.sideOffsetMetres * dx / length;
        }
        x += plan.noiseMetres * noise.next();
        y += plan.noiseMetres * noise.next();
        RecordedPoint point;
        point.longitudeMicro = toMicro(on.longitude + x / east);
        point.latitudeMicro = toMicro(on.latitude + y / METRES_PER_DEGREE);
        if (plan.startMillis != NO_FIX_TIME)
            point.timeMillis = plan.startMillis + std::llround(seconds * 1000.0);
        track.points.push_back(point);
        track.onRoute.push_back(on);
        track.alongMiles.push_back(miles);
    };

    double miles = 0.0;
    for (size_t tick = 0;; ++tick) {
        const double seconds = static_cast<double>(tick) * plan.secondsBetweenPoints;
        miles = milesAt(plan, parks, seconds);
        if (miles >= total)
            break;
        log(seconds, miles);
    }
    // The end of the route is logged too, so that the points span all of it.
    log(secondsAt(plan, parks, total), total);
    return track;
}

MadeTrackPlan shapedDrivePlan(std::vector<GeoPoint> route, const DriveShape& shape) {
    MadeTrackPlan plan;
    plan.route = std::move(route);
    plan.secondsBetweenPoints = shape.seconds;
    plan.noiseMetres = shape.noiseMetres;
    plan.sideOffsetMetres = shape.offsetMetres;
    if (shape.parkMinutes > 0)
        plan.parks.push_back({8.0, shape.parkMinutes});
    if (shape.gapMinutes > 0)
        plan.gaps.push_back({12.0, shape.gapMinutes});
    return plan;
}

MadeTrackPlan parkedJitterPlan(uint64_t seed) {
    return noisyParkedPlan(straightRoute({-104.9, 39.7}, 0.0, 0.001, 0.001), 25.0, seed, 0.0005);
}

MadeTrackPlan noisyParkedPlan(std::vector<GeoPoint> route, double speed, uint64_t seed,
                              double parkAtMiles) {
    MadeTrackPlan plan;
    plan.route = std::move(route);
    plan.speedMetresPerSecond = speed;
    plan.noiseMetres = 5.0;
    plan.seed = seed;
    plan.parks.push_back({parkAtMiles, 10.0});
    return plan;
}

#include "drive/drive_cleaning.h"

#include <cmath>

#include "catalog/road_catalog.h"
#include "sheet/route_length.h"

namespace {

constexpr double METRES_PER_MILE = 1609.344;
constexpr double METRES_PER_MICRODEGREE =
    EARTH_DIAMETER_MILES / 2 * METRES_PER_MILE * DEGREES_TO_RADIANS / 1e6;

GeoPoint degrees(const RecordedPoint& point) {
    return {point.longitudeMicro * 1e-6, point.latitudeMicro * 1e-6};
}

// A longitude step the short way round, so that a drive over the 180th meridian (the
// Aleutians) is measured as driven.
double longitudeStep(double micro) {
    if (micro > 180e6)
        return micro - 360e6;
    if (micro < -180e6)
        return micro + 360e6;
    return micro;
}

int32_t wrappedLongitude(double micro) {
    double wrapped = std::round(micro);
    while (wrapped > 180e6) wrapped -= 360e6;
    while (wrapped < -180e6) wrapped += 360e6;
    return static_cast<int32_t>(wrapped);
}

// A point in microdegrees relative to the drive's first fix, longitude unwrapped.
struct Flat {
    double x, y;
};

// The metres east per microdegree of longitude near a latitude, kept while the drive stays
// within a tenth of a degree of it: a cosine per fix would be a fair part of the work.
struct EastScale {
    double latitude = 1e9;
    double scale = 0.0;
    double at(double latitudeMicro) {
        if (std::abs(latitudeMicro - latitude) > 1e5) {
            latitude = latitudeMicro;
            scale = METRES_PER_MICRODEGREE * std::cos(latitudeMicro * 1e-6 * DEGREES_TO_RADIANS);
        }
        return scale;
    }
};

// The cleaning as one pass: each fix goes through the gap test, the smoothing window and the
// standing test as it comes, so that no run of the drive is held beside its points.
struct Cleaner {
    int32_t originLongitude = 0;
    bool started = false;
    EastScale east;
    BridgedGaps gaps;
    std::vector<RecordedPoint> path;

    // The last fixes of the run, enough for the smoothing window around the next one due.
    struct Fix {
        Flat p;
        int64_t time;
        double along;  // metres along the run's fixes
    };
    std::vector<Fix> window;
    size_t due = 0;  // the fix of the window to smooth next
    bool inRun = false;

    // The standing test: the fixes taken as one place so far.
    Flat standingSum{};
    double standingCount = 0;
    int64_t standingTime = NO_FIX_TIME;

    // Where the path stood when the last gap began: the bridge is the step from there.
    size_t bridgeFrom = SIZE_MAX;

    Flat flat(const RecordedPoint& point) {
        return {longitudeStep(static_cast<double>(point.longitudeMicro) - originLongitude),
                static_cast<double>(point.latitudeMicro)};
    }

    double metres(Flat a, Flat b) {
        const double dx = (b.x - a.x) * east.at(a.y);
        const double dy = (b.y - a.y) * METRES_PER_MICRODEGREE;
        return std::sqrt(dx * dx + dy * dy);
    }

    void add(const RecordedPoint& point) {
        if (!started) {
            started = true;
            originLongitude = point.longitudeMicro;
        }
        Flat p = flat(point);
        double along = 0.0;
        if (inRun) {
            const Fix& before = window.back();
            // Unwrapped against the fix before, so that the run has no jump of 360 degrees.
            p.x = before.p.x + longitudeStep(p.x - before.p.x);
            const double step = metres(before.p, p);
            const bool timeGap = before.time != NO_FIX_TIME && point.timeMillis != NO_FIX_TIME &&
                                 point.timeMillis - before.time > GAP_MILLIS;
            if (timeGap || step > GAP_METRES) {
                ++gaps.count;
                if (timeGap)
                    gaps.minutes += static_cast<double>(point.timeMillis - before.time) / 60000.0;
                endRun();
                bridgeFrom = path.size();
            } else {
                along = before.along + step;
            }
        }
        inRun = true;
        window.push_back({p, point.timeMillis, along});
        while (due + SMOOTHING_REACH < window.size()) smoothDue();
        if (due > static_cast<size_t>(SMOOTHING_REACH)) {
            window.erase(window.begin());
            --due;
        }
    }

    // The fix due, replaced by where a parabola fitted (least squares, over as many fixes on
    // each side) puts it: the noise averages out as in a mean, but a bend keeps its radius,
    // which a plain mean would cut.
    void smoothDue() {
        const size_t i = due++;
        size_t reach = 0;
        while (reach < static_cast<size_t>(SMOOTHING_REACH) && i >= reach + 1 &&
               i + reach + 1 < window.size() &&
               window[i].along - window[i - reach - 1].along <= SMOOTHING_METRES &&
               window[i + reach + 1].along - window[i].along <= SMOOTHING_METRES)
            ++reach;
        // A bend narrower than the window: fewer fixes, so that the parabola follows it.
        while (reach > 1 && tooSharp(i, reach)) --reach;
        // The centre weights of a quadratic fit over 2m + 1 evenly spaced fixes.
        const double m = static_cast<double>(reach);
        const double scale = (2 * m + 1) * (2 * m - 1) * (2 * m + 3);
        const double base = 3 * (3 * m * m + 3 * m - 1);
        double x = base / scale * window[i].p.x, y = base / scale * window[i].p.y;
        for (size_t k = 1; k <= reach; ++k) {
            const double weight = (base - 15.0 * static_cast<double>(k * k)) / scale;
            x += weight * (window[i - k].p.x + window[i + k].p.x);
            y += weight * (window[i - k].p.y + window[i + k].p.y);
        }
        stand({x, y}, window[i].time);
    }

    // Whether the road turns more than TURN_LIMIT_RADIANS between the chords from `reach`
    // fixes before the fix to it and from it to `reach` fixes after. Chords shorter than
    // TURN_CHORD_METRES tell noise, not the road, and never shrink the window.
    bool tooSharp(size_t i, size_t reach) {
        const Flat a = window[i - reach].p, b = window[i].p, c = window[i + reach].p;
        const double scale = east.at(b.y);
        const double ax = (b.x - a.x) * scale, ay = (b.y - a.y) * METRES_PER_MICRODEGREE;
        const double bx = (c.x - b.x) * scale, by = (c.y - b.y) * METRES_PER_MICRODEGREE;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < TURN_CHORD_METRES || lb < TURN_CHORD_METRES)
            return false;
        return ax * bx + ay * by < std::cos(TURN_LIMIT_RADIANS) * la * lb;
    }

    // A fix near the middle of those before it is the vehicle standing there: parked, or
    // crawling, it adds nothing until it leaves.
    void stand(Flat p, int64_t time) {
        if (standingCount > 0) {
            const Flat middle{standingSum.x / standingCount, standingSum.y / standingCount};
            if (metres(middle, p) <= STANDING_METRES) {
                standingSum.x += p.x;
                standingSum.y += p.y;
                ++standingCount;
                return;
            }
            emit(middle, standingTime);
        }
        standingSum = p;
        standingCount = 1;
        standingTime = time;
    }

    void endRun() {
        while (due < window.size()) smoothDue();
        if (standingCount > 0)
            emit({standingSum.x / standingCount, standingSum.y / standingCount}, standingTime);
        standingCount = 0;
        window.clear();
        due = 0;
        inRun = false;
    }

    void emit(Flat p, int64_t time) {
        path.push_back(
            {wrappedLongitude(p.x + originLongitude), static_cast<int32_t>(std::round(p.y)), time});
        if (bridgeFrom != SIZE_MAX && bridgeFrom > 0 && bridgeFrom < path.size()) {
            gaps.miles +=
                routeLengthMiles({degrees(path[bridgeFrom - 1]), degrees(path[bridgeFrom])});
            bridgeFrom = SIZE_MAX;
        }
    }
};

template <typename Points>
CleanedDrive clean(const Points& points) {
    Cleaner cleaner;
    for (size_t i = 0; i < points.size(); ++i) cleaner.add(points[i]);
    cleaner.endRun();
    return {std::move(cleaner.path), cleaner.gaps};
}

}  // namespace

CleanedDrive cleanDrive(const RecordedPoints& points) {
    return clean(points);
}
CleanedDrive cleanDrive(std::span<const RecordedPoint> points) {
    return clean(points);
}

double pathMiles(std::span<const RecordedPoint> path) {
    std::vector<GeoPoint> points;
    points.reserve(path.size());
    for (const RecordedPoint& point : path) points.push_back(degrees(point));
    return routeLengthMiles(points);
}

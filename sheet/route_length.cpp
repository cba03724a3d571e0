// Haversine length on a sphere of 3958.7613 miles. The order of the operations is fixed, so
// that every build gives the same bits for the same course.
#include "sheet/route_length.h"

#include <cmath>

#include "catalog/packed_points.h"

namespace {

// One step from a to b; cosA and cosB are the cosines of their latitudes.
inline double stepMiles(const GeoPoint& a, const GeoPoint& b, double cosA, double cosB) {
    const double sLat = std::sin((b.latitude - a.latitude) * DEGREES_TO_RADIANS * 0.5);
    const double sLon = std::sin((b.longitude - a.longitude) * DEGREES_TO_RADIANS * 0.5);
    double h = cosA * cosB * sLon * sLon + sLat * sLat;
    if (h > 1.0)
        h = 1.0;
    if (h < 0.0)
        h = 0.0;
    return std::asin(std::sqrt(h)) * EARTH_DIAMETER_MILES;
}

// Calls take(step) for each step in order, point(i) giving the points. The cosine of a step's
// end latitude is the cosine of the next step's start latitude: the same argument, so the same
// bits, computed once (the cosine is the dearest part).
template <typename Point, typename Take>
void forEachStep(size_t count, Point&& point, Take&& take) {
    if (count < 2)
        return;
    GeoPoint a = point(0);
    double cosA = std::cos(a.latitude * DEGREES_TO_RADIANS);
    for (size_t i = 1; i < count; ++i) {
        const GeoPoint b = point(i);
        const double cosB = std::cos(b.latitude * DEGREES_TO_RADIANS);
        take(stepMiles(a, b, cosA, cosB));
        a = b;
        cosA = cosB;
    }
}

template <typename Take>
void forEachStep(const std::vector<GeoPoint>& points, Take&& take) {
    forEachStep(
        points.size(), [&](size_t i) { return points[i]; }, take);
}

}  // namespace

double routeLengthMiles(const std::vector<GeoPoint>& points) {
    double sum = 0.0;
    forEachStep(points, [&](double step) { sum = sum + step; });
    return sum;
}

double routeLengthMiles(const CoursePoint* points, size_t count) {
    double sum = 0.0;
    // Decoded as the catalog's stored points are, so the same course measures the same bits.
    forEachStep(
        count,
        [&](size_t i) {
            return GeoPoint{static_cast<double>(points[i].longitude) * 1e-6,
                            static_cast<double>(points[i].latitude) * 1e-6};
        },
        [&](double step) { sum = sum + step; });
    return sum;
}

std::vector<double> stepLengthsMiles(const std::vector<GeoPoint>& points) {
    std::vector<double> steps;
    steps.reserve(points.size() > 1 ? points.size() - 1 : 0);
    forEachStep(points, [&](double step) { steps.push_back(step); });
    return steps;
}

namespace {

// The running sums of runLengthsMiles, fed one point at a time in order: each sum takes the
// same terms in the same order as routeLengthMiles over its points.
class RunSums {
  public:
    RunSums(size_t first, size_t last) : first_(first), last_(last) {}

    void add(const GeoPoint& point) {
        const double cosPoint = std::cos(point.latitude * DEGREES_TO_RADIANS);
        if (count_ > 0) {
            const double miles = stepMiles(previous_, point, cosPrevious_, cosPoint);
            const size_t step = count_ - 1;  // the step from point `step` to this one
            if (step >= first_ && step < last_)
                lengths_.run = lengths_.run + miles;
            sum_ = sum_ + miles;
            if (count_ == first_)
                lengths_.toFirst = sum_;
            if (count_ == last_)
                lengths_.toLast = sum_;
        }
        previous_ = point;
        cosPrevious_ = cosPoint;
        ++count_;
    }

    RunLengths lengths() const {
        RunLengths lengths = lengths_;
        lengths.whole = sum_;
        return lengths;
    }

  private:
    size_t first_;
    size_t last_;
    size_t count_ = 0;
    GeoPoint previous_{};
    double cosPrevious_ = 0.0;
    double sum_ = 0.0;
    RunLengths lengths_;
};

}  // namespace

RunLengths runLengthsMiles(const std::vector<GeoPoint>& points, size_t first, size_t last) {
    RunSums sums(first, last);
    for (const GeoPoint& point : points) sums.add(point);
    return sums.lengths();
}

std::optional<RunLengths> runLengthsMiles(const RoadSection& section, size_t first, size_t last) {
    RunSums sums(first, last);
    // A stored point as decodePoints gives it, the same bits.
    const bool inRange = walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        sums.add({static_cast<double>(longitude) * 1e-6, static_cast<double>(latitude) * 1e-6});
    });
    if (!inRange)
        return std::nullopt;
    return sums.lengths();
}

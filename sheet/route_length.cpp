// Haversine length on a sphere of 3958.7613 miles. The order of the operations is fixed, so
// that every build gives the same bits for the same course.
#include "sheet/route_length.h"

#include <cmath>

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

// Calls take(step) for each step in order. The cosine of a step's end latitude is the cosine
// of the next step's start latitude: the same argument, so the same bits, computed once (the
// cosine is the dearest part).
template <typename Take>
void forEachStep(const std::vector<GeoPoint>& points, Take&& take) {
    if (points.size() < 2)
        return;
    double cosA = std::cos(points[0].latitude * DEGREES_TO_RADIANS);
    for (size_t i = 1; i < points.size(); ++i) {
        const double cosB = std::cos(points[i].latitude * DEGREES_TO_RADIANS);
        take(stepMiles(points[i - 1], points[i], cosA, cosB));
        cosA = cosB;
    }
}

}  // namespace

double routeLengthMiles(const std::vector<GeoPoint>& points) {
    double sum = 0.0;
    forEachStep(points, [&](double step) { sum = sum + step; });
    return sum;
}

std::vector<double> stepLengthsMiles(const std::vector<GeoPoint>& points) {
    std::vector<double> steps;
    steps.reserve(points.size() > 1 ? points.size() - 1 : 0);
    forEachStep(points, [&](double step) { steps.push_back(step); });
    return steps;
}

RunLengths runLengthsMiles(const std::vector<GeoPoint>& points, size_t first, size_t last) {
    RunLengths lengths;
    // Each is a sum of the same terms in the same order as routeLengthMiles over its points.
    double sum = 0.0;
    size_t step = 0;  // the step from point `step` to the next
    forEachStep(points, [&](double miles) {
        if (step >= first && step < last)
            lengths.run = lengths.run + miles;
        sum = sum + miles;
        ++step;
        if (step == first)
            lengths.toFirst = sum;
        if (step == last)
            lengths.toLast = sum;
    });
    lengths.whole = sum;
    return lengths;
}

// Haversine length on a sphere of 3958.7613 miles. The order of the operations is fixed, so
// that every build gives the same bits for the same course.
#include "sheet/route_length.h"

#include <cmath>

double routeLengthMiles(const std::vector<GeoPoint>& points) {
    double sum = 0.0;
    if (points.size() < 2)
        return sum;
    // The cosine of a step's end latitude is the cosine of the next step's start latitude:
    // the same argument, so the same bits, computed once (the cosine is the dearest part).
    double cosA = std::cos(points[0].latitude * DEGREES_TO_RADIANS);
    for (size_t i = 1; i < points.size(); ++i) {
        const GeoPoint& a = points[i - 1];
        const GeoPoint& b = points[i];
        const double sLat = std::sin((b.latitude - a.latitude) * DEGREES_TO_RADIANS * 0.5);
        const double sLon = std::sin((b.longitude - a.longitude) * DEGREES_TO_RADIANS * 0.5);
        const double cosB = std::cos(b.latitude * DEGREES_TO_RADIANS);
        double h = cosA * cosB * sLon * sLon + sLat * sLat;
        if (h > 1.0)
            h = 1.0;
        if (h < 0.0)
            h = 0.0;
        sum = sum + std::asin(std::sqrt(h)) * EARTH_DIAMETER_MILES;
        cosA = cosB;
    }
    return sum;
}

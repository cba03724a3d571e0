#include "sheet/section_stretch.h"

#include <utility>

#include "sheet/route_length.h"

SectionMeasure measureSection(const std::vector<GeoPoint>& points) {
    SectionMeasure measure;
    measure.steps = stepLengthsMiles(points);
    measure.mileAt.reserve(points.size());
    // Each mile is the running sum the whole-section rule makes up to that point, so the last
    // one is exactly the section's length.
    double sum = 0.0;
    if (!points.empty())
        measure.mileAt.push_back(sum);
    for (const double step : measure.steps) {
        sum = sum + step;
        measure.mileAt.push_back(sum);
    }
    return measure;
}

double stretchLengthMiles(const SectionMeasure& measure, uint32_t first, uint32_t last) {
    double sum = 0.0;
    for (uint32_t k = first; k < last && k < measure.steps.size(); ++k)
        sum = sum + measure.steps[k];
    return sum;
}

std::optional<SectionStretch> stretchBetween(const SectionMeasure& measure, uint32_t a,
                                             uint32_t b) {
    if (a > b)
        std::swap(a, b);
    if (a == b || b >= measure.mileAt.size())
        return std::nullopt;
    return SectionStretch{a, b, measure.mileAt[a], measure.mileAt[b], measure.mileAt.back()};
}

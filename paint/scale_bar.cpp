#include "paint/scale_bar.h"

#include <cmath>
#include <initializer_list>

ScaleBar chooseScaleBar(double milesPerPixel, double maxPixels) {
    if (!(milesPerPixel > 0.0) || !(maxPixels > 0.0) || !std::isfinite(milesPerPixel * maxPixels))
        return {};
    const double longest = milesPerPixel * maxPixels;
    // The decade at or below the longest length, then the largest of 5, 2, 1 in it that fits;
    // the power is rounded, so a small error of log10 is put right by the loop.
    double decade = std::pow(10.0, std::floor(std::log10(longest)));
    while (decade > longest) decade /= 10.0;
    while (decade * 10.0 <= longest) decade *= 10.0;
    for (double step : {5.0, 2.0, 1.0}) {
        if (step * decade <= longest)
            return {step * decade, step * decade / milesPerPixel};
    }
    return {decade, decade / milesPerPixel};
}

#pragma once
// The scale bar of the state map: the longest round length (1, 2 or 5 x 10^n miles) that fits.
#include <cstdint>

struct ScaleBar {
    double miles = 0.0;   // 1, 2 or 5 x 10^n, n may be negative (0.5 mi zoomed far in)
    double pixels = 0.0;  // its length on the map
};

// The longest step whose bar is at most `maxPixels` long at `milesPerPixel`; {0, 0} when the
// inputs are not positive.
ScaleBar chooseScaleBar(double milesPerPixel, double maxPixels);

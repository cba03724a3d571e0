#pragma once
// The 96-dpi design surface: every length of the window's layout and painting is written in
// 96-dpi units and turned into pixels by this one rule.
#include <cmath>
#include <cstdint>

// A length in 96-dpi units times the DPI scale, rounded half away from zero; 0 when the
// product leaves the 32-bit range.
inline int32_t scaledBy(double dpiScale, double v) {
    const double product = std::round(dpiScale * v);
    if (!(product >= -2147483648.0 && product <= 2147483647.0))
        return 0;
    return static_cast<int32_t>(product);
}

#include "gpx/coordinate_text.h"

#include <cmath>
#include <cstdint>

// Why the digits of k are the digits printf makes: the double nearest to k * 1e-6 differs
// from the decimal k / 10^6 by less than |value| * 2^-52 (the constant 1e-6 and the product
// are each rounded once), below 2.3e-7 for |value| < 1e9 and so below half of the sixth
// decimal; rounding that double to six decimals gives k / 10^6 back. tests/core proves it for
// every coordinate of the real catalog.
size_t microdegreeText(double value, char* out) {
    if (!(std::fabs(value) < 1e9))
        return 0;  // also NaN
    const long long k = std::llround(value * 1e6);
    if (static_cast<double>(k) * 1e-6 != value || std::signbit(value) != (k < 0))
        return 0;  // not a microdegree sum, or minus zero

    char* p = out;
    unsigned long long magnitude =
        k < 0 ? 0ull - static_cast<unsigned long long>(k) : static_cast<unsigned long long>(k);
    if (k < 0)
        *p++ = '-';
    unsigned long long whole = magnitude / 1000000;
    unsigned fraction = static_cast<unsigned>(magnitude % 1000000);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    while (count > 0) *p++ = digits[--count];
    *p++ = '.';
    for (int i = 5; i >= 0; --i) {
        p[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return static_cast<size_t>(p + 6 - out);
}

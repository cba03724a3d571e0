#include "gpx/coordinate_text.h"

#include <cmath>
#include <cstring>

namespace {

// "00" to "99": two digits a step, so six decimals take three steps and no loop.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void putPair(char* p, unsigned value) {
    std::memcpy(p, DIGIT_PAIRS + 2 * value, 2);
}

}  // namespace

// Why the digits of k are the digits printf makes: the double nearest to k * 1e-6 differs
// from the decimal k / 10^6 by less than |value| * 2^-52 (the constant 1e-6 and the product
// are each rounded once), below 2.3e-7 for |value| < 1e9 and so below half of the sixth
// decimal; rounding that double to six decimals gives k / 10^6 back. A negative k gives a
// negative double, zero gives plus zero. tests/core proves it for every coordinate of the
// real catalog.
size_t microdegreeSumText(int64_t k, char* out) {
    char* p = out;
    const uint64_t magnitude = k < 0 ? 0ull - static_cast<uint64_t>(k) : static_cast<uint64_t>(k);
    if (k < 0)
        *p++ = '-';
    uint64_t whole = magnitude / 1000000;
    // The fraction and its digit pairs in 32-bit arithmetic.
    const auto fraction = static_cast<uint32_t>(magnitude - whole * 1000000);
    if (whole < 10) {
        *p++ = static_cast<char>('0' + whole);
    } else if (whole < 100) {
        putPair(p, static_cast<unsigned>(whole));
        p += 2;
    } else if (whole < 1000) {
        const auto w = static_cast<unsigned>(whole);
        *p++ = static_cast<char>('0' + w / 100);
        putPair(p, w % 100);
        p += 2;
    } else {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        while (count > 0) *p++ = digits[--count];
    }
    *p = '.';
    const uint32_t high = fraction / 10000;
    const uint32_t low = fraction - high * 10000;
    putPair(p + 1, high);
    putPair(p + 3, low / 100);
    putPair(p + 5, low % 100);
    return static_cast<size_t>(p + 7 - out);
}

size_t microdegreeText(double value, char* out) {
    if (!(std::fabs(value) < 1e9))
        return 0;  // also NaN
    const long long k = std::llround(value * 1e6);
    if (static_cast<double>(k) * 1e-6 != value || std::signbit(value) != (k < 0))
        return 0;  // not a microdegree sum, or minus zero
    return microdegreeSumText(k, out);
}

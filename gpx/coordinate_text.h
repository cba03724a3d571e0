#pragma once
// The "%.6f" text of a decoded coordinate, made without printf.
#include <cstddef>
#include <cstdint>

// Longest text microdegreeText makes: a sign, nine integer digits, a point and six decimals.
constexpr size_t MICRODEGREE_TEXT_MAX = 17;

// Largest |k| microdegreeSumText takes: below it k times 1e-6 stays below 1e9 degrees.
constexpr int64_t MICRODEGREE_SUM_MAX = 999'999'999'999'999;

// The text printf's "%.6f" makes of the double k * 1e-6 (the value a decoded coordinate holds)
// for |k| <= MICRODEGREE_SUM_MAX: k with six decimals, a minus when k < 0. Returns the length.
size_t microdegreeSumText(int64_t k, char* out);

// A decoded coordinate is a whole number k of microdegrees times 1e-6. For such a value (k
// times 1e-6 gives exactly these bits, with the same sign, and |value| < 1e9) writes k with
// six decimals, which is what printf's "%.6f" makes of it, and returns the length. Returns 0
// and writes nothing for any other value, which printf must format.
size_t microdegreeText(double value, char* out);

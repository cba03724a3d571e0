#pragma once
// The "%.6f" text of a decoded coordinate, made without printf.
#include <cstddef>

// Longest text microdegreeText makes: a sign, nine integer digits, a point and six decimals.
constexpr size_t MICRODEGREE_TEXT_MAX = 17;

// A decoded coordinate is a whole number k of microdegrees times 1e-6. For such a value (k
// times 1e-6 gives exactly these bits, with the same sign, and |value| < 1e9) writes k with
// six decimals, which is what printf's "%.6f" makes of it, and returns the length. Returns 0
// and writes nothing for any other value, which printf must format.
size_t microdegreeText(double value, char* out);

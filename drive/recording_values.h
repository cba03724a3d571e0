#pragma once
// The values a recording's text carries: decimal degrees kept as whole microdegrees, and the
// times of its fixes in ISO 8601.
#include <cstdint>
#include <string_view>

enum class DegreesRead { Ok, Malformed, OutOfRange };

// A plain decimal ("-114.25", "+46.", ".5", spaces around allowed; no exponent) whose value
// lies within -limit..limit degrees, as microdegrees rounded half away from zero from the
// digits themselves, so that no binary fraction moves a value that ends in exactly 5.
DegreesRead readMicrodegrees(std::string_view text, int32_t limitDegrees, int32_t& micro);

// "2015-07-02T14:03:27Z", "2015-07-02 14:03:27.250", "2015-07-02T08:03-06:00": a date and a
// time of day, seconds and their fraction optional, a zone of Z or +hh:mm, +hhmm, +hh
// optional (none is read as UTC). Milliseconds since 1970-01-01 00:00 UTC; false for a text
// that is no such time.
bool readIsoTime(std::string_view text, int64_t& millis);

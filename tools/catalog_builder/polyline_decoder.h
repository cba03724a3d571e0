#pragma once
// Google's "encoded polyline" format: latitude before longitude, each a zigzag-coded delta in
// 1e-5 degrees, written as 5-bit chunks offset by 63, low chunk first, 0x20 marking "more".
#include <cstdint>
#include <string_view>
#include <vector>

struct EncodedPoint {
    int64_t latitude;   // 1e-5 degrees
    int64_t longitude;  // 1e-5 degrees
};

// Decodes one polyline. Throws std::invalid_argument, saying what and at which character, for
// a character outside '?'..'~', a value cut off at the end, a value wider than 32 bits or a
// latitude without its longitude.
std::vector<EncodedPoint> decodePolyline(std::string_view text);

// The same into `points`, emptied first, so that a caller decoding many polylines reuses one
// list.
void decodePolyline(std::string_view text, std::vector<EncodedPoint>& points);

#pragma once
// Checks on road names as the catalog stores them: UTF-8 bytes, taken as the sources give them.
#include <string_view>

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing above
// U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// Whether any byte is outside ASCII (a letter such as ñ in a valid name).
bool hasNonAscii(std::string_view bytes);

#pragma once
// Plain decimal digits of an unsigned number, for the track names and the name counter.
#include <cstdint>

#include "platform/wide_text.h"

inline WideString unsignedText(uint32_t n) {
    WideChar digits[10];
    int start = 10;
    do {
        digits[--start] = static_cast<WideChar>(u'0' + n % 10);
        n /= 10;
    } while (n != 0);
    return WideString(digits + start, digits + 10);
}

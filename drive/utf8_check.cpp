#include "drive/utf8_check.h"

#include <cstring>

namespace recording {

size_t Utf8Check::check(std::span<const uint8_t> bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        if (needed == 0) {
            // Eight plain ASCII bytes at once, the common case.
            if (i + 8 <= bytes.size()) {
                uint64_t word;
                std::memcpy(&word, bytes.data() + i, 8);
                const uint64_t high = word & 0x8080808080808080ull;
                // A byte below 0x20: subtracting 0x20 from it borrows into its top bit.
                const uint64_t low = (word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull;
                if ((high | low) == 0) {
                    i += 8;
                    continue;
                }
            }
            const uint8_t b = bytes[i];
            if (b < 0x80) {
                if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
                    return i;
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1, codePoint = b & 0x1F, minimum = 0x80;
            } else if (b >= 0xE0 && b <= 0xEF) {
                needed = 2, codePoint = b & 0x0F, minimum = 0x800;
            } else if (b >= 0xF0 && b <= 0xF4) {
                needed = 3, codePoint = b & 0x07, minimum = 0x10000;
            } else {
                return i;
            }
        } else {
            const uint8_t b = bytes[i];
            if ((b & 0xC0) != 0x80)
                return i;
            codePoint = codePoint << 6 | (b & 0x3F);
            if (--needed == 0) {
                if (codePoint < minimum || codePoint > 0x10FFFF ||
                    (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFE ||
                    codePoint == 0xFFFF)
                    return i;
            }
        }
        ++i;
    }
    return i;
}

void cutUtf8(std::string& text, size_t limit) {
    if (text.size() <= limit)
        return;
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

}  // namespace recording

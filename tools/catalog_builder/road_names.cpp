/*
 * Scans the bytes of a name without changing them: one check walks whole UTF-8 sequences up to the
 * first malformed one, the other looks for a byte with its top bit set.
 */
#include "tools/catalog_builder/road_names.h"

#include <cstdint>

bool isValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const uint8_t lead = static_cast<uint8_t>(bytes[i]);
        size_t length;
        uint32_t codePoint;
        // Bytes 0x80 to 0xC1 are continuation bytes or could only start overlong forms, and those
        // above 0xF4 lead past U+10FFFF; both fall through to the last branch.
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Keeps bytes[i + k] below inside the text when a sequence is cut short.
        if (bytes.size() - i < length)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const uint8_t next = static_cast<uint8_t>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to the surrogate
        // 0xD800.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

bool hasNonAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<uint8_t>(c) >= 0x80)
            return true;
    return false;
}

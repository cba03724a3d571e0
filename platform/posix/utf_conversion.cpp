// UTF-8 and UTF-16 conversion giving the same units as the Win32 calls, malformed input
// included: an ill-formed sequence becomes U+FFFD where and as often as Windows puts it.
#include <cstdint>

#include "platform/platform.h"

namespace {

constexpr char16_t REPLACEMENT = 0xFFFD;

void appendCodePoint(WideString& out, uint32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Decodes one sequence whose lead byte (0x80 or above) has been taken; `at` points after it.
// Returns the code point, or a value above U+10FFFF for an ill-formed sequence, and moves
// `at` past the bytes that belong to it, as the Windows converter does.
uint32_t decodeSequence(uint8_t lead, const uint8_t*& at, const uint8_t* end) {
    // Following bytes by lead byte 0x80..0xFF: none for continuation bytes, C0, C1 and F5..FF.
    static const uint8_t followers[128] = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,
        2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t leadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
    constexpr uint32_t ILL_FORMED = 0xFFFFFFFF;

    const unsigned length = followers[lead - 0x80];
    uint32_t cp = lead & leadMask[length];
    const uint8_t* last = at + length;
    if (last > end) {
        at = end;  // a sequence cut off by the end of the input swallows the rest
        return ILL_FORMED;
    }
    uint8_t bits;
    switch (length) {
        case 3:
            if ((bits = last[-3] ^ 0x80) >= 0x40)
                break;
            cp = (cp << 6) | bits;
            ++at;
            if (cp < 0x10)
                break;  // overlong four-byte form
            [[fallthrough]];
        case 2:
            if ((bits = last[-2] ^ 0x80) >= 0x40)
                break;
            cp = (cp << 6) | bits;
            if (cp >= (0x110000 >> 6))
                break;  // beyond U+10FFFF
            ++at;
            if (cp < 0x20)
                break;  // overlong three-byte form
            if (cp >= (0xD800 >> 6) && cp <= (0xDFFF >> 6))
                break;  // a surrogate
            [[fallthrough]];
        case 1:
            if ((bits = last[-1] ^ 0x80) >= 0x40)
                break;
            cp = (cp << 6) | bits;
            ++at;
            if (cp < 0x80)
                break;  // overlong two-byte form
            return cp;
    }
    return ILL_FORMED;
}

}  // namespace

WideString utf8ToWide(const char* bytes, size_t count) {
    const auto* at = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = at + count;
    WideString out;
    out.reserve(count);
    while (at < end) {
        const uint8_t lead = *at++;
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        const uint32_t cp = decodeSequence(lead, at, end);
        appendCodePoint(out, cp <= 0x10FFFF ? cp : REPLACEMENT);
    }
    return out;
}

std::string wideToUtf8(WideView text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

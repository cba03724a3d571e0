#include "drive/xml_references.h"

#include <cstdint>

#include "platform/utf8_append.h"

namespace recording {

namespace {

bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

bool undoReferences(std::string_view text, std::string* out, size_t* failedAt) {
    auto failed = [&](size_t amp) {
        if (failedAt)
            *failedAt = amp;
        return false;
    };
    size_t at = 0;
    while (true) {
        const size_t amp = text.find('&', at);
        if (out)
            out->append(text.substr(at, amp - at));
        if (amp == std::string_view::npos)
            return true;
        const size_t semi = text.find(';', amp);
        if (semi == std::string_view::npos)
            return failed(amp);
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        char plain = 0;
        if (name == "amp")
            plain = '&';
        else if (name == "lt")
            plain = '<';
        else if (name == "gt")
            plain = '>';
        else if (name == "quot")
            plain = '"';
        else if (name == "apos")
            plain = '\'';
        if (plain) {
            if (out)
                *out += plain;
        } else {
            if (name.size() < 2 || name[0] != '#')
                return failed(amp);
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return failed(amp);
            uint32_t c = 0;
            for (char d : digits) {
                uint32_t v;
                if (d >= '0' && d <= '9')
                    v = static_cast<uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = static_cast<uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = static_cast<uint32_t>(d - 'A' + 10);
                else
                    return failed(amp);
                c = c * (hex ? 16 : 10) + v;
            }
            if (!isXmlChar(c))
                return failed(amp);
            if (out)
                appendUtf8(*out, c);
        }
        at = semi + 1;
    }
}

}  // namespace recording

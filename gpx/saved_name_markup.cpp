#include "gpx/saved_name_markup.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "gpx/saved_text_compare.h"
#include "platform/platform.h"
#include "platform/utf8_append.h"

namespace saved_sheet {

WideString displayName(std::string_view escaped) {
    std::string plain;
    plain.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        const std::string_view rest = escaped.substr(i);
        if (rest.starts_with("&amp;")) {
            plain += '&';
            i += 4;
        } else if (rest.starts_with("&lt;")) {
            plain += '<';
            i += 3;
        } else if (rest.starts_with("&gt;")) {
            plain += '>';
            i += 3;
        } else {
            plain += static_cast<unsigned char>(escaped[i]) < 0x20 ? ' ' : escaped[i];
        }
    }
    return utf8ToWide(plain.data(), plain.size());
}

std::optional<std::string> unescapedXml(std::string_view escaped) {
    constexpr std::pair<std::string_view, char> ENTITIES[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
    std::string plain;
    plain.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '&') {
            plain += escaped[i];
            continue;
        }
        const size_t semicolon = escaped.find(';', i);
        if (semicolon == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = escaped.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        const auto entity = std::find_if(std::begin(ENTITIES), std::end(ENTITIES),
                                         [&](const auto& e) { return e.first == name; });
        if (entity != std::end(ENTITIES)) {
            plain += entity->second;
            continue;
        }
        // Only a character reference is left, "#" and its digits; an empty name is none.
        if (!name.starts_with('#'))
            return std::nullopt;
        const bool hex = name.starts_with("#x");
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        uint32_t code = 0;
        for (const char c : digits) {
            const int digit = isDigit(c)                    ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            if (digit < 0)
                return std::nullopt;
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        appendUtf8(plain, code);
    }
    return plain;
}

bool isAscii(const uint8_t* bytes, size_t count) {
    uint8_t any = 0;
    for (size_t i = 0; i < count; ++i) any |= bytes[i];
    return any < 0x80;
}

bool isEscapedAscii(std::string_view written, const uint8_t* name, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = name[i];
        std::string_view piece;
        switch (byte) {
            case 0x26:
                piece = "&amp;";
                break;
            case 0x3C:
                piece = "&lt;";
                break;
            case 0x3E:
                piece = "&gt;";
                break;
            default:
                if (byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D)
                    continue;  // dropped, as XML 1.0 allows no other control character
                if (at >= written.size() || static_cast<uint8_t>(written[at]) != byte)
                    return false;
                ++at;
                continue;
        }
        if (written.substr(at, piece.size()) != piece)
            return false;
        at += piece.size();
    }
    return at == written.size();
}

size_t escapedAsciiSize(const uint8_t* name, size_t count) {
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = name[i];
        size += byte == 0x26                                                   ? 5
                : byte == 0x3C || byte == 0x3E                                 ? 4
                : byte >= 0x20 || byte == 0x09 || byte == 0x0A || byte == 0x0D ? 1
                                                                               : 0;
    }
    return size;
}

}  // namespace saved_sheet

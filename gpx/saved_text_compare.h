#pragma once
// Short texts of a saved sheet compared as the reader needs them, byte for byte.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace saved_sheet {

// Whether `a` and `b` are the same bytes. The reader compares a few short texts per track,
// here in words: the runtime's memcmp, a call each time, compares byte by byte under Wine.
inline bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

inline bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && sameText(text.substr(0, start.size()), start);
}

// Where `piece` (not empty) last occurs in `text`, as rfind answers; its first byte is looked
// for before the rest is compared.
inline size_t lastPlace(std::string_view text, std::string_view piece) {
    if (piece.size() > text.size())
        return std::string_view::npos;
    for (size_t at = text.size() - piece.size() + 1; at-- > 0;)
        if (text[at] == piece[0] && sameText(text.substr(at, piece.size()), piece))
            return at;
    return std::string_view::npos;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace saved_sheet

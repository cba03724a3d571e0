#pragma once
// The white space of XML and of a CSV line: space, tab, CR and LF.
#include <algorithm>
#include <string_view>

namespace recording {

inline bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

inline bool onlySpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

}  // namespace recording

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win_text.h"

namespace platform {

WideString decimalSeparator() {
    wchar_t buffer[8] = {L'.'};
    GetLocaleInfoEx(nullptr, LOCALE_SDECIMAL, buffer, 8);  // on failure the "." stays
    buffer[7] = 0;
    return WideString(reinterpret_cast<const char16_t*>(buffer));
}

WideString thousandsSeparator() {
    wchar_t buffer[8] = {L','};
    GetLocaleInfoEx(nullptr, LOCALE_STHOUSAND, buffer, 8);  // on failure the "," stays
    buffer[7] = 0;
    return WideString(reinterpret_cast<const char16_t*>(buffer));
}

namespace {

constexpr DWORD COMPARISON_FLAGS = NORM_IGNORECASE | NORM_IGNORENONSPACE;

// The first level of the sort key the comparison's flags give `text`: its letters' weights,
// before the levels of accents, case and the rest (each level ends with byte 1). Empty when it
// has none, or when the system cannot say.
std::string primaryWeights(const wchar_t* text, int length) {
    BYTE key[512];
    const int size =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_SORTKEY | COMPARISON_FLAGS, text, length,
                      reinterpret_cast<LPWSTR>(key), sizeof key, nullptr, nullptr, 0);
    std::string weights;
    for (int i = 0; i < size && key[i] > 1; ++i) weights += static_cast<char>(key[i]);
    return weights;
}

}  // namespace

bool nameContains(const WideString& name, const WideString& query) {
    const DWORD flags = FIND_FROMSTART | COMPARISON_FLAGS;  // 0x00400003
    return FindNLSStringEx(LOCALE_NAME_INVARIANT, flags, winText(name), -1, winText(query), -1,
                           nullptr, nullptr, nullptr, 0) >= 0;
}

// Two texts the comparison takes as equal have the same sort key under its flags, so a text of
// printable ASCII equal to `character` has the same first level, which is its characters' first
// levels one after the other (characters that weigh nothing there, such as the hyphen, add
// none). The character's first level is cut into those of the printable ASCII characters.
AsciiEquivalent asciiEquivalent(const WideString& character) {
    const std::string weights =
        primaryWeights(winText(character), static_cast<int>(character.size()));
    if (weights.empty())
        return {};  // it weighs nothing at that level, or the system did not say
    struct Weighed {
        char16_t c;
        std::string weights;
    };
    // A letter and its capital weigh the same, and count as one.
    std::vector<Weighed> ascii;
    for (wchar_t c = 0x20; c <= 0x7E; ++c) {
        if (c >= L'A' && c <= L'Z')
            continue;
        std::string w = primaryWeights(&c, 1);
        if (!w.empty())
            ascii.push_back({static_cast<char16_t>(c), std::move(w)});
    }
    // ways[i]: how many different texts weigh the first i bytes (counted up to two); from[i]
    // and last[i] the end of one of them.
    std::vector<int> ways(weights.size() + 1, 0);
    std::vector<size_t> from(weights.size() + 1, 0);
    std::vector<char16_t> last(weights.size() + 1, 0);
    ways[0] = 1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (ways[i] == 0)
            continue;
        for (const Weighed& w : ascii) {
            if (weights.compare(i, w.weights.size(), w.weights) != 0)
                continue;
            const size_t to = i + w.weights.size();
            ways[to] = std::min(2, ways[to] + ways[i]);
            from[to] = i;
            last[to] = w.c;
        }
    }
    AsciiEquivalent found;
    found.possible = ways[weights.size()] > 0;
    if (ways[weights.size()] == 1)
        for (size_t at = weights.size(); at > 0; at = from[at])
            found.spelling.insert(found.spelling.begin(), last[at]);
    return found;
}

}  // namespace platform

#include "sheet/road_search.h"

#include "platform/platform.h"

namespace {

// Space to tilde. Between two such texts the system's comparison (ignoring case and
// nonspacing marks) is a plain substring test with A-Z folded to a-z: none of them is a mark,
// a ligature or a letter with another case form, and none weighs nothing. The tests hold the
// shortcut to the system's answer for every search text they know, typed a character at a
// time, over every name of the real catalog.
bool isPrintableAscii(const WideString& text) {
    for (char16_t c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool asciiContains(const WideString& name, const WideString& query) {
    if (query.size() > name.size())
        return false;
    const char16_t first = asciiLower(query[0]);
    for (size_t start = 0; start + query.size() <= name.size(); ++start) {
        if (asciiLower(name[start]) != first)
            continue;
        size_t k = 1;
        while (k < query.size() && asciiLower(name[start + k]) == asciiLower(query[k])) ++k;
        if (k == query.size())
            return true;
    }
    return false;
}

}  // namespace

NameQuery prepareNameQuery(const WideString& query) {
    NameQuery prepared;
    prepared.text = query;
    prepared.printableAscii = isPrintableAscii(query);
    if (!prepared.printableAscii)
        prepared.pieces = cutSearchPieces(query);
    return prepared;
}

bool sectionMatches(const WideString& name, const NameQuery& query) {
    // An empty search text lists everything without asking the system at all.
    if (query.text.empty())
        return true;
    // Most names and most search texts are plain ASCII, where the answer needs no linguistic
    // tables; the system decides everything else.
    if (query.printableAscii && isPrintableAscii(name))
        return asciiContains(name, query.text);
    // The system's cost grows with the text; most names are ruled out before it is asked.
    if (!mayContain(name, query.pieces))
        return false;
    return platform::nameContains(name, query.text);
}

bool sectionMatches(const WideString& name, const WideString& query) {
    return sectionMatches(name, prepareNameQuery(query));
}

std::vector<uint32_t> matchingPositions(const RoadCatalog& catalog, const WideString& query) {
    std::vector<uint32_t> positions;
    const NameQuery prepared = prepareNameQuery(query);
    for (size_t p = 0; p < catalog.size(); ++p)
        if (sectionMatches(catalog[p].name, prepared))
            positions.push_back(static_cast<uint32_t>(p));
    return positions;
}

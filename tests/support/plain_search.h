#pragma once
// An independent answer for the road names of the real catalog, which are ASCII apart from
// the "ñ" of "Peña Blvd": ASCII letters compared without case, ñ as n.
#include <vector>

#include "catalog/road_catalog.h"

inline WideString plainFold(const WideString& text) {
    WideString folded = text;
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (c == u'\u00F1' || c == u'\u00D1')
            c = u'n';
    }
    return folded;
}

inline std::vector<uint32_t> plainMatches(const RoadCatalog& catalog, const WideString& query) {
    const WideString q = plainFold(query);
    std::vector<uint32_t> positions;
    for (size_t p = 0; p < catalog.size(); ++p)
        if (q.empty() || plainFold(catalog[p].name).find(q) != WideString::npos)
            positions.push_back(static_cast<uint32_t>(p));
    return positions;
}

/*
 * Builds a row's name from the section's own name and the distinct names of the sections beside
 * it.
 */
#include "matching/matched_name.h"

#include <algorithm>
#include <vector>

WideString matchedStretchName(const RoadCatalog& catalog, const MatchedStretch& stretch,
                              UiLanguage language) {
    const WideString& own = catalog[stretch.sectionIndex].name;
    // Each other name once: a route may be stored as several sections along the same line.
    std::vector<WideView> others;
    for (const uint32_t s : stretch.alsoSections) {
        const WideView other = catalog[s].name;
        // Names are compared, not indices, and the first of each keeps its place in the list.
        if (other != own && std::find(others.begin(), others.end(), other) == others.end())
            others.push_back(other);
    }
    WideString name = own;
    for (size_t i = 0; i < others.size(); ++i) {
        // Testing the first before the last means a single other name gets no "and".
        if (i == 0)
            name += pick(TextId::AlsoRunsWith, language);
        else if (i + 1 == others.size())
            name += pick(TextId::ListAnd, language);
        else
            name += u", ";
        name += others[i];
    }
    return name;
}

#include "sheet/road_search.h"

#include "platform/platform.h"

bool sectionMatches(const WideString& name, const WideString& query) {
    // An empty search text lists everything without asking the system at all.
    return query.empty() || platform::nameContains(name, query);
}

std::vector<uint32_t> matchingPositions(const RoadCatalog& catalog, const WideString& query) {
    std::vector<uint32_t> positions;
    for (size_t p = 0; p < catalog.size(); ++p)
        if (sectionMatches(catalog[p].name, query))
            positions.push_back(static_cast<uint32_t>(p));
    return positions;
}

#pragma once
// The name test of the road search, apart from the result list that shows its answers.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"

// Whether a section named `name` is listed for the search text `query`: always for an empty
// query, otherwise when the query occurs in the name ignoring case and accents.
bool sectionMatches(const WideString& name, const WideString& query);

// The positions in `catalog`, in order, of the sections `query` lists.
std::vector<uint32_t> matchingPositions(const RoadCatalog& catalog, const WideString& query);

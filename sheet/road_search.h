#pragma once
// The name test of the road search, apart from the result list that shows its answers.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "sheet/search_prefilter.h"

// A search text made ready once for the name test of every section.
struct NameQuery {
    WideString text;
    bool printableAscii = false;  // answered by a plain comparison for printable-ASCII names
    SearchPieces pieces;          // rules out names before the system is asked
};

NameQuery prepareNameQuery(const WideString& query);

// Whether a section named `name` is listed for the search text `query`: always for an empty
// query, otherwise when the query occurs in the name ignoring case and accents.
bool sectionMatches(const WideString& name, const WideString& query);
bool sectionMatches(const WideString& name, const NameQuery& query);

// The positions in `catalog`, in order, of the sections `query` lists.
std::vector<uint32_t> matchingPositions(const RoadCatalog& catalog, const WideString& query);

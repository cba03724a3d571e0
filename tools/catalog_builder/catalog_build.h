#pragma once
// Builds the sections of all 51 states from the road sources: a state with a TIGER/Line file
// is built from that file alone, every other state from the numbered-route set.
#include <string>
#include <vector>

#include "catalog/container_writer.h"
#include "catalog/state_table.h"
#include "tools/catalog_builder/road_sources.h"

struct HighwayRecord;

struct StateReport {
    const StateInfo* state = nullptr;
    bool fromTiger = false;
    std::string source;          // the TIGER/Line file, or the route set
    std::string encoding;        // of the TIGER/Line names
    size_t records = 0;          // features, or route records
    size_t pieces = 0;           // route pieces read (route set only)
    size_t duplicatePieces = 0;  // route pieces equal to an earlier one (route set only)
    size_t splitFeatures = 0;    // multi-part features kept as one section per part
    size_t skippedPieces = 0;    // left with fewer than 2 points
    size_t pointsRead = 0;
    size_t sections = 0;
    size_t points = 0;
    size_t bytes = 0;          // the state's block in the container
    size_t nonAsciiNames = 0;  // sections whose name has a letter outside ASCII
    size_t emptyNames = 0;
    std::vector<std::string> nonAsciiExamples;  // the distinct such names, sorted
};

struct CatalogBuild {
    std::vector<StateSource> states;   // all 51, ascending FIPS
    std::vector<StateReport> reports;  // the same order
    size_t unusedHighwayRecords = 0;   // route records of states built from TIGER/Line
};

// The sections of one state from its route records, chained and sorted by name, then by
// course; `report` gets the counts.
std::vector<SectionSource> highwaySections(const std::vector<const HighwayRecord*>& records,
                                           StateReport& report);

// Reads every source and builds the 51 states. Throws BuildError for a source that cannot be
// read or holds a bad record, for a state that no source covers and for a state left without
// sections.
CatalogBuild buildCatalog(const RoadSources& sources);

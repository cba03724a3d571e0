#pragma once
// The numbered-route set: one line per (state, route, name) record, fields separated by the
// byte 0x01: the postal code and route code ("ALUS84"), the road name, a value that is not
// geometry, then one encoded polyline per piece of the route.
#include <string>
#include <string_view>
#include <vector>

#include "catalog/state_table.h"
#include "tools/catalog_builder/section_chaining.h"

struct HighwayRecord {
    const StateInfo* state = nullptr;
    std::string routeCode;  // field 1 after the postal code, e.g. "US84"
    std::string nameUtf8;
    size_t lineNumber = 0;
    std::vector<PointList> pieces;  // microdegrees, repeated points dropped, 2 points or more
    size_t skippedPieces = 0;       // pieces left with fewer than 2 points
    size_t pointsRead = 0;
};

// Parses the whole file's text. `fileName` is only used in messages. Throws BuildError naming
// the file, the line and the record for a line without its three leading fields, an unknown
// state, a name that is not UTF-8, a broken polyline or a point outside the coordinate range.
std::vector<HighwayRecord> parseHighwayRoutes(std::string_view text, const std::string& fileName);

#pragma once
// Reads the county and state outlines of a TopoJSON file (us-atlas' counties-10m.json, through
// GDAL's TopoJSON driver) into one StateOutlines per state of the state table, in table order:
// the state's rings from the "states" collection, its counties (by FIPS code) from "counties".
// Territories are left out. Coordinates are rounded to whole microdegrees; a ring that this
// leaves with fewer than four points is dropped, and a county may be left with no ring.
// A file, collection or feature that breaks a rule throws BuildError naming it; nothing is
// written then.
#include <string>
#include <vector>

#include "catalog/outline_resource.h"

std::vector<StateOutlines> readOutlines(const std::string& topoJsonPath);

// What was read, one line per state and a total: "CO Colorado: 64 counties, 1 ring, ..."
std::string outlineSummary(const std::vector<StateOutlines>& states, size_t resourceBytes);

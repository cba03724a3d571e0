#pragma once
// Reads the Census Bureau's state outlines (cb_2018_us_state_500k, a shapefile, through GDAL,
// also inside a zip by /vsizip/) into one StateRings per row of the state table, in its order.
// Territories (Puerto Rico, the Virgin Islands, Guam, American Samoa, the Northern Marianas)
// are left out. Coordinates are rounded to whole microdegrees, repeated points dropped; a ring
// that this leaves with fewer than four points is dropped.
// A file or feature that breaks a rule throws BuildError naming it; nothing is written then.
#include <string>
#include <vector>

#include "drive/state_line_writer.h"

std::vector<StateRings> readStateOutlines(const std::string& path);

// What was read and written, one line per state and a total:
// "CO Colorado: 1 ring, 1,234 points".
std::string stateOutlineSummary(const std::vector<StateRings>& states, size_t resourceBytes);

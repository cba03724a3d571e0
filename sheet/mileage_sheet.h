#pragma once
// The mileage sheet: search, the chosen section and its length, the sheet rows, the texts.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "shell/app_state.h"

constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
constexpr double EARTH_DIAMETER_MILES = 7917.5226;

// Texts of numbers and labels.
WideString formatFixed(double value, int digits);
WideString milesText(double miles);
WideString sectionLabel(const RoadSection& section);
// Appends `sectionLabel` of `section` to `text`; lets a refill reuse one buffer for every row.
void appendSectionLabel(WideString& text, const RoadSection& section);
WideString decimalText(uint32_t n);

// Haversine length of a course, in miles.
double routeLengthMiles(const std::vector<GeoPoint>& points);

// The row text of the "Selected sections" list.
WideString sheetRowText(const SheetEntry& entry);

#ifdef _WIN32
// Operations on the real controls of the main window (interface thread only).
void refreshResults();
void updateCandidate();
void addCandidateToSheet();
void removeSelectedRow();
void refreshSheetControls();
#endif

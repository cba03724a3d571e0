#pragma once
// A stretch: the part of a section between two of its points, and the measure of a section
// that its length and its place along the section are taken from.
#include <cstdint>
#include <optional>
#include <vector>

#include "catalog/road_catalog.h"

// Points `first` to `last` of a section, in its stored order, first < last. The miles are the
// section's own: where the two points lie along it and its whole length.
struct SectionStretch {
    uint32_t first = 0;
    uint32_t last = 0;
    double startMile = 0.0;
    double endMile = 0.0;
    double sectionMiles = 0.0;
};

// What a stretch's figures are taken from, made once per section (per candidate): the length
// of each step and the mile of each point along the section.
struct SectionMeasure {
    std::vector<double> steps;   // steps[k]: from point k to point k + 1
    std::vector<double> mileAt;  // mileAt[i]: the section's length up to point i
};

SectionMeasure measureSection(const std::vector<GeoPoint>& points);

// The length over points first..last only: their steps summed in order from 0.0, the bits
// routeLengthMiles gives for those points (never a difference of two miles along the section).
double stretchLengthMiles(const SectionMeasure& measure, uint32_t first, uint32_t last);

// The stretch between two chosen points, in whichever order they come; none when they are
// the same point or one lies past the section's end.
std::optional<SectionStretch> stretchBetween(const SectionMeasure& measure, uint32_t a, uint32_t b);

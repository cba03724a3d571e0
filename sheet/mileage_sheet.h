#pragma once
// The mileage sheet: the rows the user has added, each a copy of a catalog section with the
// state it came from and its length, or a stretch of one, or a part of a recorded drive.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/road_catalog.h"
#include "sheet/recorded_course.h"
#include "sheet/section_stretch.h"

// One row. A plain value: copying it copies the name; `section.packedPoints` stays a reference
// into the catalog container, valid for the life of the process whatever state is loaded later.
// The state of a recorded part that lies outside every state (beyond their outlines' reach):
// a row of its own, "Outside the 51 states".
constexpr int32_t OUTSIDE_THE_STATES_ROW = -1;
// What such a row shows, and its track is saved with, where another row has its postal code.
constexpr WideView OUTSIDE_THE_STATES_CODE = u"--";

// The postal code of the row's state, or OUTSIDE_THE_STATES_CODE; empty for a row of no
// state at all.
WideView rowStateCode(int32_t stateIndex);

struct SheetEntry {
    RoadSection section;
    int32_t stateIndex = 0;  // row of StateTable the section came from (a recorded part's may
                             // be OUTSIDE_THE_STATES_ROW)
    double miles = 0.0;      // its length (the stretch's when there is one), unrounded
    std::optional<SectionStretch> stretch{};  // none: the whole section
    // A part of a recorded drive in the state: then `section` is empty and unused, and the
    // row's miles are measured over these points. Shared, never changed once made, so that
    // copying a row of a long drive copies no points.
    std::shared_ptr<const RecordedCourse> recorded{};
};

using MileageSheet = std::vector<SheetEntry>;

// The row of a stretch of `section`, its length over the stretch's points only.
SheetEntry stretchEntry(const RoadSection& section, int32_t stateIndex,
                        const SectionMeasure& measure, const SectionStretch& stretch);

// The row of a recorded part in the state `stateIndex`, its title made fit to show
// (recordedTitleText), its length over its own points.
SheetEntry recordedEntry(int32_t stateIndex, WideView title, std::vector<CoursePoint> points);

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
struct SheetEntry {
    RoadSection section;
    int32_t stateIndex = 0;  // row of StateTable the section came from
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

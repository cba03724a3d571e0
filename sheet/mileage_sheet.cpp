#include "sheet/mileage_sheet.h"

#include <utility>

SheetEntry stretchEntry(const RoadSection& section, int32_t stateIndex,
                        const SectionMeasure& measure, const SectionStretch& stretch) {
    return {section, stateIndex, stretchLengthMiles(measure, stretch.first, stretch.last), stretch};
}

WideView rowStateCode(int32_t stateIndex) {
    if (stateIndex == OUTSIDE_THE_STATES_ROW)
        return OUTSIDE_THE_STATES_CODE;
    if (stateIndex < 0 || static_cast<size_t>(stateIndex) >= StateTable.size())
        return {};
    return StateTable[static_cast<size_t>(stateIndex)].postalCode;
}

SheetEntry recordedEntry(int32_t stateIndex, WideView title, std::vector<CoursePoint> points) {
    auto course = std::make_shared<RecordedCourse>();
    course->title = recordedTitleText(title);
    course->points = std::move(points);
    SheetEntry row;
    row.stateIndex = stateIndex;
    row.miles = recordedLengthMiles(course->points);
    row.recorded = std::move(course);
    return row;
}

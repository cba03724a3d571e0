#include "sheet/mileage_sheet.h"

#include <utility>

SheetEntry stretchEntry(const RoadSection& section, int32_t stateIndex,
                        const SectionMeasure& measure, const SectionStretch& stretch) {
    return {section, stateIndex, stretchLengthMiles(measure, stretch.first, stretch.last), stretch};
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

#include "sheet/mileage_sheet.h"

SheetEntry stretchEntry(const RoadSection& section, int32_t stateIndex,
                        const SectionMeasure& measure, const SectionStretch& stretch) {
    return {section, stateIndex, stretchLengthMiles(measure, stretch.first, stretch.last), stretch};
}

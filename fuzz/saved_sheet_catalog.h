#pragma once
// The small catalog the saved-sheet fuzzer reads against, and the rows its seeds are written
// from: named, escaped and unnamed sections in three states, a section that passes its points
// again (a stretch of it fits more than one place), and stretches among the whole sections.
#include <random>

#include "catalog/point_decoder.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "tests/support/random_sections.h"
#include "tests/support/sheet_fixture.h"

inline SheetFixture savedSheetFuzzCatalog() {
    std::mt19937_64 random(31);
    const MicroPoint a{-105000000, 39700000}, b{-105000100, 39700100}, c{-105000300, 39700100};
    std::vector<MicroPoint> longCourse;
    for (int64_t i = 0; i < 40; ++i) longCourse.push_back({-107000000 + i * 900, 44000000 + i * i});
    SheetFixture sheet = buildSheet({
        {0, {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}, {-86300400, 32401000}}}},
        {0,
         {"Pe\xC3\xB1"
          "a & <Co>",
          {{-86100000, 32100000}, {-86100000, 32100900}}}},
        {0, {"", {{-86000000, 32000000}, {-85999000, 32000000}}}},
        {5, {"Loop Rd", {a, b, b, c, a, b, c, a}}},
        {5, {"Bob's \"Rd\"", {{-105000000, 39700000}, {-105000100, 39700100}}}},
        {50, {"Long Rd", longCourse}},
    });
    for (SheetEntry& row : sheet.rows) row.miles = routeLengthMiles(decodePoints(row.section));
    return sheet;
}

// The part of `whole` from point `first` to point `last`, as the sheet holds a stretch.
inline SheetEntry fuzzStretchOf(const SheetEntry& whole, uint32_t first, uint32_t last) {
    const SectionMeasure measure = measureSection(decodePoints(whole.section));
    return stretchEntry(whole.section, whole.stateIndex, measure,
                        *stretchBetween(measure, first, last));
}

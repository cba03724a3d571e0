#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sheet/rows_on_sheet.h"

namespace {

// Three sections of a stand-in container: only the addresses and counts are compared.
const std::array<uint8_t, 64> CONTAINER{};

SheetEntry row(size_t offset, int32_t state, bool stretch = false, uint32_t first = 0,
               uint32_t last = 0) {
    SheetEntry entry;
    entry.section.name = u"Main St";
    entry.section.packedPoints = CONTAINER.data() + offset;
    entry.section.pointCount = 5;
    entry.stateIndex = state;
    if (stretch)
        entry.stretch = SectionStretch{first, last, 0.0, 1.0, 2.0};
    return entry;
}

// Two parts of a recorded drive in one state: no section, each its own points.
const SheetEntry RECORDED_A = recordedEntry(5, u"Recorded: A", {{0, 0}, {1, 1}});
const SheetEntry RECORDED_B = recordedEntry(5, u"Recorded: A", {{0, 0}, {1, 1}});

TEST(RowsOnSheet, CountsTheOpenedRowsTheSheetHoldsAlready) {
    const MileageSheet sheet = {row(0, 5), row(16, 5), row(32, 1, true, 2, 4), RECORDED_A};
    struct Case {
        const char* what;
        MileageSheet opened;
        size_t already;
    };
    const Case cases[] = {
        {"the same file again", sheet, 4},
        // Every part of a drive is a row of its own, alike or not: none is the same as another.
        {"another recorded part of the state", {RECORDED_B}, 0},
        {"none of them", {row(48, 5), row(0, 6)}, 0},
        {"one twice in the file", {row(16, 5), row(16, 5), row(48, 5)}, 2},
        {"the same section, another stretch", {row(32, 1, true, 2, 3), row(32, 1)}, 0},
        {"the same stretch", {row(32, 1, true, 2, 4)}, 1},
        {"the whole section a stretch is of", {row(0, 5, true, 0, 4)}, 0},
        {"nothing opened", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsAlreadyOnSheet(sheetRowKeys(sheet), c.opened), c.already) << c.what;
    EXPECT_EQ(rowsAlreadyOnSheet({}, sheet), 0u);
}

}  // namespace

// The rows of an opened sheet are measured on helper threads while more are added: each row
// must come back in its place with the bits it has measured alone.
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "catalog/point_decoder.h"
#include "sheet/row_lengths.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "tests/support/double_bits.h"
#include "tests/support/sheet_fixture.h"

namespace {

const SheetFixture& fixture() {
    static const SheetFixture sheet = [] {
        std::mt19937_64 random(17);
        return buildSheet({
            {0, {"Main St", {{-86300000, 32400000}, {-86300100, 32400500}}}},
            {50, {"Long Rd", randomCourse(random, 3000)}},
            {5, {"Short Rd", randomCourse(random, 40)}},
        });
    }();
    return sheet;
}

// Whole rows and stretches, many of them, so that several helpers run; what each must be.
MileageSheet rowsToMeasure(MileageSheet& expected) {
    const SheetFixture& f = fixture();
    std::vector<SectionMeasure> measures;
    for (const SheetEntry& row : f.rows)
        measures.push_back(measureSection(decodePoints(row.section)));
    MileageSheet rows;
    for (size_t round = 0; round < 60; ++round) {
        for (size_t s = 0; s < f.rows.size(); ++s) {
            const SheetEntry& whole = f.rows[s];
            const SectionMeasure& measure = measures[s];
            SheetEntry row{whole.section, whole.stateIndex, -1.0};
            expected.push_back(
                {whole.section, whole.stateIndex, routeLengthMiles(decodePoints(whole.section))});
            rows.push_back(row);
            if (measure.mileAt.size() < 2)
                continue;
            const auto last = static_cast<uint32_t>(measure.mileAt.size() - 1);
            const uint32_t first = static_cast<uint32_t>(round % last);
            const uint32_t end = first + 1 + static_cast<uint32_t>(round * 7 % (last - first));
            const SheetEntry stretch = stretchEntry(whole.section, whole.stateIndex, measure,
                                                    *stretchBetween(measure, first, end));
            expected.push_back(stretch);
            row.stretch = SectionStretch{first, end};
            rows.push_back(row);
            // The section taken a piece at a time: pieces of it one after another, from its
            // first point and to its last, measured from the one walk of it.
            for (const auto& [from, to] : {std::pair{0u, end}, std::pair{end, last}}) {
                if (from >= to)
                    continue;
                expected.push_back(stretchEntry(whole.section, whole.stateIndex, measure,
                                                *stretchBetween(measure, from, to)));
                row.stretch = SectionStretch{from, to};
                rows.push_back(row);
            }
        }
    }
    return rows;
}

TEST(RowMeasurer, EveryRowInItsPlaceWithItsOwnBits) {
    MileageSheet expected;
    const MileageSheet rows = rowsToMeasure(expected);
    RowMeasurer measurer;
    for (const SheetEntry& row : rows) measurer.add(row);
    const MileageSheet measured = measurer.finish();
    ASSERT_EQ(measured.size(), expected.size());
    for (size_t i = 0; i < measured.size(); ++i) {
        const SheetEntry& got = measured[i];
        const SheetEntry& want = expected[i];
        EXPECT_EQ(got.section.packedPoints, want.section.packedPoints) << i;
        EXPECT_EQ(bitsOf(got.miles), bitsOf(want.miles)) << i;
        ASSERT_EQ(got.stretch.has_value(), want.stretch.has_value()) << i;
        if (!got.stretch)
            continue;
        EXPECT_EQ(got.stretch->first, want.stretch->first) << i;
        EXPECT_EQ(got.stretch->last, want.stretch->last) << i;
        EXPECT_EQ(bitsOf(got.stretch->startMile), bitsOf(want.stretch->startMile)) << i;
        EXPECT_EQ(bitsOf(got.stretch->endMile), bitsOf(want.stretch->endMile)) << i;
        EXPECT_EQ(bitsOf(got.stretch->sectionMiles), bitsOf(want.stretch->sectionMiles)) << i;
    }
}

// A read that fails drops the measurer with rows still waiting: its helpers stop, and an
// empty one finishes with no rows.
TEST(RowMeasurer, DroppedOrEmptyEndsAtOnce) {
    MileageSheet expected;
    const MileageSheet rows = rowsToMeasure(expected);
    {
        RowMeasurer dropped;
        for (const SheetEntry& row : rows) dropped.add(row);
    }
    RowMeasurer empty;
    EXPECT_TRUE(empty.finish().empty());
}

}  // namespace

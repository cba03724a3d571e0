// A sheet of the real catalog saved and opened again: the longest section and sections of
// several states come back as the same rows and, saved again, as the same bytes.
#include <gtest/gtest.h>

#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "gpx/saved_sheet_reader.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/catalog_file.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/wide_print.h"

namespace {

SheetEntry entryOf(int state, const RoadSection& section) {
    return {section, state, routeLengthMiles(decodePoints(section))};
}

TEST(SavedSheetRealCatalog, LongestSectionAndSeveralStatesRoundTrip) {
    const std::span<const uint8_t> container = realCatalog();
    ASSERT_FALSE(container.empty()) << "the catalog the build made";
    MileageSheet rows;
    int longestState = 0;
    RoadSection longest;
    for (int state = 0; state < STATE_COUNT; ++state) {
        const RoadCatalog sections = realStateCatalog(state);
        ASSERT_FALSE(sections.empty()) << state;
        for (const RoadSection& section : sections)
            if (section.pointCount > longest.pointCount) {
                longest = section;
                longestState = state;
            }
        // The first and the last section of every fifth state, and every Peña Blvd.
        if (state % 5 == 0) {
            rows.push_back(entryOf(state, sections.front()));
            rows.push_back(entryOf(state, sections.back()));
        }
        for (const RoadSection& section : sections)
            if (section.name == u"Peña Blvd")
                rows.push_back(entryOf(state, section));
    }
    EXPECT_EQ(longest.pointCount, 6536u);
    rows.insert(rows.begin() + 3, entryOf(longestState, longest));
    rows.push_back(entryOf(longestState, longest));

    const std::string document = writtenGpx(rows);
    auto count = std::make_shared<ReadCount>();
    const SavedSheetResult result =
        readSavedSheet(memoryReader(std::make_shared<std::string>(document), count), container,
                       UNNAMED_ROAD_TEXT, longestSavedLine(container, UNNAMED_ROAD_TEXT));
    EXPECT_EQ(result.problem, SavedSheetProblem::None)
        << result.track << " " << utf8(result.trackName);
    ASSERT_EQ(result.rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(utf8(sheetRowText(result.rows[i])), utf8(sheetRowText(rows[i]))) << i;
        EXPECT_EQ(result.rows[i].section.packedPoints, rows[i].section.packedPoints) << i;
        EXPECT_EQ(result.rows[i].miles, rows[i].miles) << i;
    }
    EXPECT_EQ(writtenGpx(result.rows), document);
    // Read in chunks, never more than one ahead of the line being matched.
    EXPECT_GE(count->calls, document.size() / SAVED_SHEET_CHUNK);
}

}  // namespace

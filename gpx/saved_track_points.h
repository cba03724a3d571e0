#pragma once
// The point lines of a saved track after its name: a whole section's, each the writer's line
// of its stored points; a stretch's, a run of them; a recorded part's, its own points.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/road_catalog.h"
#include "gpx/saved_line_stream.h"
#include "gpx/saved_track_names.h"
#include "sheet/mileage_sheet.h"

namespace saved_sheet {

// A section's stored points, kept from track to track with the section they are of: the
// tracks of a long road saved a piece at a time, each piece a stretch, find their points
// there instead of walking the whole section again for every piece.
struct StoredPoints {
    std::vector<MicrodegreePoint> points;
    const uint8_t* packedPoints = nullptr;  // with pointCount, the section `points` holds
    uint32_t pointCount = 0;
    bool held = false;  // `points` are that section's, every one in range
    // Once the section's points have been looked through for enough tracks that sorting them
    // once costs less, the points' places sorted by longitude, latitude and place.
    size_t looks = 0;
    std::vector<uint32_t> sorted;

    bool holds(const RoadSection& section) const {
        return held && packedPoints == section.packedPoints && pointCount == section.pointCount;
    }
};

// The points of a whole section's track, to its end: every stored point's line, in order.
// `points` holds them while the track is read; the row's length is measured later.
SavedSheetProblem readSectionPoints(ByteStream& stream, std::string& line, size_t lineLimit,
                                    const RoadSection& section, StoredPoints& stored);

// The points of a stretch's track: a run of the section's stored points, two or more, whose
// first is the first line's point; `points` holds them all while the track is read.
// Repeated points may let more than one run fit the lines; each is followed until it no
// longer does, so that no more lines are read than the section has points, and the name's
// miles tell them apart at once. A run that is the only one is passed over in place, as a
// whole section's is; its miles are checked with the lengths after the read (`checkLater`).
SavedSheetProblem readStretchPoints(ByteStream& stream, std::string& line, size_t lineLimit,
                                    StoredPoints& stored, const StretchMiles& miles,
                                    SheetEntry& row, bool& checkLater);

// The points of a recorded part's track, whose name before its miles is `base`, into `row`.
// The title must be what the writer makes of one (the same markup, nothing a title cannot
// hold) and every point line the writer's; the miles are checked once measured.
SavedSheetProblem readRecordedTrack(ByteStream& stream, std::string& line, size_t lineLimit,
                                    std::string_view base, SheetEntry& row);

}  // namespace saved_sheet

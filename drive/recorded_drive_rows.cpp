#include "drive/recorded_drive_rows.h"

#include <utility>

#include "drive/state_lines.h"

static_assert(OUTSIDE_THE_STATES == OUTSIDE_THE_STATES_ROW,
              "a part outside the states keeps its state number on the sheet");

RecordedDriveRows recordedDriveRows(const RecordedPoints& points, const StateLines& lines,
                                    WideView title) {
    const CleanedDrive cleaned = cleanDrive(points);
    std::vector<StatePart> parts = splitByState(lines, cleaned.path);
    RecordedDriveRows made;
    made.rows.reserve(parts.size());
    for (StatePart& part : parts) {
        std::vector<CoursePoint> course;
        course.reserve(part.points.size());
        for (const RecordedPoint& point : part.points)
            course.push_back({point.longitudeMicro, point.latitudeMicro});
        // The part's own points are no longer needed: memory goes back as the rows are made.
        std::vector<RecordedPoint>().swap(part.points);
        made.rows.push_back(recordedEntry(part.state, title, std::move(course)));
    }
    made.summary = summarizeDrive(made.rows, points.size(), cleaned.gaps);
    return made;
}

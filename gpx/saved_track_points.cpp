#include "gpx/saved_track_points.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <memory>
#include <optional>
#include <span>

#include "catalog/packed_point_sums.h"
#include "catalog/packed_points.h"
#include "catalog/state_table.h"
#include "gpx/gpx_writer.h"
#include "gpx/point_lines_in_place.h"
#include "gpx/saved_name_markup.h"
#include "gpx/saved_text_compare.h"
#include "platform/platform.h"
#include "sheet/recorded_course.h"
#include "sheet/route_length.h"
#include "sheet/section_stretch.h"
#include "sheet/stretch_text.h"

namespace saved_sheet {

using Problem = SavedSheetProblem;

namespace {

// "<trkpt lat=\"N\" lon=\"N\"/>\n" with N an optional minus, digits, a full stop and six
// decimals: a point the writer could have written, if not this one.
bool isTrackPointLine(std::string_view line) {
    auto number = [&](std::string_view& rest) {
        if (rest.starts_with('-'))
            rest.remove_prefix(1);
        size_t digits = 0;
        while (digits < rest.size() && isDigit(rest[digits])) ++digits;
        if (digits == 0 || digits >= rest.size() || rest[digits] != '.')
            return false;
        rest.remove_prefix(digits + 1);
        for (int i = 0; i < 6; ++i)
            if (rest.empty() || !isDigit(rest[0]))
                return false;
            else
                rest.remove_prefix(1);
        return true;
    };
    auto literal = [&](std::string_view& rest, std::string_view text) {
        if (!rest.starts_with(text))
            return false;
        rest.remove_prefix(text.size());
        return true;
    };
    std::string_view rest = line;
    return literal(rest, "<trkpt lat=\"") && number(rest) && literal(rest, "\" lon=\"") &&
           number(rest) && literal(rest, "\"/>\n") && rest.empty();
}

// A stored point as decodePoints gives it, the same bits.
GeoPoint decodedPoint(const MicrodegreePoint& point) {
    return {static_cast<double>(point.longitude) * 1e-6,
            static_cast<double>(point.latitude) * 1e-6};
}

// The section's stored points into `points`, as the writer walks them; false when one lies
// out of range (damaged bytes), as decodePoints then gives none. The buffer is sized first
// and written in place: a push per point is a fair part of the walk.
bool walkStoredPoints(const RoadSection& section, std::vector<MicrodegreePoint>& points) {
    points.resize(section.pointCount);
    MicrodegreePoint* next = points.data();
    return walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        *next++ = {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
    });
}

// walkStoredPoints, and which of the points are `wanted`: a stretch's track may start at any
// of its section's points. The sums are taken four points at a time and looked through while
// they are at hand: a stretch's walk covers about twice its own points.
bool walkStoredPointsFinding(const RoadSection& section, MicrodegreePoint wanted,
                             std::vector<MicrodegreePoint>& points, std::vector<size_t>& found) {
    points.resize(section.pointCount);
    return storePackedPointSums(section, points.data(), wanted,
                                [&](uint64_t i) { found.push_back(static_cast<size_t>(i)); });
}

// Whether the track's lines from `line` (a point line, not point `from`'s) to its end are
// points of the section after `from`, in order: the section's own points with some left out,
// which no other version of the road data gives. The lines are read on to the track's end.
bool restArePointsOf(ByteStream& stream, size_t lineLimit, std::string& line,
                     std::span<const MicrodegreePoint> points, size_t from) {
    char expected[TRACK_POINT_BUFFER];
    size_t next = from + 1;
    for (;;) {
        while (next < points.size() &&
               line !=
                   std::string_view(expected, trackPointLine(decodedPoint(points[next]), expected)))
            ++next;
        if (next == points.size())
            return false;
        ++next;
        if (nextLine(stream, lineLimit, line) != LineStatus::Line || stream.foreignEnd)
            return false;
        if (line == TRACK_END)
            return true;
        if (!isTrackPointLine(line))
            return false;
    }
}

}  // namespace

// The places of the held points that are `wanted`, in order: looked through, or once that has
// been done as many times as sorting the places costs, found among them sorted.
void findHeldPoints(StoredPoints& stored, MicrodegreePoint wanted, std::vector<size_t>& found) {
    const std::vector<MicrodegreePoint>& points = stored.points;
    auto before = [&](uint32_t a, MicrodegreePoint b) {
        return points[a].longitude != b.longitude ? points[a].longitude < b.longitude
                                                  : points[a].latitude < b.latitude;
    };
    if (stored.sorted.empty() && ++stored.looks >= std::bit_width(points.size()) + 1) {
        stored.sorted.resize(points.size());
        std::iota(stored.sorted.begin(), stored.sorted.end(), 0u);
        std::sort(stored.sorted.begin(), stored.sorted.end(), [&](uint32_t a, uint32_t b) {
            return before(a, points[b]) || (!before(b, points[a]) && a < b);
        });
    }
    if (stored.sorted.empty()) {
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].longitude == wanted.longitude && points[i].latitude == wanted.latitude)
                found.push_back(i);
        return;
    }
    auto at = std::lower_bound(stored.sorted.begin(), stored.sorted.end(), wanted, before);
    for (; at != stored.sorted.end() && !before(*at, wanted) &&
           points[*at].longitude == wanted.longitude && points[*at].latitude == wanted.latitude;
         ++at)
        found.push_back(*at);
}

// Keeps in `stored` the walk of `section`: its points when every one is in range.
bool holdWalk(StoredPoints& stored, const RoadSection& section, bool inRange) {
    stored.held = inRange;
    stored.looks = 0;
    stored.sorted.clear();
    stored.packedPoints = section.packedPoints;
    stored.pointCount = section.pointCount;
    return inRange;
}

Problem readSectionPoints(ByteStream& stream, std::string& line, size_t lineLimit,
                          const RoadSection& section, StoredPoints& stored) {
    std::vector<MicrodegreePoint>& points = stored.points;
    // The writer refuses a section whose stored points do not all decode, so no saved track
    // can be one of it, not even an empty one.
    if (!holdWalk(stored, section, walkStoredPoints(section, points)))
        return Problem::NotInCatalog;
    char expected[TRACK_POINT_BUFFER];
    for (size_t p = 0; p < points.size(); ++p) {
        // The lines at hand that are exactly the writer's are passed over in place; the line
        // checks below see the first that is not, or that runs into the next chunk.
        p += passWrittenPointLines(stream, std::span(points).subspan(p));
        if (p == points.size())
            break;
        const size_t length = trackPointLine(decodedPoint(points[p]), expected);
        const LineStatus status = nextLine(stream, lineLimit, line);
        if (status != LineStatus::Line)
            return lineProblem(status);
        if (stream.foreignEnd)
            return Problem::Changed;
        if (line == std::string_view(expected, length))
            continue;
        if (line == TRACK_END ||
            (isTrackPointLine(line) && restArePointsOf(stream, lineLimit, line, points, p)))
            return Problem::PartOfSection;
        // Another point: what another version of the road data gives.
        return isTrackPointLine(line) ? Problem::NotInCatalog : Problem::Damaged;
    }
    const LineStatus status = nextLine(stream, lineLimit, line);
    if (status != LineStatus::Line)
        return lineProblem(status);
    if (stream.foreignEnd)
        return Problem::Changed;
    if (!sameText(line, TRACK_END))
        return isTrackPointLine(line) ? Problem::NotInCatalog : Problem::Damaged;
    // Its length is measured on a helper thread while the file is read on.
    return Problem::None;
}

Problem readStretchPoints(ByteStream& stream, std::string& line, size_t lineLimit,
                          StoredPoints& stored, const StretchMiles& miles, SheetEntry& row,
                          bool& checkLater) {
    checkLater = false;
    std::vector<MicrodegreePoint>& points = stored.points;
    char expected[TRACK_POINT_BUFFER];
    auto isPoint = [&](size_t i) {
        const size_t length = trackPointLine(decodedPoint(points[i]), expected);
        return line == std::string_view(expected, length);
    };
    const Problem firstLine = nextTrackLine(stream, lineLimit, line);
    // Each stored point has one line, so the points whose line it is are those of its counts.
    std::vector<size_t> starts;
    MicrodegreePoint firstPoint{};
    const bool pointLine =
        firstLine == Problem::None &&
        writtenPointOfLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()},
                           firstPoint);
    // The writer refuses a section whose stored points do not all decode, so no saved track
    // can be one of it, not even an empty one: that before anything the lines say. The
    // section the last track walked is not walked again: its points are looked through.
    if (stored.holds(row.section)) {
        if (pointLine)
            findHeldPoints(stored, firstPoint, starts);
    } else if (!holdWalk(stored, row.section,
                         pointLine
                             ? walkStoredPointsFinding(row.section, firstPoint, points, starts)
                             : walkStoredPoints(row.section, points))) {
        return Problem::NotInCatalog;
    }
    if (firstLine != Problem::None)
        return firstLine;
    size_t count = 1;
    for (;;) {
        if (starts.empty())
            return line == TRACK_END || isTrackPointLine(line) ? Problem::StretchMismatch
                                                               : Problem::Damaged;
        if (starts.size() == 1 && starts[0] + count < points.size())
            count += passWrittenPointLines(stream, std::span(points).subspan(starts[0] + count));
        if (const Problem problem = nextTrackLine(stream, lineLimit, line);
            problem != Problem::None)
            return problem;
        if (line == TRACK_END)
            break;
        std::erase_if(starts,
                      [&](size_t i) { return i + count >= points.size() || !isPoint(i + count); });
        ++count;
    }
    if (count < 2)
        return Problem::StretchMismatch;
    if (starts.size() == 1) {
        SectionStretch stretch;
        stretch.first = static_cast<uint32_t>(starts[0]);
        stretch.last = static_cast<uint32_t>(starts[0] + count - 1);
        row.stretch = stretch;
        checkLater = true;
        return Problem::None;
    }
    std::vector<GeoPoint> decoded(points.size());
    std::transform(points.begin(), points.end(), decoded.begin(), decodedPoint);
    const SectionMeasure measure = measureSection(decoded);
    for (const size_t first : starts) {
        const size_t last = first + count - 1;
        if (mileText(measure.mileAt[first]) != miles.from ||
            mileText(measure.mileAt[last]) != miles.to)
            continue;
        row = stretchEntry(
            row.section, row.stateIndex, measure,
            *stretchBetween(measure, static_cast<uint32_t>(first), static_cast<uint32_t>(last)));
        return Problem::None;
    }
    return Problem::StretchMismatch;
}

Problem readRecordedTrack(ByteStream& stream, std::string& line, size_t lineLimit,
                          std::string_view base, SheetEntry& row) {
    const size_t titleStart = 2 + TRACK_STATE_SEPARATOR.size();
    if (base.size() < titleStart ||
        !sameText(base.substr(2, TRACK_STATE_SEPARATOR.size()), TRACK_STATE_SEPARATOR))
        return Problem::NotWayledger;
    int state = -1;
    for (int i = 0; i < STATE_COUNT && state < 0; ++i) {
        const char16_t* postal = StateTable[i].postalCode;
        if (base[0] == static_cast<char>(postal[0]) && base[1] == static_cast<char>(postal[1]))
            state = i;
    }
    // The part of a drive outside every state has a code of its own.
    if (state < 0 && base[0] == static_cast<char>(OUTSIDE_THE_STATES_CODE[0]) &&
        base[1] == static_cast<char>(OUTSIDE_THE_STATES_CODE[1]))
        state = OUTSIDE_THE_STATES_ROW;
    else if (state < 0)
        return Problem::NotWayledger;
    const std::string_view escapedTitle = base.substr(titleStart);
    const std::optional<std::string> plain = unescapedXml(escapedTitle);
    if (!plain)
        return Problem::Damaged;
    auto course = std::make_shared<RecordedCourse>();
    course->title = utf8ToWide(plain->data(), plain->size());
    if (recordedTitleText(course->title) != course->title ||
        escapeXmlUtf8(course->title) != escapedTitle)
        return Problem::Changed;
    MicrodegreePoint point{};
    for (;;) {
        if (const Problem problem = nextTrackLine(stream, lineLimit, line);
            problem != Problem::None)
            return problem;
        if (sameText(line, TRACK_END))
            break;
        if (!writtenPointOfLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()},
                                point))
            return Problem::Damaged;
        course->points.push_back({point.longitude, point.latitude});
    }
    // The writer writes no part of fewer than two points.
    if (course->points.size() < 2)
        return Problem::RecordedMismatch;
    row.stateIndex = state;
    row.recorded = std::move(course);
    return Problem::None;
}

}  // namespace saved_sheet

#include "gpx/gpx_writer.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "catalog/packed_points.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "gpx/coordinate_text.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/recorded_course.h"
#include "sheet/section_label.h"
#include "sheet/stretch_text.h"

namespace {

// Appends one whole piece; once the pending bytes reach the threshold they go to the file in
// one write, so a write always ends after a complete piece.
bool appendPiece(PartialFile& output, std::string_view piece) {
    output.pending.append(piece);
    return output.pending.size() < GPX_FLUSH_THRESHOLD || output.flushPending();
}

// The track's start and name as one piece, escaped straight into the pending bytes.
bool appendTrackStart(PartialFile& output, const SheetEntry& row) {
    std::string& pending = output.pending;
    pending += TRACK_START;
    appendEscapedXmlUtf8(pending, trackName(row));
    pending += TRACK_NAME_END;
    return pending.size() < GPX_FLUSH_THRESHOLD || output.flushPending();
}

// The text around a track point's two coordinates.
constexpr std::string_view POINT_LAT = "<trkpt lat=\"";
constexpr std::string_view POINT_LON = "\" lon=\"";
constexpr std::string_view POINT_END = "\"/>\n";
constexpr size_t SUM_LINE_MAX =
    POINT_LAT.size() + POINT_LON.size() + POINT_END.size() + 2 * MICRODEGREE_TEXT_MAX;
static_assert(SUM_LINE_MAX < TRACK_POINT_BUFFER);

// The track point line of a point given as microdegree sums (|sum| <= MICRODEGREE_SUM_MAX)
// at `p`: the bytes trackPointLine makes of the decoded point. Returns the end.
char* putSumLine(int64_t latitude, int64_t longitude, char* p) {
    std::memcpy(p, POINT_LAT.data(), POINT_LAT.size());
    p += POINT_LAT.size();
    p += microdegreeSumText(latitude, p);
    std::memcpy(p, POINT_LON.data(), POINT_LON.size());
    p += POINT_LON.size();
    p += microdegreeSumText(longitude, p);
    std::memcpy(p, POINT_END.data(), POINT_END.size());
    return p + POINT_END.size();
}

struct PointSums {
    int32_t longitude;
    int32_t latitude;
};

// Whole lines gathered in a block, which goes to the pending buffer as one piece once it is
// full or takes the buffer to the threshold: the file sees the writes that one piece per line
// gives.
template <typename Point>
bool appendPointLines(const Point* points, size_t count, PartialFile& output) {
    char block[8192];
    size_t used = 0;
    for (size_t i = 0; i < count; ++i) {
        const Point& point = points[i];
        if (sizeof block - used < SUM_LINE_MAX) {
            if (!appendPiece(output, std::string_view(block, used)))
                return false;
            used = 0;
        }
        used =
            static_cast<size_t>(putSumLine(point.latitude, point.longitude, block + used) - block);
        if (output.pending.size() + used >= GPX_FLUSH_THRESHOLD) {
            if (!appendPiece(output, std::string_view(block, used)))
                return false;
            used = 0;
        }
    }
    return appendPiece(output, std::string_view(block, used));
}

// The stored points of the section of the row written last, kept for the next row while it
// is of the same section: a long road saved a piece at a time, each piece a stretch row, is
// walked once for all its pieces that follow one another, and one buffer serves every row.
struct DecodedSection {
    bool held = false;  // `points` are the section's whole
    const uint8_t* packedPoints = nullptr;
    uint32_t pointCount = 0;
    std::vector<PointSums> points;
};

bool appendTrackPoints(const SheetEntry& row, PartialFile& output, DecodedSection& decoded) {
    if (row.recorded) {
        // A part of a drive has at least its two ends, on the earth: any other row is no part
        // of one, and its track would not read back.
        const std::vector<CoursePoint>& points = row.recorded->points;
        return points.size() >= 2 && coursePointsInRange(points) &&
               appendPointLines(points.data(), points.size(), output);
    }
    const RoadSection& section = row.section;
    std::vector<PointSums>& points = decoded.points;
    if (!decoded.held || decoded.packedPoints != section.packedPoints ||
        decoded.pointCount != section.pointCount) {
        // Every point is decoded before a line is written: a point out of range (damaged
        // bytes) fails the save before any line of the section can reach the file.
        // Sized first and written in place: a push per point is a fair part of the walk.
        decoded.held = false;
        points.resize(section.pointCount);
        PointSums* next = points.data();
        const bool inRange = walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
            *next++ = {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
        });
        if (!inRange)
            return false;
        decoded.held = true;
        decoded.packedPoints = section.packedPoints;
        decoded.pointCount = section.pointCount;
    }
    size_t first = 0;
    size_t end = points.size();
    if (row.stretch) {
        // A stretch that is no part of its section is refused rather than cut to fit.
        if (row.stretch->first >= row.stretch->last || row.stretch->last >= points.size())
            return false;
        first = row.stretch->first;
        end = static_cast<size_t>(row.stretch->last) + 1;
    }
    return appendPointLines(points.data() + first, end - first, output);
}

}  // namespace

WideString trackName(const SheetEntry& row) {
    // at() turns a row that names no state into an exception that ends the save as failed,
    // instead of a read past the table.
    const bool outside = row.recorded && row.stateIndex == OUTSIDE_THE_STATES_ROW;
    WideString name(outside ? OUTSIDE_THE_STATES_CODE
                            : StateTable.at(static_cast<size_t>(row.stateIndex)).postalCode);
    name.append(TRACK_STATE_SEPARATOR.begin(), TRACK_STATE_SEPARATOR.end());
    if (row.recorded) {
        name += row.recorded->title;
        name += recordedTrackSuffix(row.miles);
        return name;
    }
    // Room for the number and a stretch's miles: the name is made without growing again.
    name.reserve(name.size() + row.section.name.size() + 48);
    appendSectionLabel(name, row.section);
    if (row.stretch)
        appendStretchTrackSuffix(name, *row.stretch);
    return name;
}

size_t trackPointLine(const GeoPoint& point, char (&line)[TRACK_POINT_BUFFER]) {
    // A decoded vertex is whole microdegrees, which print without printf (the dearest part of
    // a save by far); anything else goes through printf as before.
    char latitude[MICRODEGREE_TEXT_MAX];
    char longitude[MICRODEGREE_TEXT_MAX];
    const size_t latitudeLength = microdegreeText(point.latitude, latitude);
    const size_t longitudeLength = latitudeLength ? microdegreeText(point.longitude, longitude) : 0;
    if (longitudeLength) {
        char* p = line;
        for (std::string_view piece :
             {POINT_LAT, std::string_view(latitude, latitudeLength), POINT_LON,
              std::string_view(longitude, longitudeLength), POINT_END}) {
            std::memcpy(p, piece.data(), piece.size());
            p += piece.size();
        }
        return static_cast<size_t>(p - line);
    }
    // Formatting runs in the classic locale, which the program never changes, so the
    // separator is always a full stop.
    const int length = std::snprintf(line, sizeof line, "<trkpt lat=\"%.6f\" lon=\"%.6f\"/>\n",
                                     point.latitude, point.longitude);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof line)
        return 0;
    return static_cast<size_t>(length);
}

void appendEscapedXmlUtf8(std::string& out, WideView text) {
    size_t i = 0;
    while (i < text.size()) {
        const char16_t unit = text[i];
        if (unit >= 0x80) {
            // A run of units that are no ASCII converts as a whole, so that a surrogate pair
            // stays whole and a lone surrogate converts as it would inside the whole text; its
            // bytes are all 0x80 or more, none of them markup or a control.
            size_t end = i + 1;
            while (end < text.size() && text[end] >= 0x80) ++end;
            out += wideToUtf8(text.substr(i, end - i));
            i = end;
            continue;
        }
        switch (unit) {
            case 0x26:
                out += "&amp;";
                break;
            case 0x3C:
                out += "&lt;";
                break;
            case 0x3E:
                out += "&gt;";
                break;
            case 0x09:
            case 0x0A:
            case 0x0D:
                out += static_cast<char>(unit);
                break;
            default: {
                // Other control characters are not allowed in XML 1.0 at all. Plain text is
                // copied a run at a time.
                if (unit < 0x20)
                    break;
                size_t end = i + 1;
                while (end < text.size() && text[end] >= 0x20 && text[end] < 0x80 &&
                       text[end] != 0x26 && text[end] != 0x3C && text[end] != 0x3E)
                    ++end;
                const size_t at = out.size();
                out.resize(at + (end - i));
                for (size_t k = i; k < end; ++k) out[at + k - i] = static_cast<char>(text[k]);
                i = end;
                continue;
            }
        }
        ++i;
    }
}

std::string escapeXmlUtf8(WideView text) {
    std::string escaped;
    escaped.reserve(text.size());
    appendEscapedXmlUtf8(escaped, text);
    return escaped;
}

bool writeGpxDocument(const MileageSheet& rows, PartialFile& output) {
    // Room for the threshold and the piece that crosses it, so the buffer never regrows.
    output.pending.reserve(GPX_FLUSH_THRESHOLD + TRACK_POINT_BUFFER);
    if (!appendPiece(output, DOCUMENT_START))
        return false;
    DecodedSection decoded;
    for (const SheetEntry& row : rows) {
        if (!appendTrackStart(output, row))
            return false;
        if (!appendTrackPoints(row, output, decoded))
            return false;
        if (!appendPiece(output, TRACK_END))
            return false;
    }
    return appendPiece(output, DOCUMENT_END);
}

#include "gpx/gpx_writer.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "gpx/coordinate_text.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/section_label.h"
#include "sheet/stretch_text.h"

namespace {

// Appends one whole piece; once the pending bytes reach the threshold they go to the file in
// one write, so a write always ends after a complete piece.
bool appendPiece(PartialFile& output, std::string_view piece) {
    output.pending.append(piece);
    return output.pending.size() < GPX_FLUSH_THRESHOLD || output.flushPending();
}

std::string trackStart(const SheetEntry& row) {
    const std::string name = escapeXmlUtf8(trackName(row));
    std::string piece;
    piece.reserve(TRACK_START.size() + name.size() + TRACK_NAME_END.size());
    piece += TRACK_START;
    piece += name;
    piece += TRACK_NAME_END;
    return piece;
}

bool appendTrackPoints(const SheetEntry& row, PartialFile& output) {
    const std::vector<GeoPoint> points = decodePoints(row.section);
    // Fewer points than the section holds: decoding met one out of range (damaged bytes),
    // which must never reach a file.
    if (points.size() != row.section.pointCount)
        return false;
    size_t first = 0;
    size_t end = points.size();
    if (row.stretch) {
        // A stretch that is no part of its section is refused rather than cut to fit.
        if (row.stretch->first >= row.stretch->last || row.stretch->last >= points.size())
            return false;
        first = row.stretch->first;
        end = static_cast<size_t>(row.stretch->last) + 1;
    }
    char line[TRACK_POINT_BUFFER];
    for (size_t i = first; i < end; ++i) {
        const size_t length = trackPointLine(points[i], line);
        if (length == 0)
            return false;
        if (!appendPiece(output, std::string_view(line, length)))
            return false;
    }
    return true;
}

}  // namespace

WideString trackName(const SheetEntry& row) {
    // at() turns a row that names no state into an exception that ends the save as failed,
    // instead of a read past the table.
    WideString name = StateTable.at(static_cast<size_t>(row.stateIndex)).postalCode;
    name += u" / ";
    name += sectionLabel(row.section);
    if (row.stretch)
        name += stretchTrackSuffix(*row.stretch);
    return name;
}

size_t trackPointLine(const GeoPoint& point, char (&line)[TRACK_POINT_BUFFER]) {
    // A decoded vertex is whole microdegrees, which print without printf (the dearest part of
    // a save by far); anything else goes through printf as before.
    constexpr std::string_view LAT = "<trkpt lat=\"";
    constexpr std::string_view LON = "\" lon=\"";
    constexpr std::string_view END = "\"/>\n";
    static_assert(LAT.size() + LON.size() + END.size() + 2 * MICRODEGREE_TEXT_MAX <
                  TRACK_POINT_BUFFER);
    char latitude[MICRODEGREE_TEXT_MAX];
    char longitude[MICRODEGREE_TEXT_MAX];
    const size_t latitudeLength = microdegreeText(point.latitude, latitude);
    const size_t longitudeLength = latitudeLength ? microdegreeText(point.longitude, longitude) : 0;
    if (longitudeLength) {
        char* p = line;
        for (std::string_view piece : {LAT, std::string_view(latitude, latitudeLength), LON,
                                       std::string_view(longitude, longitudeLength), END}) {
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

std::string escapeXmlUtf8(WideView text) {
    const std::string utf8 = wideToUtf8(text);
    std::string escaped;
    escaped.reserve(utf8.size());
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
            case 0x26:
                escaped += "&amp;";
                break;
            case 0x3C:
                escaped += "&lt;";
                break;
            case 0x3E:
                escaped += "&gt;";
                break;
            case 0x09:
            case 0x0A:
            case 0x0D:
                escaped += c;
                break;
            default:
                // Other control characters are not allowed in XML 1.0 at all.
                if (byte >= 0x20)
                    escaped += c;
                break;
        }
    }
    return escaped;
}

bool writeGpxDocument(const MileageSheet& rows, PartialFile& output) {
    // Room for the threshold and the piece that crosses it, so the buffer never regrows.
    output.pending.reserve(GPX_FLUSH_THRESHOLD + TRACK_POINT_BUFFER);
    if (!appendPiece(output, DOCUMENT_START))
        return false;
    for (const SheetEntry& row : rows) {
        if (!appendPiece(output, trackStart(row)))
            return false;
        if (!appendTrackPoints(row, output))
            return false;
        if (!appendPiece(output, TRACK_END))
            return false;
    }
    return appendPiece(output, DOCUMENT_END);
}

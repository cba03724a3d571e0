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

namespace {

// The declaration and the root start go out as one piece. The namespace is the
// targetNamespace of the GPX 1.1 schema.
constexpr std::string_view DOCUMENT_START =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Wayledger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
constexpr std::string_view TRACK_START = "<trk><name>";
constexpr std::string_view TRACK_NAME_END = "</name><trkseg>\n";
constexpr std::string_view TRACK_END = "</trkseg></trk>\n";
constexpr std::string_view DOCUMENT_END = "</gpx>\n";
static_assert(DOCUMENT_START.size() == 121);
static_assert(TRACK_START.size() + TRACK_NAME_END.size() == 27);
static_assert(TRACK_END.size() == 16 && DOCUMENT_END.size() == 7);

// One track point line. Any decoded coordinate fits: a 64-bit microdegree sum times 1e-6 has
// at most 14 integer digits, so a line stays far below the buffer.
constexpr size_t TRACK_POINT_BUFFER = 110;

// Appends one whole piece; once the pending bytes reach the threshold they go to the file in
// one write, so a write always ends after a complete piece.
bool appendPiece(PartialFile& output, std::string_view piece) {
    output.pending.append(piece);
    return output.pending.size() < GPX_FLUSH_THRESHOLD || output.flushPending();
}

WideString trackName(const SheetEntry& row) {
    // at() turns a row that names no state into an exception that ends the save as failed,
    // instead of a read past the table.
    WideString name = StateTable.at(static_cast<size_t>(row.stateIndex)).postalCode;
    name += u" / ";
    name += sectionLabel(row.section);
    return name;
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

// The track point line of one vertex into `line`; its length, or 0 when it does not fit.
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

bool appendTrackPoints(const RoadSection& section, PartialFile& output) {
    const std::vector<GeoPoint> points = decodePoints(section);
    char line[TRACK_POINT_BUFFER];
    for (const GeoPoint& point : points) {
        const size_t length = trackPointLine(point, line);
        if (length == 0)
            return false;
        if (!appendPiece(output, std::string_view(line, length)))
            return false;
    }
    return true;
}

}  // namespace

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
        if (!appendTrackPoints(row.section, output))
            return false;
        if (!appendPiece(output, TRACK_END))
            return false;
    }
    return appendPiece(output, DOCUMENT_END);
}

/*
 * Turns the text of the route set into records in one pass over its lines. Each line is split into
 * fields, its state, route code and name are checked and copied out, and the fields from the
 * fourth on are decoded, scaled, range-checked and stripped of repeated points. The first fault
 * ends the whole parse with a BuildError, so a caller gets a record for each line or none at all.
 */
#include "tools/catalog_builder/highway_routes.h"

#include <stdexcept>

#include "tools/build_support/build_error.h"
#include "tools/catalog_builder/polyline_decoder.h"
#include "tools/catalog_builder/road_names.h"
#include "tools/catalog_builder/road_points.h"
#include "tools/catalog_builder/state_lookup.h"

namespace {

constexpr char FIELD_SEPARATOR = '\x01';
constexpr int64_t MICRODEGREES_PER_STEP = 10;  // the set's unit is 1e-5 degrees

// Into `fields`, which one parse reuses for every line.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(FIELD_SEPARATOR, start);
        // Empty fields are kept, so positions stay fixed: "A", 0x01, 0x01, "B" gives "A", "" and
        // "B". The last field passes npos as its length, which substr cuts to the rest of the
        // line.
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

}  // namespace

std::vector<HighwayRecord> parseHighwayRoutes(std::string_view text, const std::string& fileName) {
    std::vector<HighwayRecord> records;
    std::vector<std::string_view> fields;
    std::vector<EncodedPoint> encoded;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A newline ending the text starts no further line, but an empty line before that yields a
        // single field and is refused below.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        // The line and the record as messages name them; made only for a message.
        const auto where = [&] { return fileName + ": line " + std::to_string(lineNumber); };
        splitFields(line, fields);
        if (fields.size() < 3)
            throw BuildError(where() + ": expected at least 3 fields separated by 0x01, found " +
                             std::to_string(fields.size()));
        const std::string_view code = fields[0];
        const auto record = [&] { return where() + " (record " + std::string(code) + ")"; };
        HighwayRecord out;
        out.state = stateByPostalCode(code.substr(0, 2));
        // The lookup above accepts a code shorter than 2, but code.substr(2) below would throw
        // std::out_of_range, so the length is tested first.
        if (code.size() < 2 || out.state == nullptr)
            throw BuildError(record() + ": unknown state \"" + std::string(code.substr(0, 2)) +
                             "\"");
        out.routeCode = std::string(code.substr(2));
        out.nameUtf8 = std::string(fields[1]);
        out.lineNumber = lineNumber;
        if (!isValidUtf8(out.nameUtf8))
            throw BuildError(record() + ": the name is not UTF-8");

        for (size_t f = 3; f < fields.size(); ++f) {
            // The piece as a message names it; made only for a message.
            const auto piece = [&] { return record() + ": polyline " + std::to_string(f - 2); };
            try {
                decodePolyline(fields[f], encoded);
            } catch (const std::invalid_argument& e) {
                throw BuildError(piece() + ": " + e.what());
            }
            PointList points;
            points.reserve(encoded.size());
            for (const EncodedPoint& p : encoded) {
                // The order is swapped here, longitude first. A decoded latitude of 3984120
                // becomes 39841200, that is 39.8412 degrees.
                const MicroPoint point = {p.longitude * MICRODEGREES_PER_STEP,
                                          p.latitude * MICRODEGREES_PER_STEP};
                try {
                    checkMicroPoint(point);
                } catch (const std::out_of_range& e) {
                    throw BuildError(piece() + ": " + e.what());
                }
                points.push_back(point);
            }
            // Counted before repeats are dropped, so the total includes them and the points of
            // skipped pieces.
            out.pointsRead += points.size();
            // Must come before the size test: a piece of two equal points shrinks to one and is
            // skipped, as chaining reads the point next to each end.
            dropRepeatedPoints(points);
            if (points.size() < 2)
                ++out.skippedPieces;
            else
                out.pieces.push_back(std::move(points));
        }
        records.push_back(std::move(out));
    }
    return records;
}

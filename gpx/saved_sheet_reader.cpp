#include "gpx/saved_sheet_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gpx/gpx_writer.h"
#include "gpx/saved_catalog_names.h"
#include "gpx/saved_line_stream.h"
#include "gpx/saved_name_markup.h"
#include "gpx/saved_text_compare.h"
#include "gpx/saved_track_names.h"
#include "gpx/saved_track_points.h"
#include "sheet/mileage_sheet.h"
#include "sheet/row_lengths.h"
#include "sheet/section_stretch.h"

using namespace saved_sheet;

namespace {

using Problem = SavedSheetProblem;

// A stretch or a recorded part read whose miles are checked once the rows' lengths are
// measured, after the read.
struct StretchCheck {
    size_t row = 0;
    uint32_t track = 0;
    std::string name;  // the track's name as the file gives it; shown only if the check fails
    bool recorded = false;
};

// The track after its name, `name` as the file gives it, and `rest` what follows it on the line.
Problem readNamedTrack(ByteStream& stream, std::string& line, size_t lineLimit,
                       std::string_view name, std::string_view rest, CatalogStates& catalog,
                       TextId unnamed, SheetEntry& row, std::optional<StretchCheck>& check,
                       StoredPoints& points) {
    if (stream.foreignEnd)
        return Problem::Changed;
    if (!sameText(rest, TRACK_NAME_END))
        return Problem::Damaged;

    std::string_view sectionName = name;
    StretchMiles stretchMiles;
    const bool stretch = splitStretchSuffix(name, sectionName, stretchMiles);
    std::string_view recordedBase;
    std::string_view recordedMiles;
    if (!stretch && splitRecordedSuffix(name, recordedBase, recordedMiles)) {
        const Problem problem = readRecordedTrack(stream, line, lineLimit, recordedBase, row);
        if (problem == Problem::None)
            check = StretchCheck{0, 0, std::string(name), true};
        return problem;
    }
    TrackId id;
    if (!parseTrackId(sectionName, id))
        return Problem::NotWayledger;
    if (const Problem problem = matchTrackName(sectionName, id, catalog, unnamed, row);
        problem != Problem::None)
        return problem;

    if (stretch) {
        bool checkLater = false;
        const Problem problem =
            readStretchPoints(stream, line, lineLimit, points, stretchMiles, row, checkLater);
        if (problem == Problem::None && checkLater)
            check = StretchCheck{0, 0, std::string(name)};
        return problem;
    }
    return readSectionPoints(stream, line, lineLimit, row.section, points);
}

// Reads one track whose start line is `line`, into `row`; the problem, or None. `piece` holds
// the start's lines and `points` the section's stored points while it is read: buffers kept
// from track to track. The name is made for showing only when the track fails.
Problem readTrack(ByteStream& stream, std::string& line, std::string& piece, size_t lineLimit,
                  CatalogStates& catalog, TextId unnamed, SavedSheetResult& result, SheetEntry& row,
                  std::optional<StretchCheck>& check, StoredPoints& points) {
    // The name ends at its first '<' (the writer escapes every other one); a name holding LF
    // runs over several lines.
    piece.assign(line);
    size_t nameEnd = piece.find('<', TRACK_START.size());
    while (nameEnd == std::string::npos) {
        if (piece.size() >= lineLimit)
            return Problem::Damaged;
        const LineStatus status = nextLine(stream, lineLimit - piece.size(), line);
        if (status != LineStatus::Line)
            return lineProblem(status);
        piece += line;
        nameEnd = piece.find('<', TRACK_START.size());
    }
    const std::string_view name =
        std::string_view(piece).substr(TRACK_START.size(), nameEnd - TRACK_START.size());
    const Problem problem =
        readNamedTrack(stream, line, lineLimit, name, std::string_view(piece).substr(nameEnd),
                       catalog, unnamed, row, check, points);
    if (problem != Problem::None)
        result.trackName = displayName(name);
    return problem;
}

}  // namespace

SavedSheetResult readSavedSheet(const ByteReader& read, std::span<const uint8_t> container,
                                TextId unnamed, size_t lineLimit) {
    SavedSheetResult result;
    auto failed = [&](Problem problem) {
        result.problem = problem;
        result.rows.clear();
        return result;
    };
    ByteStream stream{read, std::vector<uint8_t>(SAVED_SHEET_CHUNK)};
    std::string line;

    const std::string_view start = DOCUMENT_START;
    const size_t declarationEnd = start.find('\n') + 1;
    // The declaration, after a byte-order mark when one was put in front; its line end is the
    // file's.
    LineStatus status = nextLine(stream, lineLimit + UTF8_BYTE_ORDER_MARK.size() + 1, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::Line)
        return failed(Problem::NotWayledger);
    if (line.starts_with(UTF8_BYTE_ORDER_MARK))
        line.erase(0, UTF8_BYTE_ORDER_MARK.size());
    if (line.ends_with("\r\n")) {
        stream.crlf = true;
        line.erase(line.size() - 2, 1);
    }
    if (line != start.substr(0, declarationEnd))
        return failed(Problem::NotWayledger);
    const std::string_view root = start.substr(declarationEnd);
    status = nextLine(stream, lineLimit, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::Line)
        return failed(Problem::NotWayledger);
    if (stream.foreignEnd) {
        // The root element the writer makes, with another line end than the declaration's.
        const bool sameRoot = stream.crlf
                                  ? line == root
                                  : line.size() == root.size() + 1 && line.ends_with("\r\n") &&
                                        line.starts_with(root.substr(0, root.size() - 1));
        return failed(sameRoot ? Problem::Changed : Problem::NotWayledger);
    }
    if (line != root)
        return failed(Problem::NotWayledger);

    CatalogStates catalog{container, pick(unnamed, UiLanguage::English), {}, {}, {}};
    const auto texts = unnamedTexts(unnamed);
    for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
        catalog.escapedUnnamed[language] = escapeXmlUtf8(texts[language]);
    std::vector<StretchCheck> stretchChecks;
    StoredPoints points;
    std::string piece;
    // The rows' lengths are measured on helper threads while the file is read on.
    RowMeasurer measured;
    size_t rowCount = 0;
    for (uint32_t track = 1;; ++track) {
        // A fault where a track should start is told as that track's.
        result.track = track;
        status = nextLine(stream, std::max(lineLimit, RECORDED_TRACK_START_MAX), line);
        if (status != LineStatus::Line)
            return failed(lineProblem(status));
        // Past the catalog's limit only a recorded part's track start may run.
        if (line.size() > lineLimit && !isRecordedTrackStart(line))
            return failed(Problem::Damaged);
        if (!startsWith(line, TRACK_START)) {
            if (stream.foreignEnd)
                return failed(Problem::Changed);
            if (line == DOCUMENT_END)
                break;
            return failed(Problem::Damaged);
        }
        SheetEntry row;
        std::optional<StretchCheck> check;
        const Problem problem =
            readTrack(stream, line, piece, lineLimit, catalog, unnamed, result, row, check, points);
        if (problem != Problem::None)
            return failed(problem);
        if (check) {
            check->row = rowCount;
            check->track = track;
            stretchChecks.push_back(std::move(*check));
        }
        measured.add(std::move(row));
        ++rowCount;
        result.trackName.clear();
    }
    result.track = 0;
    // Nothing may follow the end of the document; what does was put there by another program.
    status = nextLine(stream, 1, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::End)
        return failed(Problem::Changed);
    result.rows = measured.finish();
    // A stretch's miles and a recorded part's, now measured, must be the ones its name gives.
    for (const StretchCheck& check : stretchChecks) {
        if (check.recorded) {
            std::string_view base;
            std::string_view miles;
            splitRecordedSuffix(check.name, base, miles);  // as when the track was read
            if (mileText(result.rows[check.row].miles) != miles) {
                result.track = check.track;
                result.trackName = displayName(check.name);
                return failed(Problem::RecordedMismatch);
            }
            continue;
        }
        const SectionStretch& stretch = *result.rows[check.row].stretch;
        std::string_view sectionName;
        StretchMiles miles;
        splitStretchSuffix(check.name, sectionName, miles);  // as when the track was read
        if (mileText(stretch.startMile) != miles.from || mileText(stretch.endMile) != miles.to) {
            result.track = check.track;
            result.trackName = displayName(check.name);
            return failed(Problem::StretchMismatch);
        }
    }
    return result;
}

#include "ui/recording_open_win32.h"

#include <cmath>
#include <map>
#include <vector>

#include "drive/drive_cleaning.h"
#include "drive/recorded_drive_rows.h"
#include "drive/recorded_drive_text.h"
#include "drive/recording_problem_text.h"
#include "drive/recording_reader.h"
#include "drive/state_line_resource.h"
#include "catalog/catalog_loader.h"
#include "catalog/unnamed_road.h"
#include "gpx/own_file_marks.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_sheet_text.h"
#include "matching/drive_match.h"
#include "matching/matched_rows.h"
#include "platform/platform.h"
#include "sheet/number_text.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "ui/open_job_testing_win32.h"

DriveMatch (*matchDriveForOpen)(const RoadNetworks& networks, const StateLines* lines,
                                std::span<const RecordedPoint> points,
                                const std::function<bool(size_t)>& keepGoing) = matchDrive;

namespace {

// What shows that the file stayed the same from the start of the read to its end.
struct FileStamp {
    uint64_t size = 0;
    FILETIME written{};
};

bool stampOf(HANDLE file, FileStamp& stamp) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information))
        return false;
    stamp.size =
        (static_cast<uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    stamp.written = information.ftLastWriteTime;
    return true;
}

bool sameStamp(const FileStamp& a, const FileStamp& b) {
    return a.size == b.size && a.written.dwLowDateTime == b.written.dwLowDateTime &&
           a.written.dwHighDateTime == b.written.dwHighDateTime;
}

RecordingOpen refused(UiLanguage language, WideView fileName, WideView reason) {
    RecordingOpen open;
    open.refused = true;
    open.status = notOpenedText(language, fileName, reason);
    return open;
}

// The system could not read the file: told as a saved sheet's unreadable file is.
RecordingOpen unreadable(UiLanguage language, WideView fileName, DWORD error) {
    SavedSheetResult result;
    result.problem = SavedSheetProblem::Unreadable;
    result.systemReason = platform::systemErrorText(error);
    result.systemError = error;
    RecordingOpen open;
    open.refused = true;
    open.status = openedText(language, fileName, result);
    return open;
}

// "412.6 mi in 2 states, 96% on catalog roads, 14 rows", and the miles outside the 51 states
// where the drive left them, since those have no row.
WideString matchedText(UiLanguage language, const DriveMatch& match, size_t rows) {
    WideString text = matchStatusText(match, rows, language);
    if (match.outsideMiles > 0) {
        text += pick(TextId::DriveOutsideAnd, language);
        text += formatFixed(match.outsideMiles, 3);
        text += pick(TextId::DriveOutsideMiles, language);
    }
    return text + u".";
}

std::vector<DrivePoint> drivePoints(std::span<const RecordedPoint> points) {
    std::vector<DrivePoint> out;
    out.reserve(points.size());
    for (const RecordedPoint& p : points) out.push_back({p.longitudeMicro, p.latitudeMicro});
    return out;
}

DrivePoint drivePoint(GeoPoint p) {
    return {static_cast<int32_t>(std::lround(p.longitude * 1e6)),
            static_cast<int32_t>(std::lround(p.latitude * 1e6))};
}

// The drive as the map shows it: its cleaned line (the noise that the miles leave out would
// only blur it), thinned to what the map can show, and, with a match, the points of each stretch's
// section that it covers.
std::shared_ptr<const MapDrive> driveForMap(const CleanedDrive& cleaned, const DriveMatch* match,
                                            const RoadNetworks* networks) {
    auto drive = std::make_shared<MapDrive>();
    drive->line = thinnedDriveLine(drivePoints(cleaned.path));
    if (match && networks)
        for (const DrivePiece& piece : match->pieces) {
            if (!piece.matched)
                continue;
            const MatchedStretch& s = piece.stretch;
            const std::vector<NetworkSection>& sections = networks->network(s.stateIndex).sections;
            if (s.sectionIndex >= sections.size())
                continue;
            const std::vector<GeoPoint>& course = sections[s.sectionIndex].points;
            std::vector<DrivePoint> part;
            for (uint32_t i = s.stretch.first; i <= s.stretch.last && i < course.size(); ++i)
                part.push_back(drivePoint(course[i]));
            drive->matched.push_back(std::move(part));
        }
    return drive;
}

}  // namespace

RecordingOpen readRecordingFile(const WideString& path, UiLanguage language,
                                const RoadNetworks* networks, std::atomic<uint32_t>& percent,
                                std::atomic<bool>& matching, const std::atomic<bool>& stop) {
    const WideView fileName = fileNameOf(path);
    const OwnedHandle file(CreateFileW(winText(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return unreadable(language, fileName, GetLastError());
    FileStamp before;
    if (!stampOf(file.get(), before))
        return unreadable(language, fileName, GetLastError());

    RecordingReader reader(wayledgerFileMarks());
    std::vector<uint8_t> chunk(SAVED_SHEET_CHUNK);
    uint64_t total = 0;
    bool refusedEarly = false;
    for (;;) {
        if (stop.load(std::memory_order_relaxed))
            return refused(language, fileName, pick(TextId::OpenStopped, language));
        DWORD count = 0;
        if (!readFileForOpen(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &count))
            return unreadable(language, fileName, GetLastError());
        if (count == 0)
            break;
        total += count;
        if (before.size > 0)
            percent.store(
                static_cast<uint32_t>(std::min<uint64_t>(total, before.size) * 100 / before.size),
                std::memory_order_relaxed);
        if (!reader.feed({chunk.data(), count})) {
            refusedEarly = true;  // the rest of the file is of no use
            break;
        }
    }
    RecordingRead read = reader.finish();
    if (read.problem == RecordingProblem::WrittenByWayledger) {
        RecordingOpen open;
        open.savedSheet = true;
        return open;
    }
    // Bytes added, cut off or rewritten while the read went on: what was read is no one
    // version of the file.
    FileStamp after;
    const bool whole = refusedEarly || total == before.size;
    if (!stampOf(file.get(), after) || !sameStamp(before, after) || !whole)
        return refused(language, fileName, pick(TextId::RecordingChangedWhileRead, language));
    if (read.problem != RecordingProblem::None)
        return refused(language, fileName, recordingProblemText(read.problem, read.line, language));

    StateLines lines;
    if (!readStateLines(platform::stateLineResource(), lines).ok())
        return refused(language, fileName, pick(TextId::StateLinesDamaged, language));
    const WideString name = read.nameUtf8.empty()
                                ? WideString(fileName)
                                : utf8ToWide(read.nameUtf8.data(), read.nameUtf8.size());
    const WideString title = recordedDriveTitle(
        language, name, utf8ToWide(read.firstDate.data(), read.firstDate.size()));
    if (networks) {
        const std::vector<RecordedPoint> points = read.points.contiguous();
        percent.store(0, std::memory_order_relaxed);
        matching.store(true, std::memory_order_relaxed);
        const size_t count = std::max<size_t>(points.size(), 1);
        const DriveMatch match = matchDriveForOpen(*networks, &lines, points, [&](size_t done) {
            percent.store(static_cast<uint32_t>(std::min(done, count) * 100 / count),
                          std::memory_order_relaxed);
            return !stop.load(std::memory_order_relaxed);
        });
        if (match.stopped || stop.load(std::memory_order_relaxed))
            return refused(language, fileName, pick(TextId::OpenStopped, language));
        // A drive on no catalog road at all is told as a recording: its points and gaps say
        // more than "0% on catalog roads".
        if (match.matchedMiles > 0) {
            // The stretches' sections as the map would add them: named in the user's language.
            std::map<int, RoadCatalog> catalogs;
            const auto catalogOf = [&](int state) -> const RoadCatalog& {
                RoadCatalog& catalog = catalogs[state];
                if (catalog.empty())
                    loadStateCatalog(platform::catalogContainer(), state,
                                     pick(UNNAMED_ROAD_TEXT, language), catalog, nullptr);
                return catalog;
            };
            RecordingOpen open;
            open.rows = matchedSheetRows(match, *networks, catalogOf, title);
            open.status = matchedText(language, match, open.rows.size());
            open.drive = driveForMap(cleanDrive(points), &match, networks);
            return open;
        }
    }
    RecordedDriveRows made = recordedDriveRows(read.points, lines, title);
    RecordingOpen open;
    open.rows = std::move(made.rows);
    open.drive = driveForMap(cleanDrive(read.points), nullptr, nullptr);
    open.status = recordedDriveText(language, made.summary, platform::decimalSeparator(),
                                    platform::thousandsSeparator());
    return open;
}

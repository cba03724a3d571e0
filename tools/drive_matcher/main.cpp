// drive_matcher: recordings matched to the road catalog, for batch use and for comparison with
// other matchers. For each recording it prints its rows in driving order and its miles per
// state as tab-separated lines, the figures the program gives:
//   FILE  stretch   STATE  MILES  SECTION_NUMBER  FROM_MILE  TO_MILE  NAME
//   FILE  recorded  STATE  MILES
//   FILE  state     STATE  MILES
//   FILE  total     MATCHED_MILES  MILES
// Files are matched on every processor at once and printed in the order given; a file that
// cannot be read is named on standard error with its reason, and the tool ends with status 1.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "catalog/catalog_loader.h"
#include "catalog/state_table.h"
#include "catalog/unnamed_road.h"
#include "drive/recording_problem_text.h"
#include "drive/recording_reader.h"
#include "drive/state_line_resource.h"
#include "gpx/own_file_marks.h"
#include "matching/drive_match.h"
#include "matching/matched_name.h"
#include "platform/platform.h"
#include "platform/posix/catalog_file.h"
#include "sheet/mileage_sheet.h"

namespace {

struct FileResult {
    std::string lines;
    std::string problem;
};

std::string milesText(double miles) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", miles);
    return text;
}

// The state's postal code as the sheet shows it, "--" outside the 51 states.
std::string postal(int state) {
    return wideToUtf8(rowStateCode(state));
}

// The reason the program gives, in English.
std::string problemText(const RecordingRead& read) {
    return wideToUtf8(recordingProblemText(read.problem, read.line, UiLanguage::English));
}

FileResult matchFile(const std::string& path, const RoadNetworks& networks, const StateLines& lines,
                     std::map<int, RoadCatalog>& catalogs) {
    FileResult result;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.problem = "cannot be opened";
        return result;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    const RecordingRead read = readRecording(bytes, wayledgerFileMarks());
    if (read.problem != RecordingProblem::None) {
        result.problem = problemText(read);
        return result;
    }
    const std::vector<RecordedPoint> points = read.points.contiguous();
    const DriveMatch match = matchDrive(networks, &lines, points);
    for (const DrivePiece& piece : match.pieces) {
        if (!piece.matched) {
            result.lines += path + "\trecorded\t" + postal(piece.recorded.stateIndex) + "\t" +
                            milesText(piece.recorded.miles) + "\n";
            continue;
        }
        const MatchedStretch& s = piece.stretch;
        RoadCatalog& catalog = catalogs[s.stateIndex];
        if (catalog.empty())
            loadStateCatalog(platform::catalogContainer(), s.stateIndex,
                             pick(UNNAMED_ROAD_TEXT, UiLanguage::English), catalog, nullptr);
        result.lines += path + "\tstretch\t" + postal(s.stateIndex) + "\t" + milesText(s.miles) +
                        "\t" + std::to_string(catalog[s.sectionIndex].sectionNumber) + "\t" +
                        milesText(s.stretch.startMile) + "\t" + milesText(s.stretch.endMile) +
                        "\t" + wideToUtf8(matchedStretchName(catalog, s, UiLanguage::English)) +
                        "\n";
    }
    for (int state = 0; state < STATE_COUNT; ++state)
        if (match.milesPerState[state] > 0)
            result.lines += path + "\tstate\t" + postal(state) + "\t" +
                            milesText(match.milesPerState[state]) + "\n";
    if (match.outsideMiles > 0)
        result.lines += path + "\tstate\t" + postal(OUTSIDE_THE_STATES) + "\t" +
                        milesText(match.outsideMiles) + "\n";
    result.lines += path + "\ttotal\t" + milesText(match.matchedMiles) + "\t" +
                    milesText(match.totalMiles) + "\n";
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--catalog" && i + 1 < argc)
            platform::useCatalogFile(argv[++i]);
        else if (arg == "--state-lines" && i + 1 < argc)
            platform::useStateLineFile(argv[++i]);
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::fprintf(
            stderr,
            "usage: drive_matcher [--catalog FILE.gtr] [--state-lines FILE.gsl] RECORDING...\n");
        return 2;
    }
    const std::span<const uint8_t> container = platform::catalogContainer();
    if (container.empty()) {
        std::fprintf(stderr, "drive_matcher: no road catalog to match against\n");
        return 2;
    }
    StateLines lines;
    if (!readStateLines(platform::stateLineResource(), lines).ok()) {
        std::fprintf(stderr, "drive_matcher: no state lines to cut drives at\n");
        return 2;
    }
    const RoadNetworks networks(container);
    std::vector<FileResult> results(files.size());
    std::atomic<size_t> next{0};
    const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(),
                                                             static_cast<unsigned>(files.size())));
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            std::map<int, RoadCatalog> catalogs;  // this thread's names of the states it met
            for (size_t i = next++; i < files.size(); i = next++)
                results[i] = matchFile(files[i], networks, lines, catalogs);
        });
    for (std::thread& thread : threads) thread.join();
    int status = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        std::fputs(results[i].lines.c_str(), stdout);
        if (!results[i].problem.empty()) {
            std::fprintf(stderr, "drive_matcher: %s: %s\n", files[i].c_str(),
                         results[i].problem.c_str());
            status = 1;
        }
    }
    return status;
}

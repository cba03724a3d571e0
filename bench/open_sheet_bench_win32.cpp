// Opening a saved sheet under Wine in the real main window, shown as the user sees it, as a
// drop or a second start opens it (queueSheetOpen, the reading on its thread, the rows added
// to the sheet list, the outcome told), timed from the request until the last row is in and
// painted, beside the program saving the same sheet (writeGpxDocument into a real file, then
// its commit: the flush to the disk and the rename, also reported apart) in the same round.
// During the whole open another thread
// sends the window WM_NULL again and again and times each answer: the slowest is reported;
// and the longest the window's thread spends on one message it is handed (a slice of rows, a
// paint), which the machine's load changes far less than an answer sent from another thread.
// Four sheets of the real catalog: the longest section repeated until it has five million
// points, every section of every state once, every section of Colorado once, and a few of
// its sections (what an open costs whatever the sheet). And a recording another program wrote,
// read, matched to the catalog and put on the sheet the same way: a ten-hour drive at a point a
// second (36,000 points) up and down Colorado's longest interstate section, the networks built
// in the warm-up round as the first drive of a session builds them; around its open, the
// process's private memory as Wine reports it (PagefileUsage, as the start-up and map
// benchmarks read it): before, the most while it runs (read by the WM_NULL thread between
// its messages) and after, the rows on the sheet.
// Usage: open_sheet_bench.exe <module whose RCDATA 2 is the container> [rounds]
#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/private_memory_win32.h"
#include "bench/bench_results.h"
#include "catalog/container_reader.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "gpx/saved_sheet_reader.h"
#include "platform/platform.h"
#include "platform/win32/resource_container.h"
#include "platform/win32/win_text.h"
#include "sheet/mileage_sheet.h"
#include "sheet/route_length.h"
#include "sheet/sheet_row_text.h"
#include "ui/control_messages_win32.h"
#include "ui/main_window_win32.h"
#include "ui/open_job_win32.h"
#include "ui/sheet_controls_win32.h"
#include "ui/sheet_list_win32.h"
#include "ui/window_state_win32.h"

namespace {

constexpr size_t WANTED_POINTS = 5'000'000;

struct BenchSheet {
    const char* key;
    MileageSheet rows;
    uint64_t points = 0;
    WideString path;
};

MileageSheet copiesOfTheLongest(std::span<const uint8_t> container) {
    SheetEntry longest;
    for (int s = 0; s < STATE_COUNT; ++s) {
        RoadCatalog sections;
        if (!readStateBlock(container, StateTable[s].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
            continue;
        for (const RoadSection& section : sections)
            if (section.pointCount > longest.section.pointCount)
                longest = {section, s, routeLengthMiles(decodePoints(section))};
    }
    return MileageSheet(WANTED_POINTS / std::max(1u, longest.section.pointCount) + 1, longest);
}

MileageSheet everySection(std::span<const uint8_t> container) {
    MileageSheet rows;
    for (int s = 0; s < STATE_COUNT; ++s) {
        RoadCatalog sections;
        if (!readStateBlock(container, StateTable[s].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
            continue;
        for (const RoadSection& section : sections)
            rows.push_back({section, s, routeLengthMiles(decodePoints(section))});
    }
    return rows;
}

constexpr int COLORADO = 5;
constexpr size_t SMALL_SHEET_ROWS = 5;

// Every section of the state at `stateIndex`, or its first `limit` sections.
MileageSheet sectionsOfState(std::span<const uint8_t> container, int stateIndex,
                             size_t limit = SIZE_MAX) {
    MileageSheet rows;
    RoadCatalog sections;
    readStateBlock(container, StateTable[stateIndex].fipsCode,
                   pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections);
    for (const RoadSection& section : sections) {
        if (rows.size() == limit)
            break;
        rows.push_back({section, stateIndex, routeLengthMiles(decodePoints(section))});
    }
    return rows;
}

WideString tempPath(const char16_t* name) {
    wchar_t folder[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, folder);
    return WideString(reinterpret_cast<const char16_t*>(folder)) + name;
}

// The program's save of `rows` into `path`, an existing file there replaced: the whole save
// in `seconds`, and of it the commit (the flush to the disk and the rename) in `flushSeconds`.
bool writeSheet(const MileageSheet& rows, const WideString& path, double& seconds,
                double& flushSeconds) {
    DeleteFileW(winText(path));
    const WideString partial = path + u".partial";
    DeleteFileW(winText(partial));
    const double start = nowSeconds();
    bool saved = false;
    {
        PartialFile output;
        platform::CreateOutcome outcome{};
        output.handle = platform::createNewFile(partial, outcome);
        saved = outcome == platform::CreateOutcome::Created && writeGpxDocument(rows, output);
        flushSeconds = secondsOf([&] { saved = saved && output.commit(path); });
    }
    seconds = nowSeconds() - start;
    return saved;
}

constexpr size_t DRIVE_POINTS = 36'000;
constexpr double DRIVE_METRES_PER_SECOND = 25.0;
constexpr double METRES_PER_DEGREE = 111'195.0;

// A logger's GPX of a drive along Colorado's longest interstate section and back, again and
// again, at DRIVE_METRES_PER_SECOND with 5 m of noise, until it has DRIVE_POINTS points.
std::string tenHourDrive(std::span<const uint8_t> container) {
    RoadCatalog sections;
    readStateBlock(container, StateTable[COLORADO].fipsCode,
                   pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections);
    std::vector<GeoPoint> line;
    double longest = 0.0;
    for (const RoadSection& section : sections) {
        if (section.name.rfind(u"I- ", 0) != 0)
            continue;
        std::vector<GeoPoint> points = decodePoints(section);
        const double miles = routeLengthMiles(points);
        if (miles > longest) {
            longest = miles;
            line = std::move(points);
        }
    }
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
        "creator=\"Pocket Logger 4.2\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
        "<trk><name>Ten hours</name><trkseg>\r\n";
    if (line.size() < 2)
        return text + "</trkseg></trk></gpx>\r\n";
    std::mt19937 random(28);
    std::normal_distribution<double> noise(0.0, 5.0);
    size_t written = 0, at = 0;
    int step = 1;
    double into = 0.0;  // metres past line[at] towards line[at + step]
    char row[160];
    while (written < DRIVE_POINTS) {
        const GeoPoint a = line[at], b = line[at + step];
        const double cosine = std::cos(a.latitude * 3.14159265358979 / 180.0);
        const double dx = (b.longitude - a.longitude) * cosine * METRES_PER_DEGREE;
        const double dy = (b.latitude - a.latitude) * METRES_PER_DEGREE;
        const double length = std::hypot(dx, dy);
        if (into >= length) {
            into -= length;
            at += step;
            if (at + step >= line.size() || (step < 0 && at == 0))
                step = -step;  // the end of the section: turn and drive back
            continue;
        }
        const double f = length > 0 ? into / length : 0.0;
        const double longitude = a.longitude + (b.longitude - a.longitude) * f +
                                 noise(random) / (cosine * METRES_PER_DEGREE);
        const double latitude =
            a.latitude + (b.latitude - a.latitude) * f + noise(random) / METRES_PER_DEGREE;
        const size_t second = written;
        std::snprintf(row, sizeof row,
                      "<trkpt lat=\"%.6f\" lon=\"%.6f\"><time>2027-01-04T%02zu:%02zu:%02zuZ"
                      "</time></trkpt>\r\n",
                      latitude, longitude, (6 + second / 3600) % 24, second / 60 % 60, second % 60);
        text += row;
        ++written;
        into += DRIVE_METRES_PER_SECOND;
    }
    return text + "</trkseg></trk>\r\n</gpx>\r\n";
}

// The shown window with nothing left to paint or answer, so that a round starts from rest.
void settle(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void emptySheet(MainWindow& w) {
    w.sheet.clear();
    clearList(w.sheetPanel.list);
    refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
    settle(w.window);
}

// Sends WM_NULL to the window one message after another until stopped, and keeps the
// slowest answer; asked to, the most private memory read between two messages as well.
struct AnswerProbe {
    HWND window;
    bool readMemory;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    double slowest = 0.0;
    double mostPrivate = 0.0;
    size_t answers = 0;
    std::thread thread;

    explicit AnswerProbe(HWND w, bool memory = false) : window(w), readMemory(memory) {
        thread = std::thread([this] {
            while (!stop) {
                DWORD_PTR ignored = 0;
                const double start = nowSeconds();
                SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
                slowest = std::max(slowest, nowSeconds() - start);
                if (readMemory)
                    mostPrivate = std::max(mostPrivate, privateMegabytes());
                ++answers;
                Sleep(1);
            }
            done = true;
        });
    }
    // The last message sent is answered here, so that the thread can end.
    void finish() {
        stop = true;
        while (!done) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(0);
        }
        thread.join();
    }
};

// The open of `path` as the window does it, until its last row is in and painted;
// `mostPrivateMB`, where given, gets the most private memory the probe read meanwhile, and
// `lastOpenMessage` the open's last message, the one that tells its outcome.
void timedOpen(MainWindow& w, const WideString& path, double& seconds, double& slowestAnswer,
               double& longestMessage, double& openMessages, double* mostPrivateMB = nullptr,
               double* lastOpenMessage = nullptr) {
    AnswerProbe probe(w.window, mostPrivateMB != nullptr);
    const double start = nowSeconds();
    queueSheetOpen(w, path);
    MSG message;
    longestMessage = 0.0;
    openMessages = 0.0;
    while (w.opening || !w.openQueue.empty()) {
        if (GetMessageW(&message, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&message);
        const bool open = message.message == WM_APP_OPEN_DONE;
        const double took = secondsOf([&] { DispatchMessageW(&message); });
        longestMessage = std::max(longestMessage, took);
        if (open) {
            openMessages += took;
            if (lastOpenMessage)
                *lastOpenMessage = took;
        }
    }
    // What the open left to paint is part of it.
    const double painted = secondsOf(
        [&] { RedrawWindow(w.window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); });
    longestMessage = std::max(longestMessage, painted);
    seconds = nowSeconds() - start;
    probe.finish();
    slowestAnswer = probe.slowest;
    if (mostPrivateMB)
        *mostPrivateMB = probe.mostPrivate;
}

// The open of a saved sheet; false when the sheet came out otherwise than written.
bool openInWindow(MainWindow& w, const BenchSheet& sheet, double& seconds, double& slowestAnswer,
                  double& longestMessage, double& openMessages, double& lastOpenMessage) {
    timedOpen(w, sheet.path, seconds, slowestAnswer, longestMessage, openMessages, nullptr,
              &lastOpenMessage);
    if (w.sheet.size() != sheet.rows.size())
        return false;
    for (size_t i = 0; i < sheet.rows.size(); ++i)
        if (w.sheet[i].miles != sheet.rows[i].miles ||
            w.sheet[i].section.packedPoints != sheet.rows[i].section.packedPoints)
            return false;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_sheet_bench.exe <module with the container> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(3, _wtoi(argv[2])) : 7;
    HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "open_sheet_bench: cannot load the catalog module\n");
        return 1;
    }
    platform::setResourceModule(module);
    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheetRows;
    prepareProcess(look, GetModuleHandleW(nullptr));
    HWND window = createMainWindow(look, catalog, sheetRows);
    if (!window) {
        std::fprintf(stderr, "open_sheet_bench: no main window\n");
        return 1;
    }
    // Shown, as the user opens a sheet: the list, the total and the status line paint.
    ShowWindow(window, SW_SHOWNORMAL);
    settle(window);
    MainWindow& w = *mainWindowOf(window);
    const std::span<const uint8_t> container = platform::catalogContainer();
    std::vector<BenchSheet> sheets;
    sheets.push_back(
        {"copies", copiesOfTheLongest(container), 0, tempPath(u"wayledger-bench-open-copies.gpx")});
    sheets.push_back(
        {"distinct", everySection(container), 0, tempPath(u"wayledger-bench-open-distinct.gpx")});
    sheets.push_back({"colorado", sectionsOfState(container, COLORADO), 0,
                      tempPath(u"wayledger-bench-open-colorado.gpx")});
    sheets.push_back({"small", sectionsOfState(container, COLORADO, SMALL_SHEET_ROWS), 0,
                      tempPath(u"wayledger-bench-open-small.gpx")});
    std::vector<Samples> open, write, flush, read, answer, longest, outcome;
    for (BenchSheet& sheet : sheets) {
        for (const SheetEntry& row : sheet.rows) sheet.points += row.section.pointCount;
        const std::string note = std::to_string(sheet.rows.size()) + " rows, " +
                                 std::to_string(sheet.points) + " points";
        const std::string key = std::string("wine.open.") + sheet.key;
        open.push_back({key + "_ms", note});
        write.push_back({key + ".write_ms", note});
        flush.push_back({key + ".flush_ms", note});
        outcome.push_back({key + ".outcome_message_ms", note});
        read.push_back({key + ".read_ms", note});
        answer.push_back({key + ".slowest_answer_ms", note});
        longest.push_back({key + ".longest_message_ms", note});
        std::printf("sheet %s: %s\n", sheet.key, note.c_str());
    }

    // Where the adding's time goes, for the record: every row's text alone, and every row put
    // into the sheet list in one go with its redraw off.
    for (const BenchSheet& sheet : sheets) {
        std::vector<WideString> texts;
        const double t = secondsOf([&] {
            for (const SheetEntry& row : sheet.rows) texts.push_back(sheetRowText(row));
        });
        emptySheet(w);
        const double a = secondsOf([&] {
            setRedraw(w.sheetPanel.list, false);
            for (const WideString& text : texts) addListRow(w.sheetPanel.list, text);
            setRedraw(w.sheetPanel.list, true);
            InvalidateRect(w.sheetPanel.list, nullptr, TRUE);
        });
        emptySheet(w);
        const double b = secondsOf([&] {
            setRedraw(w.results.resultList, false);
            clearList(w.results.resultList);
            for (const WideString& text : texts) addListRow(w.results.resultList, text);
            setRedraw(w.results.resultList, true);
            InvalidateRect(w.results.resultList, nullptr, TRUE);
        });
        std::fprintf(stderr,
                     "open_sheet_bench: %s: row texts %.1f ms, rows into the sheet list %.1f ms, "
                     "into the results list %.1f ms\n",
                     sheet.key, t * 1e3, a * 1e3, b * 1e3);
    }

    // Round 0 warms up and is not kept.
    for (int round = 0; round <= rounds; ++round) {
        for (size_t i = 0; i < sheets.size(); ++i) {
            const BenchSheet& sheet = sheets[i];
            emptySheet(w);
            double wr = 0, fl = 0;
            const bool written = writeSheet(sheet.rows, sheet.path, wr, fl);
            double o = 0, slowest = 0, one = 0, adding = 0, last = 0;
            const bool opened = written && openInWindow(w, sheet, o, slowest, one, adding, last);
            SavedSheetResult result;
            const double r = secondsOf([&] { result = readSavedSheetFile(sheet.path, container); });
            if (!opened || result.problem != SavedSheetProblem::None) {
                std::fprintf(stderr, "open_sheet_bench: the %s sheet %s\n", sheet.key,
                             written ? "did not open as written" : "could not be written");
                return 1;
            }
            std::fprintf(stderr,
                         "open_sheet_bench: round %d, %s: save %.1f ms (its flush %.1f ms), open "
                         "%.1f ms (slowest answer %.1f ms, longest message %.1f ms, the outcome's "
                         "%.1f ms, the window's thread adding rows %.1f ms), read alone %.1f ms\n",
                         round, sheet.key, wr * 1e3, fl * 1e3, o * 1e3, slowest * 1e3, one * 1e3,
                         last * 1e3, adding * 1e3, r * 1e3);
            if (round > 0) {
                open[i].add(o);
                write[i].add(wr);
                flush[i].add(fl);
                read[i].add(r);
                answer[i].add(slowest);
                longest[i].add(one);
                outcome[i].add(last);
            }
        }
    }
    // The recording: read, matched and on the sheet, each round from an empty sheet.
    const WideString drivePath = tempPath(u"wayledger-bench-open-ten-hours.gpx");
    {
        const std::string drive = tenHourDrive(container);
        FILE* file = _wfopen(winText(drivePath), L"wb");
        if (!file || std::fwrite(drive.data(), 1, drive.size(), file) != drive.size()) {
            std::fprintf(stderr, "open_sheet_bench: the drive could not be written\n");
            return 1;
        }
        std::fclose(file);
    }
    const std::string driveNote = std::to_string(DRIVE_POINTS) + " points at 1 s, 10 hours";
    Samples driveOpen("wine.open.recording_10h_ms", driveNote);
    Samples driveAnswer("wine.open.recording_10h.slowest_answer_ms", driveNote);
    Samples driveLongest("wine.open.recording_10h.longest_message_ms", driveNote);
    // The warm-up round is the session's first drive: it builds Colorado's network as well.
    Samples driveFirst("wine.open.recording_10h.first_ms", driveNote);
    // Private memory of the warm rounds, each beside the reading before its own open.
    std::vector<double> privateBefore, privateAdded, privateLeft;
    double firstAdded = 0, firstLeft = 0;  // the warm-up, which keeps the networks it builds
    for (int round = 0; round <= rounds; ++round) {
        emptySheet(w);
        double o = 0, slowest = 0, one = 0, adding = 0, most = 0;
        const double before = privateMegabytes();
        timedOpen(w, drivePath, o, slowest, one, adding, &most);
        const double after = privateMegabytes();
        size_t stretches = 0;
        for (const SheetEntry& row : w.sheet) stretches += row.stretch.has_value();
        if (stretches == 0) {
            std::fprintf(stderr, "open_sheet_bench: the drive was not matched: %ls\n",
                         reinterpret_cast<const wchar_t*>(w.openOutcomes.c_str()));
            return 1;
        }
        std::fprintf(stderr,
                     "open_sheet_bench: round %d, recording: open %.1f ms (slowest answer %.1f "
                     "ms, longest message %.1f ms), %zu rows, %zu stretches, private memory "
                     "%.1f MB before, %.1f MB at most, %.1f MB after: %ls\n",
                     round, o * 1e3, slowest * 1e3, one * 1e3, w.sheet.size(), stretches, before,
                     std::max(most, after), after,
                     reinterpret_cast<const wchar_t*>(w.openOutcomes.c_str()));
        if (round == 0) {
            driveFirst.add(o);
            firstAdded = std::max(most, after) - before;
            firstLeft = after - before;
        }
        if (round > 0) {
            driveOpen.add(o);
            driveAnswer.add(slowest);
            driveLongest.add(one);
            privateBefore.push_back(before);
            privateAdded.push_back(std::max(most, after) - before);
            privateLeft.push_back(after - before);
        }
    }
    driveOpen.print();
    driveAnswer.print();
    driveLongest.print();
    driveFirst.print();
    printResult("wine.open.recording_10h.private_before_mb", median(privateBefore), "MB",
                driveNote);
    printResult("wine.open.recording_10h.private_added_most_mb", median(privateAdded), "MB",
                driveNote);
    printResult("wine.open.recording_10h.private_added_after_mb", median(privateLeft), "MB",
                driveNote);
    printResult("wine.open.recording_10h.first.private_added_most_mb", firstAdded, "MB", driveNote);
    printResult("wine.open.recording_10h.first.private_added_after_mb", firstLeft, "MB", driveNote);
    DeleteFileW(winText(drivePath));

    for (size_t i = 0; i < sheets.size(); ++i) {
        open[i].print();
        write[i].print();
        flush[i].print();
        read[i].print();
        answer[i].print();
        longest[i].print();
        outcome[i].print();
        DeleteFileW(winText(sheets[i].path));
    }
    emptySheet(w);
    DestroyWindow(w.window);
    return 0;
}

// Opening saved sheets in the real main window with the real catalog: files dropped, handed
// over by a second start and chosen in the Open dialog; refused files of every kind, each
// leaving the sheet as it was.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>

#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "ui/results_win32.h"
#include "catalog/unnamed_road.h"
#include "ui/control_messages_win32.h"
#include "ui/open_job_testing_win32.h"
#include "ui/open_job_win32.h"
#include "ui/save_job_testing_win32.h"
#include "gpx/saved_sheet_text.h"
#include "platform/platform.h"
#include "platform/win32/scope_objects.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "ui/sheet_list_win32.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"
#include "tests/win32/held_save.h"
#include "tests/win32/main_window_fixture.h"
#include "tests/win32/popup_menu_probe.h"

namespace {

using test_window::state;

using test_window::freshMainWindow;
using test_window::language;
using test_window::pump;
using test_window::pumpUntil;

constexpr int ALABAMA = 0;
constexpr int COLORADO = 5;
constexpr int DISTRICT = 8;

// Sections of the real catalog the window reads, with their lengths.
MileageSheet realRows(int stateIndex, std::initializer_list<size_t> positions) {
    RoadCatalog sections;
    EXPECT_TRUE(
        loadStateCatalog(stateIndex, pick(UNNAMED_ROAD_TEXT, state().look.language), sections));
    MileageSheet rows;
    for (size_t position : positions)
        if (position < sections.size())
            rows.push_back({sections[position], stateIndex,
                            routeLengthMiles(decodePoints(sections[position]))});
    return rows;
}

// A GPX file in `folder` holding `bytes`.
WideString fileWith(const ScratchFolder& folder, const char* name, const std::string& bytes) {
    const fs::path path = folder.path / name;
    writeBytes(path, bytes);
    return path.u16string();
}

// A drop of `paths` on the window, as the shell hands it over.
void dropFiles(const std::vector<WideString>& paths) {
    size_t units = 1;
    for (const WideString& path : paths) units += path.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    for (const WideString& path : paths) {
        std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(char16_t));
        text += path.size() + 1;
    }
    GlobalUnlock(memory);
    SendMessageW(state().window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

bool openingDone() {
    return pumpUntil([] { return !state().opening && state().openQueue.empty(); });
}

std::vector<std::string> listRows() {
    std::vector<std::string> rows;
    for (const WideString& row : probe::listRows(state().sheetPanel.list))
        rows.push_back(utf8(row));
    return rows;
}

std::vector<std::string> rowTexts(const MileageSheet& rows) {
    std::vector<std::string> texts;
    for (const SheetEntry& row : rows) texts.push_back(utf8(sheetRowText(row)));
    return texts;
}

// The list, the rows (their sections and length bits) and the total are those of `expected`.
void expectSheetOf(const MileageSheet& expected) {
    EXPECT_EQ(listRows(), rowTexts(expected));
    ASSERT_EQ(state().sheet.size(), expected.size());
    double total = 0.0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(state().sheet[i].section.packedPoints, expected[i].section.packedPoints) << i;
        EXPECT_EQ(state().sheet[i].miles, expected[i].miles) << i;
        total += expected[i].miles;
    }
    EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), winText(milesText(total)));
}

std::string status() {
    return utf8(
        reinterpret_cast<const char16_t*>(test_window::windowText(state().status.edit).c_str()));
}

std::string openedLine(size_t count, const std::string& file, size_t already = 0) {
    const std::string n = std::to_string(count), k = std::to_string(already);
    if (language() == "es")
        return n + (count == 1 ? " tramo abierto de " : " tramos abiertos de ") + file +
               (already == 0
                    ? ""
                    : "; " + k + (already == 1 ? " ya estaba" : " ya estaban") + " en la hoja") +
               ".";
    if (language() == "fr")
        return n + (count == 1 ? " tronçon ouvert depuis " : " tronçons ouverts depuis ") + file +
               (already == 0 ? ""
                             : "\u00a0; " + k + (already == 1 ? " était" : " étaient") +
                                   " déjà dans la feuille") +
               ".";
    return n + (count == 1 ? " section opened from " : " sections opened from ") + file +
           (already == 0 ? ""
                         : "; " + k + (already == 1 ? " was" : " were") + " on the sheet already") +
           ".";
}

std::string notOpened(const std::string& file) {
    if (language() == "es")
        return "No se abrió: " + file;
    if (language() == "fr")
        return "Non ouvert\u00a0: " + file;
    return "Not opened: " + file;
}

// One row added by hand first, so that the opened rows must come after it.
void addOneRowByHand() {
    state().catalog.stateIndex = DISTRICT;
    reloadCatalog(state());
    state().results.candidate.index = 0;
    state().results.candidate.miles = routeLengthMiles(decodePoints(state().catalog.roads[0]));
    addCandidateToSheet(state());
    ASSERT_EQ(state().sheet.size(), 1u);
}

// Each test starts a fresh window and ends it, so that the texts it leaves behind meet no
// later test.
class SheetOpen : public ::testing::Test {
  protected:
    void TearDown() override { test_window::destroyMainWindow(); }
};

TEST_F(SheetOpen, DroppedFilesOpenInTheirOrderAfterTheRowsThere) {
    ASSERT_TRUE(freshMainWindow());
    addOneRowByHand();
    const MileageSheet before = state().sheet;
    ScratchFolder folder;
    const MileageSheet first = realRows(COLORADO, {0, 5, 0});
    MileageSheet second = realRows(ALABAMA, {3, 1});
    const std::string firstBytes = writtenGpx(first);
    const WideString a = fileWith(folder, "first.gpx", firstBytes);
    const WideString b = fileWith(folder, "second.gpx", writtenGpx(second));
    // The second drop comes while the first file is still being read: it waits its turn.
    dropFiles({a});
    dropFiles({b});
    ASSERT_TRUE(openingDone());

    MileageSheet expected = before;
    expected.insert(expected.end(), first.begin(), first.end());
    expected.insert(expected.end(), second.begin(), second.end());
    ASSERT_NO_FATAL_FAILURE(expectSheetOf(expected));
    EXPECT_EQ(status(), openedLine(3, "first.gpx") + "\r\n" + openedLine(2, "second.gpx"));
    EXPECT_TRUE(IsWindowEnabled(state().sheetPanel.saveButton));
    // Saved again, the opened rows give the same bytes.
    const MileageSheet reopened(state().sheet.begin() + 1, state().sheet.begin() + 4);
    EXPECT_EQ(writtenGpx(reopened), firstBytes);
}

TEST_F(SheetOpen, AFileOpenedAgainIsAddedAgainAndSaysHowManyRowsWereThere) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet rows = realRows(COLORADO, {0, 5, 7});
    const WideString path = fileWith(folder, "trip.gpx", writtenGpx(rows));
    // Once: none was there; twice: all three were; then a file of one that was and one that
    // was not.
    dropFiles({path});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status(), openedLine(3, "trip.gpx"));
    dropFiles({path});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status(), openedLine(3, "trip.gpx", 3));
    MileageSheet twice = rows;
    twice.insert(twice.end(), rows.begin(), rows.end());
    ASSERT_NO_FATAL_FAILURE(expectSheetOf(twice));
    const MileageSheet mixed = {rows[1], realRows(COLORADO, {9})[0]};
    dropFiles({fileWith(folder, "mixed.gpx", writtenGpx(mixed))});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status(), openedLine(2, "mixed.gpx", 1));
}

TEST_F(SheetOpen, ABadFileAmongSeveralDoesNotStopTheOthers) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet good = realRows(COLORADO, {2});
    const MileageSheet later = realRows(DISTRICT, {4});
    std::string damaged = writtenGpx(realRows(ALABAMA, {0, 1}));
    damaged.resize(damaged.size() / 2);
    dropFiles({fileWith(folder, "good.gpx", writtenGpx(good)), fileWith(folder, "cut.gpx", damaged),
               fileWith(folder, "later.gpx", writtenGpx(later))});
    ASSERT_TRUE(openingDone());
    MileageSheet expected = good;
    expected.push_back(later[0]);
    EXPECT_EQ(listRows(), rowTexts(expected));
    const std::string shown = status();
    EXPECT_EQ(shown.find(openedLine(1, "good.gpx") + "\r\n" + notOpened("cut.gpx")), 0u) << shown;
    EXPECT_NE(shown.find("\r\n" + openedLine(1, "later.gpx")), std::string::npos) << shown;
}

// Holds a file open without sharing, as another program may.
struct LockedFile {
    OwnedHandle handle;
    explicit LockedFile(const WideString& path)
        : handle(CreateFileW(winText(path), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             0, nullptr)) {}
};

TEST_F(SheetOpen, RefusedFilesLeaveTheSheetAsItWas) {
    ASSERT_TRUE(freshMainWindow());
    addOneRowByHand();
    const std::vector<std::string> rowsBefore = listRows();
    const std::wstring totalBefore = test_window::windowText(state().sheetPanel.totalLabel);
    ScratchFolder folder;
    const MileageSheet rows = realRows(COLORADO, {0, 1});
    const std::string good = writtenGpx(rows);
    std::string changedPoint = good;
    // The last decimal of the first latitude.
    const size_t point = changedPoint.find("\"", changedPoint.find("<trkpt lat=\"") + 12) - 1;
    changedPoint[point] = changedPoint[point] == '1' ? '2' : '1';
    std::string utf16 = "\xFF\xFE";
    for (char c : good) utf16 += std::string{c, '\0'};
    fs::create_directory(folder.path / "folder.gpx");
    const WideString locked = fileWith(folder, "locked.gpx", good);
    const LockedFile holder(locked);
    ASSERT_TRUE(holder.handle);

    struct Case {
        const char* what;
        WideString path;
        const char* reason;  // in English
    };
    const Case cases[] = {
        // No saved sheet, so read as a recording, and refused as one.
        {"empty", fileWith(folder, "empty.gpx", ""),
         ": neither a GPX file nor a CSV file whose header names latitude and longitude."},
        {"not XML", fileWith(folder, "notes.gpx", "Main St 12 mi\n"),
         ": neither a GPX file nor a CSV file whose header names latitude and longitude (line "
         "1)."},
        {"UTF-16", fileWith(folder, "wide.gpx", utf16), ": it is not UTF-8 text (line 1)."},
        {"NUL bytes", fileWith(folder, "zeros.gpx", std::string(4096, '\0')),
         ": it is not UTF-8 text (line 1)."},
        {"one point changed", fileWith(folder, "changed.gpx", changedPoint),
         ": its section is not in this road catalog (a different road data version)."},
        {"cut off", fileWith(folder, "cut.gpx", good.substr(0, good.size() - 30)),
         ": the file is damaged or cut off."},
        {"a folder", (folder.path / "folder.gpx").u16string(), ": the file cannot be read ("},
        {"locked by another program", locked, ": the file cannot be read ("},
        {"missing", (folder.path / "missing.gpx").u16string(), ": the file cannot be read ("},
    };
    for (const Case& c : cases) {
        dropFiles({c.path});
        ASSERT_TRUE(openingDone()) << c.what;
        const std::string shown = status();
        EXPECT_EQ(shown.find(notOpened(utf8(WideString(fileNameOf(c.path))))), 0u)
            << c.what << ": " << shown;
        if (language() == "en") {
            EXPECT_NE(shown.find(c.reason), std::string::npos) << c.what << ": " << shown;
        }
        EXPECT_EQ(listRows(), rowsBefore) << c.what;
        EXPECT_EQ(state().sheet.size(), 1u) << c.what;
        EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), totalBefore) << c.what;
    }
}

// Every section of the District, over and over: more rows than the open makes the list's
// texts of at once (the window adds rows while the job's thread makes the rest), ending in
// part of a batch, in a small file.
MileageSheet manyDistrictRows(size_t atLeast) {
    RoadCatalog sections;
    EXPECT_TRUE(
        loadStateCatalog(DISTRICT, pick(UNNAMED_ROAD_TEXT, state().look.language), sections));
    MileageSheet once;
    for (const RoadSection& section : sections)
        once.push_back({section, DISTRICT, routeLengthMiles(decodePoints(section))});
    MileageSheet rows;
    while (!once.empty() && rows.size() < atLeast)
        rows.insert(rows.end(), once.begin(), once.end());
    return rows;
}

TEST_F(SheetOpen, ALargeSheetOpensWholeOrNotAtAll) {
    ASSERT_TRUE(freshMainWindow());
    addOneRowByHand();
    const MileageSheet before = state().sheet;
    const std::vector<std::string> rowsBefore = listRows();
    const std::wstring totalBefore = test_window::windowText(state().sheetPanel.totalLabel);
    const MileageSheet rows = manyDistrictRows(2600);
    const std::string good = writtenGpx(rows);
    // The last decimal of the last point's latitude: refused at the last track.
    std::string changed = good;
    const size_t point = changed.find("\"", changed.rfind("<trkpt lat=\"") + 12) - 1;
    changed[point] = changed[point] == '1' ? '2' : '1';
    ScratchFolder folder;
    HWND list = state().sheetPanel.list;

    dropFiles({fileWith(folder, "changed.gpx", changed)});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status().find(notOpened("changed.gpx")), 0u) << status();
    EXPECT_EQ(listRows(), rowsBefore);
    EXPECT_EQ(state().sheet.size(), 1u);
    EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), totalBefore);

    dropFiles({fileWith(folder, "large.gpx", good)});
    ASSERT_TRUE(openingDone());
    MileageSheet expected = before;
    expected.insert(expected.end(), rows.begin(), rows.end());
    ASSERT_NO_FATAL_FAILURE(expectSheetOf(expected));
    // The row added by hand is the District's first section, which the file holds in every
    // round of the District's sections.
    const size_t rounds =
        static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [&](const SheetEntry& row) {
            return row.section.packedPoints == before[0].section.packedPoints;
        }));
    EXPECT_GT(rounds, 1u);
    EXPECT_EQ(status(), openedLine(rows.size(), "large.gpx", rounds));
    // The last row selected and in view, and the list drawing again: its scroll bar spans
    // every row.
    EXPECT_EQ(selectedListRow(list), static_cast<int32_t>(expected.size() - 1));
    EXPECT_TRUE(IsWindowEnabled(state().sheetPanel.removeButton));
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &scroll));
    EXPECT_EQ(scroll.nMax, static_cast<int>(expected.size() - 1));
    EXPECT_GT(scroll.nPos, 0);
    EXPECT_GE(scroll.nPos + static_cast<int>(scroll.nPage), static_cast<int>(expected.size()));
}

// A pipe whose other end never writes: a read of it would wait for good.
struct SilentPipe {
    WideString path;
    OwnedHandle server;
    explicit SilentPipe(const char16_t* name)
        : path(WideString(u"\\\\.\\pipe\\") + name),
          server(CreateNamedPipeW(winText(path), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096,
                                  4096, 0, nullptr)) {}
};

// A device or a pipe is refused before any read, so that one whose read never returns cannot
// hold the files dropped after it.
TEST_F(SheetOpen, AnythingButAFileOnADiskIsRefusedUnread) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet rows = realRows(COLORADO, {3});
    const SilentPipe pipe(u"wayledger-silent-sheet");
    ASSERT_TRUE(pipe.server);
    struct Case {
        const char* what;
        WideString path;
    };
    const Case cases[] = {
        {"the NUL device", u"\\\\.\\NUL"},
        {"a pipe that stays silent", pipe.path},
    };
    for (const Case& c : cases) {
        dropFiles({c.path});
        ASSERT_TRUE(openingDone()) << c.what << ": " << status();
        SavedSheetResult refused;
        refused.problem = SavedSheetProblem::NotAFile;
        EXPECT_EQ(status(), utf8(openedText(state().look.language, fileNameOf(c.path), refused)))
            << c.what;
        if (language() == "en") {
            EXPECT_NE(status().find(": not a file."), std::string::npos) << c.what;
        }
        EXPECT_TRUE(state().sheet.empty()) << c.what;
    }
    dropFiles({fileWith(folder, "after.gpx", writtenGpx(rows))});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(listRows(), rowTexts(rows));
}

// The first reads held until the test lets each go, as of files on a drive that stopped
// answering; the reads after them go through.
struct HeldRead {
    struct Held {
        OwnedHandle release;
        OwnedHandle thread;
    };
    static std::vector<Held>& held() {
        static std::vector<Held> reads;
        return reads;
    }
    static std::atomic<size_t>& started() {
        static std::atomic<size_t> count{0};
        return count;
    }
    static SavedSheetResult read(const WideString& path, std::span<const uint8_t> container,
                                 size_t lineLimit) {
        const size_t mine = started().load();
        if (mine < held().size()) {
            HANDLE self = nullptr;
            DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self,
                            SYNCHRONIZE, FALSE, 0);
            held()[mine].thread = OwnedHandle(self);
        }
        // Told only once its thread is known, so that the test may wait for it to end.
        started().store(mine + 1);
        if (mine < held().size())
            WaitForSingleObject(held()[mine].release.get(), INFINITE);
        return readSavedSheetFile(path, container, lineLimit);
    }
    explicit HeldRead(size_t reads = 1) {
        held().clear();
        held().resize(reads);
        for (Held& h : held()) h.release = OwnedHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        started().store(0);
        readSheetForOpen = read;
    }
    // Lets read `index` go and waits until its thread has handed its result to the window.
    bool finish(size_t index) {
        SetEvent(held()[index].release.get());
        return started().load() > index &&
               WaitForSingleObject(held()[index].thread.get(), 10000) == WAIT_OBJECT_0;
    }
    ~HeldRead() {
        readSheetForOpen = readSavedSheetFile;
        for (Held& h : held()) {
            SetEvent(h.release.get());
            if (h.thread)
                WaitForSingleObject(h.thread.get(), 10000);
        }
        held().clear();
    }
};

void pressEscapeInTheSearchBox() {
    SetFocus(state().results.searchEdit);
    PostMessageW(state().results.searchEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(state().results.searchEdit, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001));
}

TEST_F(SheetOpen, AnOpenThatDoesNotEndIsToldAndEscapeStopsIt) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet stuckRows = realRows(ALABAMA, {2});
    const MileageSheet rows = realRows(COLORADO, {4});
    const WideString stuck = fileWith(folder, "stuck.gpx", writtenGpx(stuckRows));
    const WideString next = fileWith(folder, "next.gpx", writtenGpx(rows));
    {
        HeldRead held;
        dropFiles({stuck, next});
        // After a moment the status line tells how to stop it.
        const std::string hint = utf8(openingStopHintText(state().look.language, u"stuck.gpx"));
        ASSERT_TRUE(pumpUntil([&] { return status() == hint; })) << status();
        EXPECT_TRUE(state().opening);
        // Escape, with the focus in the search box.
        pressEscapeInTheSearchBox();
        ASSERT_TRUE(openingDone()) << status();
        EXPECT_EQ(status(), utf8(openingStoppedText(state().look.language, u"stuck.gpx")) + "\r\n" +
                                openedLine(1, "next.gpx"));
        EXPECT_EQ(listRows(), rowTexts(rows));
        // The stopped read ends after all: its rows are not added.
    }
    pump();
    EXPECT_EQ(listRows(), rowTexts(rows));
    EXPECT_EQ(state().sheet.size(), 1u);
}

// The stopped read ends while the next file is read: what it read is dropped, and the next
// file's rows and outcome come as if it had never ended.
TEST_F(SheetOpen, AStoppedReadThatEndsDuringTheNextOneIsDropped) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet stuckRows = realRows(ALABAMA, {2, 3});
    const MileageSheet rows = realRows(COLORADO, {4});
    const WideString stuck = fileWith(folder, "stuck.gpx", writtenGpx(stuckRows));
    const WideString next = fileWith(folder, "next.gpx", writtenGpx(rows));
    HeldRead held(2);
    dropFiles({stuck, next});
    const std::string hint = utf8(openingStopHintText(state().look.language, u"stuck.gpx"));
    ASSERT_TRUE(pumpUntil([&] { return status() == hint; })) << status();
    pressEscapeInTheSearchBox();
    ASSERT_TRUE(pumpUntil([] { return HeldRead::started().load() == 2; })) << status();
    const std::string stopped = utf8(openingStoppedText(state().look.language, u"stuck.gpx"));
    const std::string openingNext =
        stopped + "\r\n" + utf8(openingText(state().look.language, u"next.gpx"));
    EXPECT_EQ(status().rfind(openingNext, 0), 0u) << status();

    ASSERT_TRUE(held.finish(0));
    pump();
    EXPECT_TRUE(state().opening);
    EXPECT_TRUE(state().sheet.empty());
    EXPECT_TRUE(listRows().empty());
    EXPECT_EQ(status().rfind(openingNext, 0), 0u) << status();

    ASSERT_TRUE(held.finish(1));
    ASSERT_TRUE(openingDone()) << status();
    EXPECT_EQ(status(), stopped + "\r\n" + openedLine(1, "next.gpx"));
    ASSERT_NO_FATAL_FAILURE(expectSheetOf(rows));
}

// A read that fails part way through the file tells the system's reason, not damage.
TEST_F(SheetOpen, AReadFailingPartWayToldWithTheSystemsReason) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet rows = realRows(COLORADO, {0, 1, 2});
    const std::string bytes = writtenGpx(rows);
    const WideString path = fileWith(folder, "failing.gpx", bytes);
    // The first read gives a part of the file; the next fails as a disk with a bad sector does.
    static DWORD handedOut;
    static BOOL (*systemRead)(HANDLE, void*, DWORD, DWORD*);
    handedOut = 0;
    systemRead = readFileForOpen;
    readFileForOpen = [](HANDLE file, void* buffer, DWORD capacity, DWORD* count) -> BOOL {
        if (handedOut > 0) {
            SetLastError(ERROR_CRC);
            return FALSE;
        }
        const BOOL read = systemRead(file, buffer, std::min<DWORD>(capacity, 300), count);
        handedOut += *count;
        return read;
    };
    struct Restore {
        ~Restore() { readFileForOpen = systemRead; }
    } restore;
    ASSERT_GT(bytes.size(), 300u);
    const SavedSheetResult direct = readSavedSheetFile(path, platform::catalogContainer());
    EXPECT_EQ(direct.problem, SavedSheetProblem::Unreadable);
    const WideString reason = platform::systemErrorText(ERROR_CRC);
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(utf8(direct.systemReason), utf8(reason));
    EXPECT_TRUE(direct.rows.empty());

    handedOut = 0;
    dropFiles({path});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status().find(notOpened("failing.gpx")), 0u) << status();
    EXPECT_NE(status().find(utf8(reason)), std::string::npos) << status();
    EXPECT_TRUE(state().sheet.empty());
}

TEST_F(SheetOpen, APathHandedOverByASecondStartOpensLikeADrop) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MileageSheet rows = realRows(ALABAMA, {7});
    const WideString path = fileWith(folder, "handed.gpx", writtenGpx(rows));
    struct Case {
        const char* what;
        uintptr_t kind;
        std::u16string data;
        DWORD bytes;
        LRESULT answer;
    };
    const std::u16string withNul = path + u'\0' + u"junk";
    const Case cases[] = {
        {"another kind of data", 1, path, static_cast<DWORD>(path.size() * 2), FALSE},
        {"an odd byte count", COPYDATA_OPEN_SHEET, path, static_cast<DWORD>(path.size() * 2 - 1),
         FALSE},
        {"no bytes", COPYDATA_OPEN_SHEET, path, 0, FALSE},
        {"longer than a path may be", COPYDATA_OPEN_SHEET,
         std::u16string(HANDED_PATH_MAX + 1, u'a'), static_cast<DWORD>((HANDED_PATH_MAX + 1) * 2),
         FALSE},
        {"the path, with a NUL and more after it", COPYDATA_OPEN_SHEET, withNul,
         static_cast<DWORD>(withNul.size() * 2), TRUE},
    };
    for (const Case& c : cases) {
        COPYDATASTRUCT data{c.kind, c.bytes, const_cast<char16_t*>(c.data.data())};
        EXPECT_EQ(SendMessageW(state().window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)),
                  c.answer)
            << c.what;
        ASSERT_TRUE(openingDone());
    }
    EXPECT_EQ(listRows(), rowTexts(rows));
    // The sending side, as a second start uses it.
    EXPECT_TRUE(handOverPath(state().window, path));
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(state().sheet.size(), 2u);
}

// The Open dialog, looked at and answered from a timer while it runs.
struct DialogAnswer {
    WideString fileToChoose;
    std::wstring folder;
    std::wstring filter;
    bool seen = false;
};

DialogAnswer*& activeAnswer() {
    static DialogAnswer* answer = nullptr;
    return answer;
}

void CALLBACK answerDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    DialogAnswer* answer = activeAnswer();
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (!answer || !dialog || !IsWindowVisible(dialog))
        return;
    KillTimer(nullptr, timer);
    answer->seen = true;
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    answer->folder = folder;
    wchar_t filter[128] = {};
    GetDlgItemTextW(dialog, cmb1, filter, 128);
    answer->filter = filter;
    SendMessageW(dialog, CDM_SETCONTROLTEXT, cmb13,
                 reinterpret_cast<LPARAM>(winText(answer->fileToChoose)));
    SendMessageW(dialog, CDM_SETCONTROLTEXT, edt1,
                 reinterpret_cast<LPARAM>(winText(answer->fileToChoose)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST_F(SheetOpen, TheOpenDialogStartsInDocumentsAndOpensTheChosenFile) {
    ASSERT_TRUE(freshMainWindow());
    wchar_t* known = nullptr;
    ASSERT_EQ(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &known), S_OK);
    const std::wstring documents = known;
    CoTaskMemFree(known);
    const MileageSheet rows = realRows(DISTRICT, {1, 2});
    const fs::path file = fs::path(documents) / "dialog-sheet.gpx";
    writeBytes(file, writtenGpx(rows));

    DialogAnswer answer;
    answer.fileToChoose = file.filename().u16string();
    activeAnswer() = &answer;
    SetTimer(nullptr, 0, 50, answerDialog);
    test_menu::MenuProbe probe;
    probe.choose = 2;  // Open saved sheet…
    test_menu::arm(probe);
    SendMessageW(state().sheetPanel.list, WM_CONTEXTMENU,
                 reinterpret_cast<WPARAM>(state().sheetPanel.list), MAKELPARAM(420, 360));
    test_menu::activeProbe() = nullptr;
    activeAnswer() = nullptr;
    ASSERT_TRUE(openingDone());
    std::error_code ignored;
    fs::remove(file, ignored);
    EXPECT_TRUE(answer.seen);
    EXPECT_EQ(answer.folder, documents);
    const std::wstring filter = language() == "es"   ? L"Archivos GPX y CSV (*.gpx;*.csv)"
                                : language() == "fr" ? L"Fichiers GPX et CSV (*.gpx;*.csv)"
                                                     : L"GPX and CSV files (*.gpx;*.csv)";
    EXPECT_EQ(answer.filter, filter);
    EXPECT_EQ(listRows(), rowTexts(rows));
}

TEST_F(SheetOpen, OpeningWorksWhileASaveRuns) {
    ASSERT_TRUE(freshMainWindow());
    addOneRowByHand();
    // Its thread not started yet: the save is running as far as the window knows.
    SaveJob* const heldJob = pressWithSaveHeld([] { startSaveJob(state()); });
    ASSERT_TRUE(state().saving);
    ScratchFolder folder;
    const MileageSheet rows = realRows(COLORADO, {9});
    dropFiles({fileWith(folder, "during.gpx", writtenGpx(rows))});
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(state().sheet.size(), 2u);
    EXPECT_FALSE(IsWindowEnabled(state().sheetPanel.saveButton));
    // The save writes the sheet as it was when it started.
    ASSERT_NE(heldJob, nullptr);
    EXPECT_EQ(heldJob->rows.size(), 1u);
    delete heldJob;
    onSaveDone(state(), 0);
    EXPECT_TRUE(IsWindowEnabled(state().sheetPanel.saveButton));
}

}  // namespace

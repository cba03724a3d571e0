// Opening saved sheets. The files are read on a background thread, one at a time: the thread
// gets the path and the catalog container, which never changes, and hands its result back in a
// posted message whose record has exactly one owner at a time. Files come from the Open dialog
// (Documents first, GPX files only), a drop, the command line or a second start.
#include "ui/state_map_link_win32.h"
#include "ui/open_job_win32.h"

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <span>
#include <thread>

#include "catalog/unnamed_road.h"
#include "gpx/saved_sheet_reader.h"
#include "gpx/saved_sheet_text.h"
#include "text/text_catalogue.h"
#include "platform/platform.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/rows_on_sheet.h"
#include "sheet/sheet_row_text.h"
#include "ui/control_messages_win32.h"
#include "ui/status_line_win32.h"
#include "ui/handover_text.h"
#include "ui/open_job_testing_win32.h"
#include "ui/recording_open_win32.h"
#include "ui/sheet_controls_win32.h"
#include "ui/main_window_win32.h"

// The list texts of a read's rows, made on the job's thread once the read has ended, while the
// window adds the rows whose texts are made: every ROW_TEXT_BLOCK rows one buffer of
// NUL-ended texts, so that the window's thread only adds rows.
struct RowTexts {
    // Sized before the window sees the job; a block is written by the job's thread only
    // before `made` passes it, and read and freed by the window only after.
    std::vector<WideString> blocks;
    std::atomic<size_t> made{0};      // rows whose texts are in `blocks`
    std::atomic<bool> failed{false};  // out of memory: no text after `made` comes
    size_t blockRead = 0;             // the window's place: the block and the unit in it
    size_t unitRead = 0;
};

constexpr size_t ROW_TEXT_BLOCK = 1024;

// Held by the job's thread while it reads and makes the texts, and by the window from the
// read's end until its last row is in; the last of the two frees it.
struct OpenJob {
    WideString path;
    std::span<const uint8_t> container;
    UiLanguage language = UiLanguage::English;
    std::shared_ptr<OpenReadProgress> progress;
    std::shared_ptr<const RoadNetworks> networks;  // null: no catalog to match a recording to
    // The longest line a saved sheet of the container can hold: the window's once an open has
    // found it, else 0 and found by this job, which hands it back with its result.
    size_t lineLimit = 0;
    // Read as a recorded drive: then `status` is what the status line says of it, and its
    // rows are in `result`, whose problem is None only when they are taken.
    bool recording = false;
    WideString status;
    std::shared_ptr<const MapDrive> drive;  // its line for the map, once its rows are taken
    HWND notifyWindow = nullptr;
    uint64_t serial = 0;
    SavedSheetResult result;
    // The sheet's rows when the read started, to tell how many of the file's it held already.
    std::vector<SheetRowKey> sheetKeys;
    size_t alreadyOnSheet = 0;
    RowTexts texts;
    size_t rowsAdded = 0;    // of result.rows, by the slices so far
    int32_t lastRow = -1;    // the list row of the last of them
    bool rowsDone = false;   // every row in, or the list refused one
    bool listShown = false;  // the list drawing again with the rows in
};

// What a posted WM_APP_OPEN_DONE carries: one holder of the job, owned by the message.
using HandedJob = std::shared_ptr<OpenJob>;

SavedSheetResult (*readSheetForOpen)(const WideString& path, std::span<const uint8_t> container,
                                     size_t lineLimit) = readSavedSheetFile;

namespace {

BOOL systemRead(HANDLE file, void* buffer, DWORD capacity, DWORD* count) {
    return ReadFile(file, buffer, capacity, count, nullptr);
}

}  // namespace

BOOL (*readFileForOpen)(HANDLE file, void* buffer, DWORD capacity, DWORD* count) = systemRead;

namespace {

bool handToWindow(const std::shared_ptr<OpenJob>& job) {
    auto handed = std::make_unique<HandedJob>(job);
    if (!PostMessageW(job->notifyWindow, WM_APP_OPEN_DONE, 0,
                      reinterpret_cast<LPARAM>(handed.get())))
        return false;
    handed.release();  // the message owns it now
    return true;
}

// Makes the texts of the rows of blocks [`block`, `end`), each block told as made once it is
// whole; false when memory ran out.
bool makeRowTexts(OpenJob& job, size_t block, size_t end) {
    const MileageSheet& rows = job.result.rows;
    try {
        for (; block < end; ++block) {
            WideString& texts = job.texts.blocks[block];
            const size_t first = block * ROW_TEXT_BLOCK;
            const size_t last = std::min(rows.size(), first + ROW_TEXT_BLOCK);
            texts.reserve((last - first) * 64);
            for (size_t row = first; row < last; ++row) {
                appendSheetRowText(texts, rows[row]);
                texts += u'\0';
            }
            job.texts.made.store(last, std::memory_order_release);
        }
    } catch (...) {
        job.texts.failed.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

// A file that is no saved sheet is read again from its start as a recording, unless it
// carries Wayledger's own marks: a saved sheet changed or damaged keeps the sheet's reason.
void readAsRecording(OpenJob& job) {
    job.progress->recording.store(true, std::memory_order_relaxed);
    RecordingOpen open =
        readRecordingFile(job.path, job.language, job.networks.get(), job.progress->percent,
                          job.progress->matching, job.progress->stop);
    if (open.savedSheet)
        return;
    job.recording = true;
    job.status = std::move(open.status);
    job.result = SavedSheetResult{};
    if (open.refused)
        job.result.problem = SavedSheetProblem::NotWayledger;  // nothing of it is added
    else {
        job.result.rows = std::move(open.rows);
        job.drive = std::move(open.drive);
    }
}

void runOpenJob(std::shared_ptr<OpenJob> job) {
    try {
        // A walk of every record of the catalog: once a session, not once an open.
        if (job->lineLimit == 0)
            job->lineLimit = longestSavedLine(job->container, UNNAMED_ROAD_TEXT);
        job->result = readSheetForOpen(job->path, job->container, job->lineLimit);
        if (job->result.problem == SavedSheetProblem::NotWayledger)
            readAsRecording(*job);
        if (job->result.problem == SavedSheetProblem::None) {
            job->alreadyOnSheet = rowsAlreadyOnSheet(std::move(job->sheetKeys), job->result.rows);
            job->texts.blocks.resize((job->result.rows.size() + ROW_TEXT_BLOCK - 1) /
                                     ROW_TEXT_BLOCK);
        }
    } catch (...) {
        // Out of memory on the way: nothing is added, the file is reported unreadable.
        job->result = SavedSheetResult{};
        job->result.problem = SavedSheetProblem::Unreadable;
        job->texts.blocks.clear();
    }
    // The window starts adding once the first block's texts are made, and adds the rest as
    // they come. Without memory for the first, nothing is added.
    if (!job->texts.blocks.empty() && !makeRowTexts(*job, 0, 1)) {
        job->result = SavedSheetResult{};
        job->result.problem = SavedSheetProblem::Unreadable;
        job->texts.blocks.clear();
    }
    const size_t blocks = job->texts.blocks.size();
    if (handToWindow(job) && blocks > 1)
        makeRowTexts(*job, 1, blocks);
}

// The outcomes of the files opened since the queue was last empty, one line each, so that
// a refused file among several dropped is still told when the next one opens; then, on a
// line of its own, `text`.
void showAfterOutcomes(MainWindow& w, const WideString& text) {
    const WideString& done = w.openOutcomes;
    showStatus(w.status, done.empty() ? text : done + u"\r\n" + text);
}

void recordOutcome(MainWindow& w, const WideString& text) {
    showAfterOutcomes(w, text);
    WideString& done = w.openOutcomes;
    done = done.empty() ? text : done + u"\r\n" + text;
}

void startNextOpen(MainWindow& w) {
    if (w.opening || w.openQueue.empty())
        return;
    auto job = std::make_shared<OpenJob>();
    job->path = std::move(w.openQueue.front());
    w.openQueue.erase(w.openQueue.begin());
    job->container = platform::catalogContainer();
    job->notifyWindow = w.window;
    job->serial = ++w.openSerial;
    job->sheetKeys = sheetRowKeys(w.sheet);
    job->language = w.look.language;
    job->progress = std::make_shared<OpenReadProgress>();
    w.openProgress = job->progress;
    if (!w.roadNetworks && !job->container.empty())
        w.roadNetworks = std::make_shared<const RoadNetworks>(job->container);
    job->networks = w.roadNetworks;
    job->lineLimit = w.savedLineLimit;
    w.openingPath = job->path;
    showAfterOutcomes(w, openingText(w.look.language, fileNameOf(job->path)));
    SetTimer(w.window, OPEN_STOP_HINT_TIMER_ID, OPEN_STOP_HINT_DELAY_MS, nullptr);
    w.opening = true;
    try {
        std::thread(runOpenJob, job).detach();
    } catch (...) {
        w.opening = false;
        job->result.problem = SavedSheetProblem::Unreadable;
        recordOutcome(w, openedText(w.look.language, fileNameOf(job->path), job->result));
        startNextOpen(w);
    }
}

// The longest the window spends adding rows before it answers the messages that came
// meanwhile: well within one frame, with room for a loaded machine's delays.
constexpr double ROW_SLICE_SECONDS = 0.003;

double secondsNow() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The next row's text, made by the job's thread; a block the window has passed is freed.
const char16_t* nextRowText(RowTexts& texts) {
    if (texts.unitRead == texts.blocks[texts.blockRead].size()) {
        WideString().swap(texts.blocks[texts.blockRead]);
        ++texts.blockRead;
        texts.unitRead = 0;
    }
    const char16_t* text = texts.blocks[texts.blockRead].data() + texts.unitRead;
    texts.unitRead += std::char_traits<char16_t>::length(text) + 1;
    return text;
}

// The file's rows go to the end of the sheet, list row first, as rows added by hand: from
// where the last slice stopped, those whose texts are made, for at most one slice of time.
// The list's redraw is off from the first slice until showAddedRows. True when every row is
// in (or the list refused one, or no more texts come, which ends the adding).
bool appendRowsSlice(MainWindow& w, OpenJob& job) {
    MileageSheet& rows = job.result.rows;
    HWND list = w.sheetPanel.list;
    const double start = secondsNow();
    if (job.rowsAdded == 0) {
        w.sheet.reserve(w.sheet.size() + rows.size());
        reserveListRows(list, rows.size(), 48);
        setRedraw(list, false);
    }
    // Read before `made`: once it is seen set, `made` counts every text there will be.
    const bool failed = job.texts.failed.load(std::memory_order_acquire);
    const size_t made = job.texts.made.load(std::memory_order_acquire);
    bool refused = false;
    while (job.rowsAdded < made) {
        const int32_t index = addListRow(list, nextRowText(job.texts));
        if (index < 0) {
            refused = true;
            break;
        }
        // Moved, not copied: no name is allocated here, nor freed with the job when it ends.
        w.sheet.push_back(std::move(rows[job.rowsAdded]));
        ++job.rowsAdded;
        job.lastRow = index;
        if (job.rowsAdded % 8 == 0 && secondsNow() - start > ROW_SLICE_SECONDS)
            break;
    }
    return refused || job.rowsAdded == rows.size() || (failed && job.rowsAdded == made);
}

// The list drawing again with every added row, the last selected, in a message of its own:
// shown, the list's scroll bar costs several milliseconds under Wine each time it appears or
// is drawn. The row is selected while the redraw is still off, so that the bar is drawn once,
// where the selection put it, and not once more for scrolling there.
void showAddedRows(MainWindow& w, const OpenJob& job) {
    HWND list = w.sheetPanel.list;
    if (job.lastRow >= 0)
        selectListRow(list, job.lastRow);
    setRedraw(list, true);
    InvalidateRect(list, nullptr, TRUE);
}

// Posts the job's message again, to go on after the messages that came meanwhile; false when
// there is no message to come back with, and the caller goes on now.
bool comeBackLater(MainWindow& w, std::unique_ptr<HandedJob>& handed) {
    if (!PostMessageW(w.window, WM_APP_OPEN_DONE, 0, reinterpret_cast<LPARAM>(handed.get())))
        return false;
    handed.release();
    return true;
}

}  // namespace

void queueSheetOpen(MainWindow& w, const WideString& path) {
    if (path.empty())
        return;
    if (!w.opening && w.openQueue.empty())
        w.openOutcomes.clear();
    w.openQueue.push_back(path);
    startNextOpen(w);
}

LRESULT onOpenDone(MainWindow& w, LPARAM lParam) {
    std::unique_ptr<HandedJob> handed(reinterpret_cast<HandedJob*>(lParam));
    if (!handed || !*handed)
        return 0;
    OpenJob& job = **handed;
    // Known now for every later open, even from a read the user stopped: the catalog is the same.
    if (job.lineLimit != 0)
        w.savedLineLimit = job.lineLimit;
    if (!w.opening || job.serial != w.openSerial)
        return 0;  // a read the user stopped
    // Read: from here on nothing is left to stop, only rows to add.
    w.openingPath.clear();
    // The rows in slices, the list shown, then the outcome: each step after the messages that
    // came meanwhile, so that none holds the window for long; without a message to come back
    // with, all of it now.
    if (job.result.problem == SavedSheetProblem::None && !job.rowsDone) {
        job.rowsDone = appendRowsSlice(w, job);
        if (comeBackLater(w, handed))
            return 0;
        while (!job.rowsDone) {
            job.rowsDone = appendRowsSlice(w, job);
            if (!job.rowsDone)
                std::this_thread::yield();  // the job's thread is still making texts
        }
    }
    if (job.result.problem == SavedSheetProblem::None && !job.listShown) {
        job.listShown = true;
        showAddedRows(w, job);
        if (comeBackLater(w, handed))
            return 0;
    }
    if (job.result.problem == SavedSheetProblem::None) {
        refreshSheetControls(w.sheetPanel, w.sheet, w.saving);
        if (job.drive)
            w.drives.push_back(job.drive);
        // The map recolours once, after the last row is in.
        followStateMapSheet(w);
    }
    w.opening = false;
    w.openProgress.reset();
    recordOutcome(w, job.recording ? job.status
                                   : openedText(w.look.language, fileNameOf(job.path), job.result,
                                                job.alreadyOnSheet));
    startNextOpen(w);
    return 0;
}

void stopHangingOpen(MainWindow& w) {
    if (!w.opening || w.openingPath.empty())
        return;
    w.opening = false;
    ++w.openSerial;
    // A recording's read ends at its next chunk; a saved sheet's is left to end on its own.
    if (w.openProgress)
        w.openProgress->stop.store(true, std::memory_order_relaxed);
    w.openProgress.reset();
    recordOutcome(w, openingStoppedText(w.look.language, fileNameOf(w.openingPath)));
    startNextOpen(w);
}

void onOpenStopHintTimer(MainWindow& w) {
    if (!w.opening || w.openingPath.empty()) {
        KillTimer(w.window, OPEN_STOP_HINT_TIMER_ID);
        return;
    }
    // A recording's read tells how far it is, anew every OPEN_PROGRESS_PERIOD_MS.
    const OpenReadProgress* progress = w.openProgress.get();
    if (progress && progress->recording.load(std::memory_order_relaxed)) {
        SetTimer(w.window, OPEN_STOP_HINT_TIMER_ID, OPEN_PROGRESS_PERIOD_MS, nullptr);
        const uint32_t percent = progress->percent.load(std::memory_order_relaxed);
        const TextId told = progress->matching.load(std::memory_order_relaxed)
                                ? TextId::MatchProgress
                                : TextId::OpenProgress;
        showAfterOutcomes(w, openingText(w.look.language, fileNameOf(w.openingPath)) +
                                 filledText(pick(told, w.look.language), decimalText(percent)) +
                                 pick(TextId::OpenStopHint, w.look.language));
        return;
    }
    KillTimer(w.window, OPEN_STOP_HINT_TIMER_ID);
    showAfterOutcomes(w, openingStopHintText(w.look.language, fileNameOf(w.openingPath)));
}

namespace {}  // namespace

void openSavedSheetDialog(MainWindow& w) {
    WideString documents;
    platform::documentsFolder(documents);
    WideString path(HANDED_PATH_MAX + 1, u'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = w.window;
    dialog.lpstrFilter = winText(pick(TextId::GpxFilter, w.look.language));
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = winText(path.data());
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = documents.empty() ? nullptr : winText(documents);
    dialog.lpstrDefExt = L"gpx";
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog))
        return;  // cancelled
    path.resize(path.find(u'\0'));
    queueSheetOpen(w, path);
}

namespace {

WideString fullPath(const wchar_t* path) {
    const DWORD length = GetFullPathNameW(path, 0, nullptr, nullptr);
    if (length == 0)
        return WideString(reinterpret_cast<const char16_t*>(path));
    WideString full(length, u'\0');
    const DWORD written = GetFullPathNameW(path, length, winText(full.data()), nullptr);
    full.resize(written < length ? written : 0);
    return full;
}

}  // namespace

void onFilesDropped(MainWindow& w, HDROP drop) {
    const DropScope scope(drop);
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        WideString path(length + 1, u'\0');
        DragQueryFileW(drop, i, winText(path.data()), length + 1);
        path.resize(length);
        queueSheetOpen(w, path);
    }
}

LRESULT onCopyData(MainWindow& w, LPARAM lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != COPYDATA_OPEN_SHEET || !data->lpData ||
        data->cbData % sizeof(char16_t) != 0 || data->cbData == 0 ||
        data->cbData > HANDED_PATH_MAX * sizeof(char16_t))
        return FALSE;
    // The sender's text, up to its first NUL if it has one.
    const WideView text(static_cast<const char16_t*>(data->lpData),
                        data->cbData / sizeof(char16_t));
    queueSheetOpen(w, WideString(text.substr(0, text.find(u'\0'))));
    return TRUE;
}

bool handOverPath(HWND running, const WideString& path) {
    if (path.empty() || path.size() > HANDED_PATH_MAX)
        return false;
    COPYDATASTRUCT data{};
    data.dwData = COPYDATA_OPEN_SHEET;
    data.cbData = static_cast<DWORD>(path.size() * sizeof(char16_t));
    data.lpData = const_cast<char16_t*>(path.data());
    DWORD_PTR answer = 0;
    // A window that hangs is not waited for long.
    return SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 10000, &answer) != 0 &&
           answer == TRUE;
}

OwnedHandle windowReadyEvent() {
    return OwnedHandle(CreateEventW(nullptr, TRUE, FALSE, WINDOW_READY_EVENT));
}

bool handOverToRunningCopy(UiLanguage language, HANDLE windowReady,
                           const std::vector<WideString>& paths) {
    if (windowReady)
        WaitForSingleObject(windowReady, WINDOW_READY_WAIT_MS);
    HWND running = FindWindowW(MAIN_WINDOW_CLASS, nullptr);
    std::vector<WideString> notTaken;
    for (const WideString& path : paths)
        if (!running || !handOverPath(running, path))
            notTaken.push_back(path);
    if (running) {
        // Posted, not sent: a copy busy with a long open must not hold this one up.
        ShowWindowAsync(running, SW_RESTORE);
        SetForegroundWindow(running);
    }
    if (notTaken.empty())
        return true;
    MessageBoxW(nullptr, winText(handOverFailedText(language, notTaken)), MAIN_WINDOW_TITLE,
                MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return false;
}

std::vector<WideString> commandLinePaths() {
    int count = 0;
    const LocalMemory<wchar_t**> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<WideString> paths;
    for (int i = 1; arguments.pointer && i < count; ++i)
        paths.push_back(fullPath(arguments.pointer[i]));
    return paths;
}

namespace {

// The system's words for `error`, in the thread's interface language, and its number, which the
// status line tells in the window's language when the system has no words for it.
void noteSystemError(SavedSheetResult& result, DWORD error) {
    result.systemReason = platform::systemErrorText(error);
    result.systemError = error;
}

// A serial port, a console, a pipe: a read of one may wait for good for bytes that never come,
// and none of them holds a saved sheet.
bool isDiskFile(HANDLE file) {
    return GetFileType(file) == FILE_TYPE_DISK;
}

}  // namespace

SavedSheetResult readSavedSheetFile(const WideString& path, std::span<const uint8_t> container,
                                    size_t lineLimit) {
    SavedSheetResult result;
    // Others may go on reading it, not writing: the bytes cannot change under the read.
    const OwnedHandle file(CreateFileW(winText(path), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        result.problem = SavedSheetProblem::Unreadable;
        noteSystemError(result, GetLastError());
        return result;
    }
    if (!isDiskFile(file.get())) {
        result.problem = SavedSheetProblem::NotAFile;
        return result;
    }
    DWORD readError = ERROR_SUCCESS;
    const ByteReader read = [&](uint8_t* buffer, size_t capacity) -> int64_t {
        DWORD count = 0;
        if (!readFileForOpen(file.get(), buffer, static_cast<DWORD>(capacity), &count)) {
            readError = GetLastError();
            return -1;
        }
        return count;
    };
    result =
        readSavedSheet(read, container, UNNAMED_ROAD_TEXT,
                       lineLimit != 0 ? lineLimit : longestSavedLine(container, UNNAMED_ROAD_TEXT));
    if (result.problem == SavedSheetProblem::Unreadable)
        noteSystemError(result, readError);
    return result;
}

#pragma once
// Opening saved sheets: the files come from the Open dialog, a drop on the window, the command
// line or a second start (in a WM_COPYDATA message); each is read on a background thread, one
// at a time, in the order given, and its rows are added at the end of the sheet when every
// track matched.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gpx/saved_sheet_reader.h"
#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "platform/win32/scope_objects.h"
#include "ui/window_state_win32.h"

// Queues the file for the window; starts reading it at once unless another open is running.
void queueSheetOpen(MainWindow& w, const WideString& path);

// WM_APP_OPEN_DONE, the background read has ended: adds its rows or shows why not, then
// starts the next file. The result of a read the user stopped is dropped.
LRESULT onOpenDone(MainWindow& w, LPARAM lParam);

// Escape: a read that does not end (a file on a drive that stopped answering) is given up, told
// as stopped, and the next file starts; its thread is left to end on its own.
void stopHangingOpen(MainWindow& w);

// OPEN_STOP_HINT_TIMER_ID: an open still running is told with how to stop it.
void onOpenStopHintTimer(MainWindow& w);

// The Open dialog in Documents, filtered to GPX files; queues the chosen file.
void openSavedSheetDialog(MainWindow& w);

// WM_COPYDATA from a second start: the data is the UTF-16 path of a file to open.
constexpr uintptr_t COPYDATA_OPEN_SHEET = 0x574C4F31;  // "WLO1"
// Longest path taken from a second start, in UTF-16 units.
constexpr size_t HANDED_PATH_MAX = 32767;

// Every file dropped on the window, in the order given.
void onFilesDropped(MainWindow& w, HDROP drop);
// A path handed over by a second start; TRUE when it was taken.
LRESULT onCopyData(MainWindow& w, LPARAM lParam);
// Hands `path` to the running copy's window, as a second start does.
bool handOverPath(HWND running, const WideString& path);

// The event the first copy sets once its window takes files; both copies make or open it, so
// that it exists whichever comes first.
constexpr wchar_t WINDOW_READY_EVENT[] = L"Local\\Wayledger.Desktop.1.WindowReady";
OwnedHandle windowReadyEvent();
// How long a second start waits for the first copy's window: the mutex comes before it.
constexpr DWORD WINDOW_READY_WAIT_MS = 8000;

// A second start: waits for the running copy's window, hands it `paths` and brings it back.
// Files it did not take are told in a message box; false then.
bool handOverToRunningCopy(UiLanguage language, HANDLE windowReady,
                           const std::vector<WideString>& paths);
// The files named on the command line, as full paths.
std::vector<WideString> commandLinePaths();

// Reads the file at `path` as a saved sheet of `container`; a file that cannot be opened or
// read comes back Unreadable with the system's reason, and anything but a file on a disk
// (a device, a pipe) NotAFile, before any read. `lineLimit` is longestSavedLine of the
// container, or 0 to find it here.
SavedSheetResult readSavedSheetFile(const WideString& path, std::span<const uint8_t> container,
                                    size_t lineLimit = 0);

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
#include "platform/wide_text.h"
#include "ui/window_state_win32.h"

// Queues the file for the window; starts reading it at once unless another open is running.
void queueSheetOpen(MainWindow& w, const WideString& path);

// WM_APP_OPEN_DONE, the background read has ended: adds its rows or shows why not, then
// starts the next file.
LRESULT onOpenDone(MainWindow& w, LPARAM lParam);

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
// The files named on the command line, as full paths.
std::vector<WideString> commandLinePaths();

// Reads the file at `path` as a saved sheet of `container`; a file that cannot be opened or
// read comes back Unreadable with the system's reason.
SavedSheetResult readSavedSheetFile(const WideString& path, std::span<const uint8_t> container);

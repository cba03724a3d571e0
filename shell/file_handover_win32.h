#pragma once
// Files handed to the window to open: dropped on it, named on the command line, or passed on
// by a second start in a WM_COPYDATA message.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/localized_text.h"
#include "platform/wide_text.h"
#include "platform/win32/scope_objects.h"

// WM_COPYDATA from a second start: the data is the UTF-16 path of a file to open.
constexpr uintptr_t COPYDATA_OPEN_SHEET = 0x574C4F31;  // "WLO1"
// Longest path taken from a second start, in UTF-16 units.
constexpr size_t HANDED_PATH_MAX = 32767;

// Every file dropped on the window, in the order given.
void onFilesDropped(HDROP drop);
// A path handed over by a second start; TRUE when it was taken.
LRESULT onCopyData(LPARAM lParam);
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

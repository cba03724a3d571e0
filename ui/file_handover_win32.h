#pragma once
// Files handed to the window to open: dropped on it, named on the command line, or passed on
// by a second start in a WM_COPYDATA message.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/wide_text.h"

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
// The files named on the command line, as full paths.
std::vector<WideString> commandLinePaths();

#pragma once
// How the open job reads its file and matches a recording. Tests put in a read that waits
// until they let it go, to show what the user sees of a read that does not end, a system read
// that fails part way through a file, and a match held part way; the program never changes
// them.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>

#include "gpx/saved_sheet_reader.h"
#include "matching/drive_match.h"
#include "platform/wide_text.h"

// Runs on the open job's thread; readSavedSheetFile unless a test changed it.
extern SavedSheetResult (*readSheetForOpen)(const WideString& path,
                                            std::span<const uint8_t> container, size_t lineLimit);

// The system read of readSavedSheetFile's file, as ReadFile is called; ReadFile unless a test
// changed it.
extern BOOL (*readFileForOpen)(HANDLE file, void* buffer, DWORD capacity, DWORD* count);

// The match of a recording the open job has read; matchDrive unless a test changed it.
extern DriveMatch (*matchDriveForOpen)(const RoadNetworks& networks, const StateLines* lines,
                                       std::span<const RecordedPoint> points,
                                       const std::function<bool(size_t)>& keepGoing);

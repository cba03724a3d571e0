#pragma once
// The names of a save's files in Documents, made from the local time and an attempt number.
#include <cstdint>

#include "platform/platform.h"

// The last of the 1,000 names one save may try: the bare stem, then -1 to -999.
constexpr uint32_t GPX_LAST_ATTEMPT = 999;

// The separator and "Wayledger-YYYYMMDD-HHMMSS", shared by every attempt of one save.
WideString gpxFileStem(const platform::LocalTime& time);

// Folder, stem, "-n" for attempt n above 0, and ".gpx".
WideString gpxFinalName(const WideString& folder, const WideString& stem, uint32_t attempt);

// The name the file bears until it is complete: the final name and ".partial".
WideString gpxTemporaryName(const WideString& finalName);

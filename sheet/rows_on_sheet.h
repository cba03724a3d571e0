#pragma once
// How many of a file's rows the sheet holds already: a row is the same as one on the sheet
// when it is the same section of the same state (the same packed points of the container)
// and the same part of it. Opening adds them all the same, a sheet may hold a section twice;
// the count is only told.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sheet/mileage_sheet.h"

struct SheetRowKey {
    const uint8_t* packedPoints = nullptr;
    uint32_t pointCount = 0;
    int32_t stateIndex = 0;
    bool stretch = false;
    uint32_t first = 0;  // the stretch's points, 0 for a whole section
    uint32_t last = 0;
    // A recorded part: its own points, never the same as another row's.
    const RecordedCourse* recorded = nullptr;
};

// The keys of the rows on the sheet now, taken where the sheet lives and compared elsewhere.
std::vector<SheetRowKey> sheetRowKeys(std::span<const SheetEntry> sheet);

// How many of `opened` match a key of `onSheet` (each opened row counted once).
size_t rowsAlreadyOnSheet(std::vector<SheetRowKey> onSheet, std::span<const SheetEntry> opened);

#include "sheet/rows_on_sheet.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

SheetRowKey keyOf(const SheetEntry& row) {
    SheetRowKey key;
    key.packedPoints = row.section.packedPoints;
    key.pointCount = row.section.pointCount;
    key.stateIndex = row.stateIndex;
    key.recorded = row.recorded.get();
    if (row.stretch) {
        key.stretch = true;
        key.first = row.stretch->first;
        key.last = row.stretch->last;
    }
    return key;
}

bool before(const SheetRowKey& a, const SheetRowKey& b) {
    if (a.packedPoints != b.packedPoints)
        return std::less<const uint8_t*>{}(a.packedPoints, b.packedPoints);
    if (a.recorded != b.recorded)
        return std::less<const RecordedCourse*>{}(a.recorded, b.recorded);
    return std::make_tuple(a.pointCount, a.stateIndex, a.stretch, a.first, a.last) <
           std::make_tuple(b.pointCount, b.stateIndex, b.stretch, b.first, b.last);
}

}  // namespace

std::vector<SheetRowKey> sheetRowKeys(std::span<const SheetEntry> sheet) {
    std::vector<SheetRowKey> keys;
    keys.reserve(sheet.size());
    for (const SheetEntry& row : sheet) keys.push_back(keyOf(row));
    return keys;
}

size_t rowsAlreadyOnSheet(std::vector<SheetRowKey> onSheet, std::span<const SheetEntry> opened) {
    if (onSheet.empty())
        return 0;
    std::sort(onSheet.begin(), onSheet.end(), before);
    size_t count = 0;
    for (const SheetEntry& row : opened)
        if (std::binary_search(onSheet.begin(), onSheet.end(), keyOf(row), before))
            ++count;
    return count;
}

// Feeds arbitrary bytes to the saved-sheet reader, the one reader of a file the user picks,
// against a small catalog: it must refuse what it does not take by its own rules, never
// throw, never read outside its buffer, and give rows only when it takes the whole file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/saved_sheet_catalog.h"
#include "gpx/saved_sheet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SheetFixture catalog = savedSheetFuzzCatalog();
    static const size_t lineLimit = longestSavedLine(catalog.container, TextId::UnnamedRoad);
    // Handed out in pieces whose size follows the input's, so that lines and references
    // straddle the reader's refills at varying places.
    const size_t piece = 1 + size % 509;
    size_t given = 0;
    const ByteReader read = [&](uint8_t* buffer, size_t capacity) -> int64_t {
        const size_t take = std::min({capacity, piece, size - given});
        std::memcpy(buffer, data + given, take);
        given += take;
        return static_cast<int64_t>(take);
    };
    // No try: an exception is a finding.
    const SavedSheetResult result =
        readSavedSheet(read, catalog.container, TextId::UnnamedRoad, lineLimit);
    if (result.problem != SavedSheetProblem::None && !result.rows.empty())
        __builtin_trap();
    for (const SheetEntry& row : result.rows)
        if (row.stretch && (row.stretch->first >= row.stretch->last ||
                            row.stretch->last >= row.section.pointCount))
            __builtin_trap();
    return 0;
}

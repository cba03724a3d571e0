#pragma once
// Reads back a sheet that Wayledger saved: the file is streamed in bounded chunks and each
// track must be, byte for byte, what the writer makes of one section of the catalog. There is
// no general XML parsing: anything else is refused with the first track that failed. A
// recorded part's track carries its own points, which are taken as they are written, and
// its name's miles must be theirs. Two
// changes that editors and version-control systems make leave the rows the same and are
// taken: CR LF line ends throughout and a leading UTF-8 byte-order mark.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

enum class SavedSheetProblem {
    None,
    NotWayledger,      // the file is not one Wayledger writes
    NotInCatalog,      // a well-formed track whose section this catalog does not have as written
    Damaged,           // a Wayledger file broken or cut off after its start
    Changed,           // a Wayledger file that another program rewrote in part or added to
    Unreadable,        // the system could not read it
    StretchMismatch,   // a stretch's track whose miles and points are no run of its section
    NotAFile,          // a device, a pipe: anything but a file on a disk, refused before reading
    RecordedMismatch,  // a recorded part's track whose miles are not those of its points
    PartOfSection,     // a track named as a catalog section that holds only some of its points
};

struct SavedSheetResult {
    SavedSheetProblem problem = SavedSheetProblem::None;
    // The failing track, counted from 1; 0 when the fault lies before any track.
    uint32_t track = 0;
    // That track's name as the file gives it, markup undone; empty when not read yet.
    WideString trackName;
    // The system's reason when it could not be read, and its error number, told instead when
    // the system has no words for it.
    WideString systemReason;
    uint32_t systemError = 0;
    // The sections in file order, with their lengths; empty unless every track matched.
    MileageSheet rows;
};

// Fills up to `capacity` bytes; the count read, 0 at the end, negative on a read failure.
using ByteReader = std::function<int64_t(uint8_t* buffer, size_t capacity)>;

// The bytes asked of the reader at once: the only buffer of the file's bytes.
constexpr size_t SAVED_SHEET_CHUNK = 65536;

// The longest line the writer can produce from `container`: a track start of its longest
// escaped name (or unnamed text) and largest section number, or a track point line.
size_t longestSavedLine(std::span<const uint8_t> container, TextId unnamed);

// Reads the whole stream. `lineLimit` is `longestSavedLine` of the same container and texts;
// a longer line ends the read as damaged, but for a recorded part's track start, whose title
// has a bound of its own (RECORDED_TITLE_MAX). A section stored without a name matches any of the
// three `unnamed` texts and keeps the one the file used.
SavedSheetResult readSavedSheet(const ByteReader& read, std::span<const uint8_t> container,
                                TextId unnamed, size_t lineLimit);

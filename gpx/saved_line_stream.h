#pragma once
// A saved sheet's bytes taken line by line through one buffer of SAVED_SHEET_CHUNK bytes: the
// file's line end learnt from its first line, each line's length bounded, and the writer's
// point lines passed over where they lie.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gpx/point_lines_in_place.h"
#include "gpx/saved_sheet_reader.h"

namespace saved_sheet {

// The chunked view of the file: one buffer of SAVED_SHEET_CHUNK bytes, refilled as lines are
// taken from it.
struct ByteStream {
    const ByteReader& read;
    std::vector<uint8_t> buffer;
    size_t position = 0;
    size_t end = 0;
    bool failed = false;
    // The file's line end is CR LF: its first line had one. Each line's CR is then dropped,
    // so that what is left compares with what the writer makes.
    bool crlf = false;
    // The last line ended otherwise than the file's first: another program touched it.
    bool foreignEnd = false;
};

enum class LineStatus { Line, End, CutOff, TooLong, Failed };

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The next line with its LF into `line`; a line of more than `limit` bytes (its CR in a CR LF
// file not counted) is not read on.
LineStatus nextLine(ByteStream& stream, size_t limit, std::string& line);

// The point lines at the stream's position that are exactly the writer's lines of `points`,
// passed over; how many. Only in a file of LF ends, where each such line is one the line
// checks take as it stands (in a CR LF file a line without its CR is another program's).
size_t passWrittenPointLines(ByteStream& stream, std::span<const MicrodegreePoint> points);

// What a line that could not be read makes of the track it belongs to.
SavedSheetProblem lineProblem(LineStatus status);

// The next line of a track; None when it is one, else why the track ends there.
SavedSheetProblem nextTrackLine(ByteStream& stream, size_t lineLimit, std::string& line);

}  // namespace saved_sheet

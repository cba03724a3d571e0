#include "gpx/saved_line_stream.h"

#include <algorithm>
#include <cstring>

namespace saved_sheet {

namespace {

// Notes how the line just read ends and drops its CR in a CR LF file. A CR LF in a file of LF
// ends is left in place: it may be part of a name that holds one.
void takeLineEnd(ByteStream& stream, std::string& line) {
    const bool withCr = line.size() >= 2 && line[line.size() - 2] == '\r';
    stream.foreignEnd = withCr != stream.crlf;
    if (stream.crlf && withCr)
        line.erase(line.size() - 2, 1);
}

bool refill(ByteStream& stream) {
    const int64_t count = stream.read(stream.buffer.data(), stream.buffer.size());
    if (count < 0)
        stream.failed = true;
    stream.position = 0;
    stream.end = count > 0 ? std::min(static_cast<size_t>(count), stream.buffer.size()) : 0;
    return stream.end > 0;
}

}  // namespace

LineStatus nextLine(ByteStream& stream, size_t limit, std::string& line) {
    line.clear();
    const size_t rawLimit = limit + (stream.crlf ? 1 : 0);
    for (;;) {
        if (stream.position == stream.end && !refill(stream)) {
            if (stream.failed)
                return LineStatus::Failed;
            return line.empty() ? LineStatus::End : LineStatus::CutOff;
        }
        const uint8_t* from = stream.buffer.data() + stream.position;
        const size_t available = stream.end - stream.position;
        const auto* lineFeed = static_cast<const uint8_t*>(std::memchr(from, '\n', available));
        const size_t take = lineFeed ? static_cast<size_t>(lineFeed - from) + 1 : available;
        if (line.size() + take > rawLimit)
            return LineStatus::TooLong;
        line.append(reinterpret_cast<const char*>(from), take);
        stream.position += take;
        if (lineFeed) {
            takeLineEnd(stream, line);
            return LineStatus::Line;
        }
    }
}

size_t passWrittenPointLines(ByteStream& stream, std::span<const MicrodegreePoint> points) {
    if (stream.crlf)
        return 0;
    size_t consumed = 0;
    const size_t matched = matchPointLinesInPlace(
        std::span(stream.buffer).subspan(stream.position, stream.end - stream.position), points,
        consumed);
    stream.position += consumed;
    if (matched > 0)
        stream.foreignEnd = false;  // as the last of those lines would have left it
    return matched;
}

SavedSheetProblem lineProblem(LineStatus status) {
    return status == LineStatus::Failed ? SavedSheetProblem::Unreadable
                                        : SavedSheetProblem::Damaged;
}

SavedSheetProblem nextTrackLine(ByteStream& stream, size_t lineLimit, std::string& line) {
    const LineStatus status = nextLine(stream, lineLimit, line);
    if (status != LineStatus::Line)
        return lineProblem(status);
    return stream.foreignEnd ? SavedSheetProblem::Changed : SavedSheetProblem::None;
}

}  // namespace saved_sheet

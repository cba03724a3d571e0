/*
 * Runs a recording's read from first byte to verdict. Each chunk is checked as UTF-8, its good
 * part joins the pending bytes, and take hands those to the GPX or CSV parser, which returns how
 * much it used; the unused tail waits for the next chunk. finish takes that tail and decides
 * whether the result is a whole drive. All of it shares one State, whose refused flag stops
 * further reading.
 */
#include "drive/recording_reader.h"

#include <algorithm>

#include "drive/recording_reader_state.h"

namespace {

using Problem = RecordingProblem;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

void RecordingReader::State::take(bool atEnd) {
    if (!started) {
        // While pending is empty or holds just the start of the mark, the format cannot be chosen
        // yet, since a chunk may end inside the mark.
        if (!atEnd && pending.size() < BYTE_ORDER_MARK.size() &&
            BYTE_ORDER_MARK.starts_with(pending))
            return;
        if (pending.starts_with(BYTE_ORDER_MARK))
            pending.erase(0, BYTE_ORDER_MARK.size());
        const size_t first = pending.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) {
            if (atEnd)
                refuse(Problem::NotARecording, 0);
            return;
        }
        started = true;
        // The first byte that is not blank settles the format for the whole file. The blanks
        // before it stay pending, so the parser's offsets and the line count still include them.
        read.format = pending[first] == '<' ? RecordingFormat::Gpx : RecordingFormat::Csv;
    }
    const size_t used = read.format == RecordingFormat::Gpx ? markup(atEnd) : lines(atEnd);
    if (!refused)
        pending.erase(0, used);
}

RecordingReader::RecordingReader(OwnFileMarks marks) : state_(std::make_unique<State>()) {
    state_->marks = marks;
}

RecordingReader::~RecordingReader() = default;

size_t RecordingReader::pointsSoFar() const {
    return state_->read.points.size();
}

bool RecordingReader::feed(std::span<const uint8_t> bytes) {
    State& s = *state_;
    if (s.refused)
        return false;
    // The bytes before a bad one are read first: the file is refused for its first fault in
    // file order, whatever the chunks it came in.
    const size_t good = s.utf8.check(bytes);
    // Must be counted before take runs, because refuse works back from this total: with 5 line
    // ends fed and 2 of them after the fault in pending, the line is 5 - 2 + 1 = 4.
    s.linesFed += static_cast<uint64_t>(std::count(bytes.begin(), bytes.begin() + good, '\n'));
    s.pending.append(reinterpret_cast<const char*>(bytes.data()), good);
    s.take(false);
    if (!s.refused && good < bytes.size())
        s.refuse(Problem::NotUtf8, s.pending.size());
    return !s.refused;
}

RecordingRead RecordingReader::finish() {
    State& s = *state_;
    if (!s.refused) {
        if (s.utf8.needed != 0)
            s.refuse(Problem::NotUtf8, s.pending.size());
        else
            s.take(true);
    }
    if (!s.refused) {
        const bool cutOff = !s.pending.empty() || s.mode != State::Mode::Content;
        // Structure is judged before content, so a GPX cut off before its first point is
        // BadMarkup, not NoDrive.
        if (s.read.format == RecordingFormat::Gpx && (cutOff || !s.rootClosed))
            s.refuse(Problem::BadMarkup, s.pending.size());
        else if (s.read.format == RecordingFormat::Csv && !s.headerRead)
            s.refuse(Problem::NotARecording, 0);
        else if (s.read.points.empty())
            s.refuse(Problem::NoDrive, s.pending.size());
    }
    // A file without a drive, or without anything, fails at no one line.
    if (s.read.problem == Problem::NoDrive ||
        (s.read.problem == Problem::NotARecording && s.read.format == RecordingFormat::Unknown)) {
        s.read.line = 0;
    }
    RecordingRead read = std::move(s.read);
    if (read.problem == Problem::None)
        read.line = 0;
    // The result is handed out once: the state is left blank and refused, so a later feed returns
    // false.
    s.read = RecordingRead{};
    s.refused = true;
    return read;
}

RecordingRead readRecording(std::span<const uint8_t> bytes, OwnFileMarks marks, size_t chunkSize) {
    RecordingReader reader(marks);
    // A size of 0 would never move the loop forward.
    chunkSize = std::max<size_t>(chunkSize, 1);
    for (size_t at = 0; at < bytes.size(); at += chunkSize)
        if (!reader.feed(bytes.subspan(at, std::min(chunkSize, bytes.size() - at))))
            break;
    return reader.finish();
}

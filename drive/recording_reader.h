#pragma once
// Reads a recorded drive as its bytes arrive, chunk by chunk: GPX 1.0 and 1.1 tracks and
// routes, or CSV with latitude and longitude columns. Nothing but the points, the first
// track's name and the first fix's time is kept; a file that breaks the rules below is
// refused with the line where it did, and then nothing of it is kept.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "drive/recorded_points.h"

enum class RecordingProblem {
    None,
    NotARecording,       // neither GPX nor CSV whose header names latitude and longitude
    Doctype,             // a document type declaration: nothing a recording needs, and the door
                         // to entity expansion
    Entity,              // an entity beyond XML's five, or a character reference to no character
    OutOfRange,          // latitude beyond -90..90 or longitude beyond -180..180
    BadNumber,           // a point's coordinate missing or not a plain decimal
    BadTime,             // a fix's time that is not ISO 8601
    NoDrive,             // no track or route point (waypoints only, or nothing at all)
    NotUtf8,             // bytes that are not UTF-8 text
    BadMarkup,           // markup broken, unbalanced or cut off
    TooLong,             // one tag, line or nesting beyond the reader's bounds
    WrittenByWayledger,  // a sheet Wayledger saved, maybe changed since: not a recording
};

enum class RecordingFormat { Unknown, Gpx, Csv };

// What marks a file as one of Wayledger's own saved sheets: given by the caller, which knows
// the writer.
struct OwnFileMarks {
    std::string_view creator;  // the root's creator attribute it writes
    bool (*isOwnTrackName)(std::string_view nameUtf8) = nullptr;  // a name of its tracks' form
};

struct RecordingRead {
    RecordingProblem problem = RecordingProblem::None;
    uint64_t line = 0;  // where the problem lies, from 1; 0 when there is none
    RecordingFormat format = RecordingFormat::Unknown;
    RecordedPoints points;  // every track and route point (or row) in file order
    std::string nameUtf8;   // the first track's or route's name, markup undone
    std::string firstDate;  // "2015-07-02", the date of the first point as written
    int64_t firstTimeMillis = NO_FIX_TIME;
};

// The bounds of what one piece of a recording can be: a longer tag or CSV line, or deeper
// nesting, is refused as TooLong instead of being held in memory.
constexpr size_t RECORDING_PIECE_LIMIT = size_t{1} << 20;
constexpr size_t RECORDING_DEPTH_LIMIT = 256;
// The longest track name kept; a longer one is cut at a character's start.
constexpr size_t RECORDING_NAME_LIMIT = 1024;

class RecordingReader {
  public:
    explicit RecordingReader(OwnFileMarks marks);
    ~RecordingReader();
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;

    // The next bytes of the file. False once the file is refused; later bytes are ignored.
    bool feed(std::span<const uint8_t> bytes);
    // The file has ended: the whole read, or the reason it was refused.
    RecordingRead finish();

    // What the read holds now, for its progress.
    size_t pointsSoFar() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// A whole file in memory, fed in chunks of `chunkSize` bytes.
RecordingRead readRecording(std::span<const uint8_t> bytes, OwnFileMarks marks,
                            size_t chunkSize = 65536);

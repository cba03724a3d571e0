#pragma once
// What a recording's read holds between chunks: the bytes not yet taken, and where the GPX
// markup or the CSV lines stand. The markup is taken in recording_gpx_markup.cpp, the lines
// in recording_csv_lines.cpp.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drive/recorded_point.h"
#include "drive/recording_reader.h"
#include "drive/text_spaces.h"
#include "drive/utf8_check.h"

struct RecordingReader::State {
    using Problem = RecordingProblem;

    static constexpr int32_t LATITUDE_LIMIT = 90;
    static constexpr int32_t LONGITUDE_LIMIT = 180;

    // What an element is to the reader, from its local name and its parent's kind.
    enum class Kind : uint8_t { Root, Track, Route, Segment, Point, Name, Time, Other };

    struct Element {
        std::string qualifiedName;
        Kind kind;
    };

    // The one attribute value of a start tag the reader wants, with every other value checked.
    struct TagAttributes {
        std::string_view lat, lon, creator;
        bool hasLat = false, hasLon = false, hasCreator = false;
    };

    OwnFileMarks marks;
    RecordingRead read;
    bool refused = false;
    bool started = false;  // the byte-order mark and the first byte are behind
    recording::Utf8Check utf8;
    uint64_t linesFed = 0;  // line ends among all the bytes fed so far
    std::string pending;    // bytes fed but not yet taken
    std::string scratch;    // a value with its references undone

    // GPX
    enum class Mode { Content, Comment, CData, Instruction } mode = Mode::Content;
    std::vector<Element> open;
    bool rootSeen = false, rootClosed = false, firstNameTaken = false;
    bool collecting = false;  // the text of a track's first name, or of a point's time
    std::string collected;
    bool pointHasLat = false, pointHasLon = false, pointHasTime = false;
    std::string pointTimeText;
    RecordedPoint point;

    // CSV
    bool headerRead = false;
    char separator = ',';
    size_t latColumn = 0, lonColumn = 0;
    size_t timeColumn = SIZE_MAX, dateColumn = SIZE_MAX;
    std::vector<std::string_view> fields;

    // Refuses the file at `offset` into the pending bytes.
    bool refuse(Problem problem, size_t offset);

    // A point read whole: the read's first fix gives its date and time.
    void keepPoint() {
        if (read.points.empty() && point.timeMillis != NO_FIX_TIME) {
            read.firstTimeMillis = point.timeMillis;
            read.firstDate = recording::trimmed(pointTimeText).substr(0, 10);
        }
        read.points.push_back(point);
    }

    // GPX: takes what it can of the pending bytes; returns where it stopped.
    size_t markup(bool atEnd);
    // Parses a start or end tag, pending[from, to), to its '>' inclusive.
    bool tag(size_t from, size_t to);
    bool readAttributes(std::string_view text, TagAttributes& attributes);
    bool openElement(std::string_view name, const TagAttributes& attributes, size_t from);
    bool close(size_t from);
    // Character data, pending[from, to): references checked, and kept where it is collected.
    bool text(size_t from, size_t to, bool raw);

    // CSV: takes the whole lines of the pending bytes, all with `atEnd`; returns where it
    // stopped.
    size_t lines(bool atEnd);
    // Splits a line at the separator; a field in double quotes may hold the separator.
    void split(std::string_view line);
    bool header(std::string_view line, size_t from);
    bool row(std::string_view line, size_t from);

    // Takes what the pending bytes complete; with `atEnd`, everything.
    void take(bool atEnd);
};

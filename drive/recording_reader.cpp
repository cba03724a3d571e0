#include "drive/recording_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "drive/recording_values.h"

namespace {

using Problem = RecordingProblem;

constexpr int32_t LATITUDE_LIMIT = 90;
constexpr int32_t LONGITUDE_LIMIT = 180;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool onlySpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isSpace);
}

// The name after its namespace prefix, so that "gpx:trkpt" is a trkpt.
std::string_view localName(std::string_view qualified) {
    const size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Checks UTF-8 as the bytes arrive, a sequence cut by a chunk's end carried over, and refuses
// the control characters that neither XML nor a CSV line may hold.
struct Utf8Check {
    uint32_t needed = 0;  // continuation bytes still to come
    uint32_t codePoint = 0;
    uint32_t minimum = 0;  // the least code point the sequence's length may carry

    // The offset of the first bad byte, or the size when every byte is good.
    size_t check(std::span<const uint8_t> bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            if (needed == 0) {
                // Eight plain ASCII bytes at once, the common case.
                if (i + 8 <= bytes.size()) {
                    uint64_t word;
                    std::memcpy(&word, bytes.data() + i, 8);
                    const uint64_t high = word & 0x8080808080808080ull;
                    // A byte below 0x20: subtracting 0x20 from it borrows into its top bit.
                    const uint64_t low =
                        (word - 0x2020202020202020ull) & ~word & 0x8080808080808080ull;
                    if ((high | low) == 0) {
                        i += 8;
                        continue;
                    }
                }
                const uint8_t b = bytes[i];
                if (b < 0x80) {
                    if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
                        return i;
                } else if (b >= 0xC2 && b <= 0xDF) {
                    needed = 1, codePoint = b & 0x1F, minimum = 0x80;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    needed = 2, codePoint = b & 0x0F, minimum = 0x800;
                } else if (b >= 0xF0 && b <= 0xF4) {
                    needed = 3, codePoint = b & 0x07, minimum = 0x10000;
                } else {
                    return i;
                }
            } else {
                const uint8_t b = bytes[i];
                if ((b & 0xC0) != 0x80)
                    return i;
                codePoint = codePoint << 6 | (b & 0x3F);
                if (--needed == 0) {
                    if (codePoint < minimum || codePoint > 0x10FFFF ||
                        (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint == 0xFFFE ||
                        codePoint == 0xFFFF)
                        return i;
                }
            }
            ++i;
        }
        return i;
    }
};

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isXmlChar(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Undoes the references of a text or attribute value into `out` (when given). False for a
// reference to anything but XML's five entities or a character XML allows, whose '&' is then
// at `*failedAt` (when given).
bool undoReferences(std::string_view text, std::string* out, size_t* failedAt = nullptr) {
    auto failed = [&](size_t amp) {
        if (failedAt)
            *failedAt = amp;
        return false;
    };
    size_t at = 0;
    while (true) {
        const size_t amp = text.find('&', at);
        if (out)
            out->append(text.substr(at, amp - at));
        if (amp == std::string_view::npos)
            return true;
        const size_t semi = text.find(';', amp);
        if (semi == std::string_view::npos)
            return failed(amp);
        const std::string_view name = text.substr(amp + 1, semi - amp - 1);
        char plain = 0;
        if (name == "amp")
            plain = '&';
        else if (name == "lt")
            plain = '<';
        else if (name == "gt")
            plain = '>';
        else if (name == "quot")
            plain = '"';
        else if (name == "apos")
            plain = '\'';
        if (plain) {
            if (out)
                *out += plain;
        } else {
            if (name.size() < 2 || name[0] != '#')
                return failed(amp);
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty() || digits.size() > 8)
                return failed(amp);
            uint32_t c = 0;
            for (char d : digits) {
                uint32_t v;
                if (d >= '0' && d <= '9')
                    v = static_cast<uint32_t>(d - '0');
                else if (hex && d >= 'a' && d <= 'f')
                    v = static_cast<uint32_t>(d - 'a' + 10);
                else if (hex && d >= 'A' && d <= 'F')
                    v = static_cast<uint32_t>(d - 'A' + 10);
                else
                    return failed(amp);
                c = c * (hex ? 16 : 10) + v;
            }
            if (!isXmlChar(c))
                return failed(amp);
            if (out)
                appendUtf8(*out, c);
        }
        at = semi + 1;
    }
}

// Cuts a text to at most `limit` bytes at the start of a character.
void cutUtf8(std::string& text, size_t limit) {
    if (text.size() <= limit)
        return;
    size_t end = limit;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
}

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

}  // namespace

struct RecordingReader::State {
    OwnFileMarks marks;
    RecordingRead read;
    bool refused = false;
    bool started = false;  // the byte-order mark and the first byte are behind
    Utf8Check utf8;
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
    bool refuse(Problem problem, size_t offset) {
        if (refused)
            return false;
        refused = true;
        offset = std::min(offset, pending.size());
        const auto after =
            std::count(pending.begin() + static_cast<std::ptrdiff_t>(offset), pending.end(), '\n');
        read.problem = problem;
        read.line = linesFed - static_cast<uint64_t>(after) + 1;
        read.points.clear();
        read.nameUtf8.clear();
        read.firstDate.clear();
        read.firstTimeMillis = NO_FIX_TIME;
        pending.clear();
        pending.shrink_to_fit();
        return false;
    }

    void keepPoint() {
        if (read.points.empty() && point.timeMillis != NO_FIX_TIME) {
            read.firstTimeMillis = point.timeMillis;
            read.firstDate = trimmed(pointTimeText).substr(0, 10);
        }
        read.points.push_back(point);
    }

    // ---- GPX ----

    // Parses a start or end tag, pending[from, to), to its '>' inclusive.
    bool tag(size_t from, size_t to) {
        std::string_view text(pending.data() + from + 1, to - from - 2);
        if (!text.empty() && text.front() == '/') {
            const std::string_view name = trimmed(text.substr(1));
            if (open.empty() || name != open.back().qualifiedName)
                return refuse(Problem::BadMarkup, from);
            return close(from);
        }
        const bool empty = !text.empty() && text.back() == '/';
        if (empty)
            text.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < text.size() && !isSpace(text[nameEnd])) ++nameEnd;
        const std::string_view name = text.substr(0, nameEnd);
        if (name.empty())
            return refuse(Problem::BadMarkup, from);
        TagAttributes attributes;
        if (!readAttributes(text.substr(nameEnd), attributes))
            return refuse(read.problem == Problem::None ? Problem::BadMarkup : read.problem, from);
        if (!openElement(name, attributes, from))
            return false;
        return !empty || close(from);
    }

    bool readAttributes(std::string_view text, TagAttributes& attributes) {
        size_t at = 0;
        while (true) {
            const size_t start = at;
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at == text.size())
                return true;
            if (at == start)
                return false;  // attributes are set apart by space
            const size_t nameStart = at;
            while (at < text.size() && text[at] != '=' && !isSpace(text[at])) ++at;
            const std::string_view name = text.substr(nameStart, at - nameStart);
            while (at < text.size() && isSpace(text[at])) ++at;
            if (name.empty() || at == text.size() || text[at] != '=')
                return false;
            ++at;
            while (at < text.size() && isSpace(text[at])) ++at;
            if (at == text.size() || (text[at] != '"' && text[at] != '\''))
                return false;
            const char quote = text[at++];
            const size_t end = text.find(quote, at);
            if (end == std::string_view::npos)
                return false;
            const std::string_view value = text.substr(at, end - at);
            at = end + 1;
            if (value.find('<') != std::string_view::npos)
                return false;
            if (!undoReferences(value, nullptr)) {
                read.problem = Problem::Entity;
                return false;
            }
            if (name == "lat") {
                attributes.lat = value, attributes.hasLat = true;
            } else if (name == "lon") {
                attributes.lon = value, attributes.hasLon = true;
            } else if (name == "creator") {
                attributes.creator = value, attributes.hasCreator = true;
            }
        }
    }

    bool openElement(std::string_view name, const TagAttributes& attributes, size_t from) {
        if (open.size() >= RECORDING_DEPTH_LIMIT)
            return refuse(Problem::TooLong, from);
        const std::string_view local = localName(name);
        Kind kind = Kind::Other;
        if (open.empty()) {
            if (rootSeen)
                return refuse(Problem::BadMarkup, from);
            if (local != "gpx")
                return refuse(Problem::NotARecording, from);
            rootSeen = true;
            kind = Kind::Root;
            if (attributes.hasCreator) {
                scratch.clear();
                undoReferences(attributes.creator, &scratch);
                if (!marks.creator.empty() && scratch == marks.creator)
                    return refuse(Problem::WrittenByWayledger, from);
            }
        } else {
            const Kind parent = open.back().kind;
            if (parent == Kind::Root && local == "trk")
                kind = Kind::Track;
            else if (parent == Kind::Root && local == "rte")
                kind = Kind::Route;
            else if (parent == Kind::Track && local == "trkseg")
                kind = Kind::Segment;
            else if ((parent == Kind::Segment && local == "trkpt") ||
                     (parent == Kind::Route && local == "rtept"))
                kind = Kind::Point;
            else if ((parent == Kind::Track || parent == Kind::Route) && local == "name")
                kind = Kind::Name;
            else if (parent == Kind::Point && local == "time")
                kind = Kind::Time;
        }
        if (kind == Kind::Point) {
            if (!attributes.hasLat || !attributes.hasLon)
                return refuse(Problem::BadNumber, from);
            const DegreesRead lat =
                readMicrodegrees(attributes.lat, LATITUDE_LIMIT, point.latitudeMicro);
            const DegreesRead lon =
                readMicrodegrees(attributes.lon, LONGITUDE_LIMIT, point.longitudeMicro);
            if (lat == DegreesRead::Malformed || lon == DegreesRead::Malformed)
                return refuse(Problem::BadNumber, from);
            if (lat == DegreesRead::OutOfRange || lon == DegreesRead::OutOfRange)
                return refuse(Problem::OutOfRange, from);
            point.timeMillis = NO_FIX_TIME;
            pointHasTime = false;
        }
        if (kind == Kind::Name || (kind == Kind::Time && !pointHasTime)) {
            collecting = true;
            collected.clear();
        }
        open.push_back({std::string(name), kind});
        return true;
    }

    bool close(size_t from) {
        const Kind kind = open.back().kind;
        open.pop_back();
        switch (kind) {
            case Kind::Root:
                rootClosed = true;
                break;
            case Kind::Point:
                keepPoint();
                break;
            case Kind::Name:
                collecting = false;
                if (marks.isOwnTrackName && marks.isOwnTrackName(trimmed(collected)))
                    return refuse(Problem::WrittenByWayledger, from);
                if (!firstNameTaken) {
                    firstNameTaken = true;
                    read.nameUtf8 = trimmed(collected);
                    cutUtf8(read.nameUtf8, RECORDING_NAME_LIMIT);
                }
                break;
            case Kind::Time:
                if (collecting) {
                    collecting = false;
                    if (!readIsoTime(collected, point.timeMillis))
                        return refuse(Problem::BadTime, from);
                    pointHasTime = true;
                    pointTimeText = collected;
                }
                break;
            default:
                break;
        }
        return true;
    }

    // Character data, pending[from, to): references checked, and kept where it is collected.
    bool text(size_t from, size_t to, bool raw) {
        const std::string_view run(pending.data() + from, to - from);
        if (open.empty()) {
            const size_t first = run.find_first_not_of(" \t\r\n");
            if (first != std::string_view::npos)
                return refuse(rootClosed ? Problem::BadMarkup : Problem::NotARecording,
                              from + first);
            return true;
        }
        if (collecting) {
            if (raw) {
                collected.append(run);
            } else if (size_t bad = 0; !undoReferences(run, &collected, &bad)) {
                return refuse(Problem::Entity, from + bad);
            }
            // A name past its limit is cut when it ends; a time is never this long.
            if (collected.size() > RECORDING_NAME_LIMIT + 8)
                collected.resize(RECORDING_NAME_LIMIT + 8);
            return true;
        }
        if (size_t bad = 0;
            !raw && run.find('&') != std::string_view::npos && !undoReferences(run, nullptr, &bad))
            return refuse(Problem::Entity, from + bad);
        return true;
    }

    // Takes what it can of the pending bytes; returns where it stopped.
    size_t markup(bool atEnd) {
        const size_t end = pending.size();
        size_t at = 0;
        auto waitFor = [&](size_t from) {
            if (end - from > RECORDING_PIECE_LIMIT)
                refuse(Problem::TooLong, from);
            return from;
        };
        while (at < end && !refused) {
            const std::string_view rest(pending.data() + at, end - at);
            if (mode == Mode::Comment || mode == Mode::CData || mode == Mode::Instruction) {
                const std::string_view close = mode == Mode::Comment ? "-->"
                                               : mode == Mode::CData ? "]]>"
                                                                     : "?>";
                const size_t found = rest.find(close);
                if (found == std::string_view::npos) {
                    // Keep the bytes that could start the closing mark.
                    const size_t keep = std::min(rest.size(), close.size() - 1);
                    if (mode == Mode::CData && !text(at, end - keep, true))
                        return at;
                    return end - keep;
                }
                if (mode == Mode::CData && !text(at, at + found, true))
                    return at;
                at += found + close.size();
                mode = Mode::Content;
                continue;
            }
            if (rest[0] != '<') {
                size_t stop = rest.find('<');
                if (stop == std::string_view::npos) {
                    // A reference cut by the chunk's end waits for the rest of it.
                    const size_t amp = rest.rfind('&');
                    stop = amp != std::string_view::npos &&
                                   rest.find(';', amp) == std::string_view::npos && !atEnd
                               ? amp
                               : rest.size();
                    if (rest.size() - stop > 16)
                        stop = rest.size();  // too long for any reference: refused now
                    text(at, at + stop, false);
                    return at + stop;
                }
                text(at, at + stop, false);
                at += stop;
                continue;
            }
            // A declaration, comment or section is told by its first bytes.
            if (rest.starts_with("<!") || rest.starts_with("<?")) {
                static constexpr std::string_view STARTS[] = {"<!--", "<![CDATA[", "<!DOCTYPE",
                                                              "<?"};
                bool known = false, partial = false;
                for (const std::string_view start : STARTS) {
                    if (rest.starts_with(start)) {
                        known = true;
                        if (start == "<!DOCTYPE") {
                            refuse(Problem::Doctype, at);
                            return at;
                        }
                        if (start == "<![CDATA[" && open.empty()) {
                            refuse(Problem::BadMarkup, at);
                            return at;
                        }
                        mode = start == "<!--"        ? Mode::Comment
                               : start == "<![CDATA[" ? Mode::CData
                                                      : Mode::Instruction;
                        at += start.size();
                        break;
                    }
                    partial |= start.starts_with(rest);
                }
                if (known)
                    continue;
                if (partial && !atEnd)
                    return at;
                refuse(Problem::BadMarkup, at);
                return at;
            }
            // A tag ends at the first '>' outside a quoted value.
            char quote = 0;
            size_t close = std::string_view::npos;
            for (size_t i = 1; i < rest.size(); ++i) {
                const char c = rest[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    close = i;
                    break;
                } else if (c == '<') {
                    refuse(Problem::BadMarkup, at);
                    return at;
                }
            }
            if (close == std::string_view::npos)
                return waitFor(at);
            if (close >= RECORDING_PIECE_LIMIT) {
                refuse(Problem::TooLong, at);
                return at;
            }
            if (!tag(at, at + close + 1))
                return at;
            at += close + 1;
        }
        return at;
    }

    // ---- CSV ----

    // Splits a line at the separator; a field in double quotes may hold the separator.
    void split(std::string_view line) {
        fields.clear();
        size_t at = 0;
        while (true) {
            if (at < line.size() && line[at] == '"') {
                const size_t close = line.find('"', at + 1);
                if (close != std::string_view::npos) {
                    fields.push_back(line.substr(at + 1, close - at - 1));
                    at = line.find(separator, close);
                    if (at == std::string_view::npos)
                        return;
                    ++at;
                    continue;
                }
            }
            const size_t next = line.find(separator, at);
            fields.push_back(trimmed(line.substr(at, next - at)));
            if (next == std::string_view::npos)
                return;
            at = next + 1;
        }
    }

    bool header(std::string_view line, size_t from) {
        for (const char candidate : {',', ';'}) {
            separator = candidate;
            split(line);
            size_t lat = SIZE_MAX, lon = SIZE_MAX, time = SIZE_MAX, date = SIZE_MAX;
            for (size_t i = 0; i < fields.size(); ++i) {
                std::string name(trimmed(fields[i]));
                for (char& c : name)
                    if (c >= 'A' && c <= 'Z')
                        c = static_cast<char>(c - 'A' + 'a');
                if ((name == "lat" || name == "latitude") && lat == SIZE_MAX)
                    lat = i;
                else if ((name == "lon" || name == "lng" || name == "long" ||
                          name == "longitude") &&
                         lon == SIZE_MAX)
                    lon = i;
                else if (name == "time" && time == SIZE_MAX)
                    time = i;
                else if (name == "date" && date == SIZE_MAX)
                    date = i;
            }
            if (lat != SIZE_MAX && lon != SIZE_MAX) {
                latColumn = lat, lonColumn = lon, timeColumn = time, dateColumn = date;
                headerRead = true;
                return true;
            }
        }
        return refuse(Problem::NotARecording, from);
    }

    bool row(std::string_view line, size_t from) {
        if (!headerRead)
            return header(line, from);
        split(line);
        if (fields.size() <= std::max(latColumn, lonColumn))
            return refuse(Problem::BadNumber, from);
        const DegreesRead lat =
            readMicrodegrees(fields[latColumn], LATITUDE_LIMIT, point.latitudeMicro);
        const DegreesRead lon =
            readMicrodegrees(fields[lonColumn], LONGITUDE_LIMIT, point.longitudeMicro);
        if (lat == DegreesRead::Malformed || lon == DegreesRead::Malformed)
            return refuse(Problem::BadNumber, from);
        if (lat == DegreesRead::OutOfRange || lon == DegreesRead::OutOfRange)
            return refuse(Problem::OutOfRange, from);
        point.timeMillis = NO_FIX_TIME;
        const std::string_view time = timeColumn < fields.size() ? fields[timeColumn] : "";
        const std::string_view date = dateColumn < fields.size() ? fields[dateColumn] : "";
        if (!trimmed(time).empty() || !trimmed(date).empty()) {
            // A time column holds the date and the time, or the time of day beside a date.
            pointTimeText = time;
            if (!readIsoTime(time, point.timeMillis)) {
                pointTimeText = std::string(trimmed(date)) + "T" + std::string(trimmed(time));
                if (!readIsoTime(pointTimeText, point.timeMillis))
                    return refuse(Problem::BadTime, from);
            }
        }
        keepPoint();
        return true;
    }

    size_t lines(bool atEnd) {
        const size_t end = pending.size();
        size_t at = 0;
        while (at < end && !refused) {
            size_t stop = pending.find('\n', at);
            if (stop == std::string::npos) {
                if (!atEnd) {
                    if (end - at > RECORDING_PIECE_LIMIT)
                        refuse(Problem::TooLong, at);
                    return at;
                }
                stop = end;
            }
            if (stop - at > RECORDING_PIECE_LIMIT) {
                refuse(Problem::TooLong, at);
                return at;
            }
            std::string_view line(pending.data() + at, stop - at);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!onlySpace(line) && !row(line, at))
                return at;
            at = std::min(end, stop + 1);
        }
        return at;
    }

    // Takes what the pending bytes complete; with `atEnd`, everything.
    void take(bool atEnd) {
        if (!started) {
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
            read.format = pending[first] == '<' ? RecordingFormat::Gpx : RecordingFormat::Csv;
        }
        const size_t used = read.format == RecordingFormat::Gpx ? markup(atEnd) : lines(atEnd);
        if (!refused)
            pending.erase(0, used);
    }
};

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
    s.read = RecordingRead{};
    s.refused = true;
    return read;
}

RecordingRead readRecording(std::span<const uint8_t> bytes, OwnFileMarks marks, size_t chunkSize) {
    RecordingReader reader(marks);
    chunkSize = std::max<size_t>(chunkSize, 1);
    for (size_t at = 0; at < bytes.size(); at += chunkSize)
        if (!reader.feed(bytes.subspan(at, std::min(chunkSize, bytes.size() - at))))
            break;
    return reader.finish();
}

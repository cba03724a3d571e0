// The GPX side of a recording's read: markup taken as it arrives, tag by tag, and the points,
// names and times of tracks and routes kept.
#include <algorithm>

#include "drive/recording_reader_state.h"
#include "drive/recording_values.h"
#include "drive/text_spaces.h"
#include "drive/xml_references.h"

using namespace recording;

namespace {

// The name after its namespace prefix, so that "gpx:trkpt" is a trkpt.
std::string_view localName(std::string_view qualified) {
    const size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

}  // namespace

bool RecordingReader::State::tag(size_t from, size_t to) {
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

bool RecordingReader::State::readAttributes(std::string_view text, TagAttributes& attributes) {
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

bool RecordingReader::State::openElement(std::string_view name, const TagAttributes& attributes,
                                         size_t from) {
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

bool RecordingReader::State::close(size_t from) {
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

bool RecordingReader::State::text(size_t from, size_t to, bool raw) {
    const std::string_view run(pending.data() + from, to - from);
    if (open.empty()) {
        const size_t first = run.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos)
            return refuse(rootClosed ? Problem::BadMarkup : Problem::NotARecording, from + first);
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

size_t RecordingReader::State::markup(bool atEnd) {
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
            static constexpr std::string_view STARTS[] = {"<!--", "<![CDATA[", "<!DOCTYPE", "<?"};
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

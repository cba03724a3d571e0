#include "gpx/saved_sheet_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/byte_order.h"
#include "catalog/container_reader.h"
#include "catalog/packed_point_sums.h"
#include "catalog/packed_points.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "gpx/gpx_writer.h"
#include "gpx/point_lines_in_place.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/recorded_course.h"
#include "sheet/route_length.h"
#include "sheet/row_lengths.h"
#include "sheet/section_stretch.h"
#include "sheet/stretch_text.h"

namespace {

// Whether `a` and `b` are the same bytes. The reader compares a few short texts per track,
// here in words: the runtime's memcmp, a call each time, compares byte by byte under Wine.
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            return false;
    }
    for (; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && sameText(text.substr(0, start.size()), start);
}

// Where `piece` (not empty) last occurs in `text`, as rfind answers; its first byte is looked
// for before the rest is compared.
size_t lastPlace(std::string_view text, std::string_view piece) {
    if (piece.size() > text.size())
        return std::string_view::npos;
    for (size_t at = text.size() - piece.size() + 1; at-- > 0;)
        if (text[at] == piece[0] && sameText(text.substr(at, piece.size()), piece))
            return at;
    return std::string_view::npos;
}

// The unnamed-section text in every language.
std::array<WideView, LANGUAGE_COUNT> unnamedTexts(TextId unnamed) {
    std::array<WideView, LANGUAGE_COUNT> texts;
    for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
        texts[language] = pick(unnamed, static_cast<UiLanguage>(language));
    return texts;
}

// Whether `section` was stored with an empty name, so that the writer may have named it with
// any of the unnamed texts. Its name then is one of them, and its record's 8-byte header
// (name length 0, point count) lies right before its points; a record that stores such a
// text as its name has the text's last letters there instead.
bool storedWithoutName(const RoadSection& section, TextId unnamed) {
    const auto texts = unnamedTexts(unnamed);
    if (std::find(texts.begin(), texts.end(), WideView(section.name)) == texts.end())
        return false;
    const uint8_t* header = section.packedPoints - 8;
    return loadU32(header) == 0 && loadU32(header + 4) == section.pointCount;
}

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

// The next line with its LF into `line`; a line of more than `limit` bytes (its CR in a CR LF
// file not counted) is not read on.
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

// Markup undone and control characters made spaces, so the name can be shown on one line.
WideString displayName(std::string_view escaped) {
    std::string plain;
    plain.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        const std::string_view rest = escaped.substr(i);
        if (rest.starts_with("&amp;")) {
            plain += '&';
            i += 4;
        } else if (rest.starts_with("&lt;")) {
            plain += '<';
            i += 3;
        } else if (rest.starts_with("&gt;")) {
            plain += '>';
            i += 3;
        } else {
            plain += static_cast<unsigned char>(escaped[i]) < 0x20 ? ' ' : escaped[i];
        }
    }
    return utf8ToWide(plain.data(), plain.size());
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The text of element content with all of XML's markup undone: the five predefined entities
// and character references. Nothing for any other entity, a bare '&' or a reference to no
// character.
std::optional<std::string> unescapedXml(std::string_view escaped) {
    constexpr std::pair<std::string_view, char> ENTITIES[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"apos", '\''}, {"quot", '"'}};
    std::string plain;
    plain.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '&') {
            plain += escaped[i];
            continue;
        }
        const size_t semicolon = escaped.find(';', i);
        if (semicolon == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = escaped.substr(i + 1, semicolon - i - 1);
        i = semicolon;
        const auto entity = std::find_if(std::begin(ENTITIES), std::end(ENTITIES),
                                         [&](const auto& e) { return e.first == name; });
        if (entity != std::end(ENTITIES)) {
            plain += entity->second;
            continue;
        }
        // Only a character reference is left, "#" and its digits; an empty name is none.
        if (!name.starts_with('#'))
            return std::nullopt;
        const bool hex = name.starts_with("#x");
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty() || digits.size() > 8)
            return std::nullopt;
        uint32_t code = 0;
        for (const char c : digits) {
            const int digit = isDigit(c)                    ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
            if (digit < 0)
                return std::nullopt;
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        }
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        appendUtf8(plain, code);
    }
    return plain;
}

// "<trkpt lat=\"N\" lon=\"N\"/>\n" with N an optional minus, digits, a full stop and six
// decimals: a point the writer could have written, if not this one.
bool isTrackPointLine(std::string_view line) {
    auto number = [&](std::string_view& rest) {
        if (rest.starts_with('-'))
            rest.remove_prefix(1);
        size_t digits = 0;
        while (digits < rest.size() && isDigit(rest[digits])) ++digits;
        if (digits == 0 || digits >= rest.size() || rest[digits] != '.')
            return false;
        rest.remove_prefix(digits + 1);
        for (int i = 0; i < 6; ++i)
            if (rest.empty() || !isDigit(rest[0]))
                return false;
            else
                rest.remove_prefix(1);
        return true;
    };
    auto literal = [&](std::string_view& rest, std::string_view text) {
        if (!rest.starts_with(text))
            return false;
        rest.remove_prefix(text.size());
        return true;
    };
    std::string_view rest = line;
    return literal(rest, "<trkpt lat=\"") && number(rest) && literal(rest, "\" lon=\"") &&
           number(rest) && literal(rest, "\"/>\n") && rest.empty();
}

// A stretch's track name: the section's, then "  miles ", the start and end miles with three
// decimals and an en dash between them. A section's own name always ends in its number, so
// the two cannot be taken for each other.
struct StretchMiles {
    std::string_view from;
    std::string_view to;
};

// Digits, a full stop and three decimals: a mile as the writer gives it in a track name.
bool isMileText(std::string_view text) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || text.size() - point != 4)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != point && !isDigit(text[i]))
            return false;
    return true;
}

// Whether `name` ends in "  miles D.DDD–D.DDD"; then `base` is the name before it.
bool splitStretchSuffix(std::string_view name, std::string_view& base, StretchMiles& miles) {
    static const std::string start = wideToUtf8(STRETCH_SUFFIX_START);
    static const std::string dash = wideToUtf8(STRETCH_SUFFIX_DASH);
    const size_t at = lastPlace(name, start);
    if (at == std::string_view::npos)
        return false;
    const std::string_view rest = name.substr(at + start.size());
    const size_t dashAt = rest.find(dash);
    if (dashAt == std::string_view::npos)
        return false;
    miles = {rest.substr(0, dashAt), rest.substr(dashAt + dash.size())};
    if (!isMileText(miles.from) || !isMileText(miles.to))
        return false;
    base = name.substr(0, at);
    return true;
}

// Whether `name` ends in "  miles D.DDD" with no dash, as a recorded part's does; then `base`
// is the name before it ("ID / " and the title) and `miles` the figure.
bool splitRecordedSuffix(std::string_view name, std::string_view& base, std::string_view& miles) {
    static const std::string start = wideToUtf8(RECORDED_SUFFIX_START);
    const size_t at = lastPlace(name, start);
    if (at == std::string_view::npos || !isMileText(name.substr(at + start.size())))
        return false;
    base = name.substr(0, at);
    miles = name.substr(at + start.size());
    return true;
}

// The text a stretch's track name gives a mile, as the writer makes it.
std::string mileText(double mile) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.3f", mile);
    return length > 0 && static_cast<size_t>(length) < sizeof text ? std::string(text, length)
                                                                   : std::string();
}

struct TrackId {
    int state = -1;
    uint32_t number = 0;
    // Where "  #" and the number start: the name between " / " and there is the section's.
    size_t numberMark = 0;
};

// A track name the writer makes starts with a postal code and " / " and ends with "  #" and
// the section number in plain decimal; false for any other shape or code.
bool parseTrackId(std::string_view name, TrackId& id) {
    if (name.size() < 9 ||
        !sameText(name.substr(2, TRACK_STATE_SEPARATOR.size()), TRACK_STATE_SEPARATOR))
        return false;
    const size_t hash = lastPlace(name, "  #");
    if (hash == std::string_view::npos || hash < 5)
        return false;
    const std::string_view digits = name.substr(hash + 3);
    if (digits.empty() || digits.size() > 10 || (digits[0] == '0' && digits.size() > 1))
        return false;
    uint64_t number = 0;
    for (char c : digits) {
        if (!isDigit(c))
            return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    if (number > UINT32_MAX)
        return false;
    for (int i = 0; i < STATE_COUNT; ++i) {
        const char16_t* postal = StateTable[i].postalCode;
        if (name[0] == static_cast<char>(postal[0]) && name[1] == static_cast<char>(postal[1])) {
            id = {i, static_cast<uint32_t>(number), hash};
            return true;
        }
    }
    return false;
}

// The states' records, each state's read from the container when a track first names it;
// a name is decoded only for the row that takes it.
struct CatalogStates {
    std::span<const uint8_t> container;
    // The name a section stored without one is read with: any of the unnamed texts will do,
    // since such a section is matched against all of them.
    WideView unnamedName;
    std::array<std::vector<StoredSection>, STATE_COUNT> records;
    std::array<bool, STATE_COUNT> read{};
    // The unnamed texts as the writer escapes them, in the order they are tried.
    std::array<std::string, LANGUAGE_COUNT> escapedUnnamed;

    const StoredSection* find(const TrackId& id) {
        const auto state = static_cast<size_t>(id.state);
        if (!read[state]) {
            read[state] = true;
            if (!readStateRecords(container, StateTable[state].fipsCode, records[state]))
                records[state].clear();
        }
        if (id.number == 0 || id.number > records[state].size())
            return nullptr;
        return &records[state][id.number - 1];
    }
};

// Whether the record's bytes are all ASCII, which every platform's conversion widens unit
// for unit, and back.
bool isAscii(const uint8_t* bytes, size_t count) {
    uint8_t any = 0;
    for (size_t i = 0; i < count; ++i) any |= bytes[i];
    return any < 0x80;
}

// The section of section number `number` as readStateBlock gives it.
RoadSection sectionOf(const StoredSection& record, uint32_t number, WideView unnamedName) {
    RoadSection section;
    if (record.nameLength == 0)
        section.name = unnamedName;
    else if (isAscii(record.name, record.nameLength))
        section.name.assign(record.name, record.name + record.nameLength);
    else
        section.name = utf8ToWide(reinterpret_cast<const char*>(record.name), record.nameLength);
    section.packedPoints = record.packedPoints;
    section.pointCount = record.pointCount;
    section.sectionNumber = static_cast<int32_t>(number);
    return section;
}

// The header of a record stored without a name (name length 0, the point count) lies right
// before its points; storedWithoutName asks the same of a decoded section.
bool headerOfNoName(const StoredSection& record) {
    const uint8_t* header = record.packedPoints - 8;
    return loadU32(header) == 0 && loadU32(header + 4) == record.pointCount;
}

// Whether `written` is what escapeXmlUtf8 makes of the ASCII bytes of `name`.
bool isEscapedAscii(std::string_view written, const uint8_t* name, size_t count) {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = name[i];
        std::string_view piece;
        switch (byte) {
            case 0x26:
                piece = "&amp;";
                break;
            case 0x3C:
                piece = "&lt;";
                break;
            case 0x3E:
                piece = "&gt;";
                break;
            default:
                if (byte < 0x20 && byte != 0x09 && byte != 0x0A && byte != 0x0D)
                    continue;  // dropped, as XML 1.0 allows no other control character
                if (at >= written.size() || static_cast<uint8_t>(written[at]) != byte)
                    return false;
                ++at;
                continue;
        }
        if (written.substr(at, piece.size()) != piece)
            return false;
        at += piece.size();
    }
    return at == written.size();
}

// The bytes escapeXmlUtf8 makes of the ASCII bytes of `name`.
size_t escapedAsciiSize(const uint8_t* name, size_t count) {
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = name[i];
        size += byte == 0x26                                                   ? 5
                : byte == 0x3C || byte == 0x3E                                 ? 4
                : byte >= 0x20 || byte == 0x09 || byte == 0x0A || byte == 0x0D ? 1
                                                                               : 0;
    }
    return size;
}

using Problem = SavedSheetProblem;

// The sheet row of the track named `escapedName`, when that name is exactly what the writer
// gives a section of the catalog (the unnamed texts of every language tried for a section
// stored without a name). The same name in other markup (an apostrophe as "&apos;", a
// character reference) is not what the writer made: another program rewrote it.
Problem matchTrackName(std::string_view escapedName, const TrackId& id, CatalogStates& catalog,
                       TextId unnamed, SheetEntry& row) {
    const StoredSection* record = catalog.find(id);
    if (!record)
        return Problem::NotInCatalog;
    row = {sectionOf(*record, id.number, catalog.unnamedName), id.state, 0.0};
    // The code, " / " and the number are the writer's already (parseTrackId): the name between
    // them decides. Compared here with the stored bytes, escaped as the writer escapes them,
    // for the names that need no conversion; any other name, and any name that differs, is
    // decided below as the writer's whole text.
    const std::string_view label = escapedName.substr(5, id.numberMark - 5);
    if (record->nameLength == 0) {
        const auto texts = unnamedTexts(unnamed);
        for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
            if (label == catalog.escapedUnnamed[language]) {
                row.section.name = texts[language];
                return Problem::None;
            }
    } else if (!headerOfNoName(*record) && isAscii(record->name, record->nameLength) &&
               isEscapedAscii(label, record->name, record->nameLength)) {
        return Problem::None;
    }
    const RoadSection section = row.section;
    std::vector<WideView> names = {section.name};
    if (storedWithoutName(section, unnamed)) {
        const auto texts = unnamedTexts(unnamed);
        names.assign(texts.begin(), texts.end());
    }
    std::vector<std::string> written;
    for (WideView name : names) {
        row.section.name = name;
        written.push_back(escapeXmlUtf8(trackName(row)));
        if (written.back() == escapedName)
            return Problem::None;
    }
    const std::optional<std::string> plain = unescapedXml(escapedName);
    for (const std::string& name : written)
        if (plain && plain == unescapedXml(name))
            return Problem::Changed;
    return Problem::NotInCatalog;
}

// The point lines at the stream's position that are exactly the writer's lines of `points`,
// passed over; how many. Only in a file of LF ends, where each such line is one the line
// checks take as it stands (in a CR LF file a line without its CR is another program's).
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

Problem lineProblem(LineStatus status) {
    return status == LineStatus::Failed ? Problem::Unreadable : Problem::Damaged;
}

// The next line of a track; None when it is one, else why the track ends there.
Problem nextTrackLine(ByteStream& stream, size_t lineLimit, std::string& line) {
    const LineStatus status = nextLine(stream, lineLimit, line);
    if (status != LineStatus::Line)
        return lineProblem(status);
    return stream.foreignEnd ? Problem::Changed : Problem::None;
}

// A stretch or a recorded part read whose miles are checked once the rows' lengths are
// measured, after the read.
struct StretchCheck {
    size_t row = 0;
    uint32_t track = 0;
    std::string name;  // the track's name as the file gives it; shown only if the check fails
    bool recorded = false;
};

// A stored point as decodePoints gives it, the same bits.
GeoPoint decodedPoint(const MicrodegreePoint& point) {
    return {static_cast<double>(point.longitude) * 1e-6,
            static_cast<double>(point.latitude) * 1e-6};
}

// The section's stored points into `points`, as the writer walks them; false when one lies
// out of range (damaged bytes), as decodePoints then gives none. The buffer is sized first
// and written in place: a push per point is a fair part of the walk.
bool walkStoredPoints(const RoadSection& section, std::vector<MicrodegreePoint>& points) {
    points.resize(section.pointCount);
    MicrodegreePoint* next = points.data();
    return walkPackedPoints(section, [&](int64_t longitude, int64_t latitude) {
        *next++ = {static_cast<int32_t>(longitude), static_cast<int32_t>(latitude)};
    });
}

// walkStoredPoints, and which of the points are `wanted`: a stretch's track may start at any
// of its section's points. The sums are taken four points at a time and looked through while
// they are at hand: a stretch's walk covers about twice its own points.
bool walkStoredPointsFinding(const RoadSection& section, MicrodegreePoint wanted,
                             std::vector<MicrodegreePoint>& points, std::vector<size_t>& found) {
    points.resize(section.pointCount);
    return storePackedPointSums(section, points.data(), wanted,
                                [&](uint64_t i) { found.push_back(static_cast<size_t>(i)); });
}

// The points of a stretch's track: a run of the section's stored points, two or more, whose
// first is the first line's point; `points` holds them all while the track is read.
// Repeated points may let more than one run fit the lines; each is followed until it no
// longer does, so that no more lines are read than the section has points, and the name's
// miles tell them apart at once. A run that is the only one is passed over in place, as a
// whole section's is; its miles are checked with the lengths after the read (`checkLater`).
Problem readStretchPoints(ByteStream& stream, std::string& line, size_t lineLimit,
                          std::vector<MicrodegreePoint>& points, const StretchMiles& miles,
                          SheetEntry& row, bool& checkLater) {
    checkLater = false;
    char expected[TRACK_POINT_BUFFER];
    auto isPoint = [&](size_t i) {
        const size_t length = trackPointLine(decodedPoint(points[i]), expected);
        return line == std::string_view(expected, length);
    };
    const Problem firstLine = nextTrackLine(stream, lineLimit, line);
    // Each stored point has one line, so the points whose line it is are those of its counts.
    std::vector<size_t> starts;
    MicrodegreePoint firstPoint{};
    const bool pointLine =
        firstLine == Problem::None &&
        writtenPointOfLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()},
                           firstPoint);
    // The writer refuses a section whose stored points do not all decode, so no saved track
    // can be one of it, not even an empty one: that before anything the lines say.
    if (!(pointLine ? walkStoredPointsFinding(row.section, firstPoint, points, starts)
                    : walkStoredPoints(row.section, points)))
        return Problem::NotInCatalog;
    if (firstLine != Problem::None)
        return firstLine;
    size_t count = 1;
    for (;;) {
        if (starts.empty())
            return line == TRACK_END || isTrackPointLine(line) ? Problem::StretchMismatch
                                                               : Problem::Damaged;
        if (starts.size() == 1 && starts[0] + count < points.size())
            count += passWrittenPointLines(stream, std::span(points).subspan(starts[0] + count));
        if (const Problem problem = nextTrackLine(stream, lineLimit, line);
            problem != Problem::None)
            return problem;
        if (line == TRACK_END)
            break;
        std::erase_if(starts,
                      [&](size_t i) { return i + count >= points.size() || !isPoint(i + count); });
        ++count;
    }
    if (count < 2)
        return Problem::StretchMismatch;
    if (starts.size() == 1) {
        SectionStretch stretch;
        stretch.first = static_cast<uint32_t>(starts[0]);
        stretch.last = static_cast<uint32_t>(starts[0] + count - 1);
        row.stretch = stretch;
        checkLater = true;
        return Problem::None;
    }
    std::vector<GeoPoint> decoded(points.size());
    std::transform(points.begin(), points.end(), decoded.begin(), decodedPoint);
    const SectionMeasure measure = measureSection(decoded);
    for (const size_t first : starts) {
        const size_t last = first + count - 1;
        if (mileText(measure.mileAt[first]) != miles.from ||
            mileText(measure.mileAt[last]) != miles.to)
            continue;
        row = stretchEntry(
            row.section, row.stateIndex, measure,
            *stretchBetween(measure, static_cast<uint32_t>(first), static_cast<uint32_t>(last)));
        return Problem::None;
    }
    return Problem::StretchMismatch;
}

// The points of a recorded part's track, whose name before its miles is `base`, into `row`.
// The title must be what the writer makes of one (the same markup, nothing a title cannot
// hold) and every point line the writer's; the miles are checked once measured.
Problem readRecordedTrack(ByteStream& stream, std::string& line, size_t lineLimit,
                          std::string_view base, SheetEntry& row) {
    const size_t titleStart = 2 + TRACK_STATE_SEPARATOR.size();
    if (base.size() < titleStart ||
        !sameText(base.substr(2, TRACK_STATE_SEPARATOR.size()), TRACK_STATE_SEPARATOR))
        return Problem::NotWayledger;
    int state = -1;
    for (int i = 0; i < STATE_COUNT && state < 0; ++i) {
        const char16_t* postal = StateTable[i].postalCode;
        if (base[0] == static_cast<char>(postal[0]) && base[1] == static_cast<char>(postal[1]))
            state = i;
    }
    // The part of a drive outside every state has a code of its own.
    if (state < 0 && base[0] == static_cast<char>(OUTSIDE_THE_STATES_CODE[0]) &&
        base[1] == static_cast<char>(OUTSIDE_THE_STATES_CODE[1]))
        state = OUTSIDE_THE_STATES_ROW;
    else if (state < 0)
        return Problem::NotWayledger;
    const std::string_view escapedTitle = base.substr(titleStart);
    const std::optional<std::string> plain = unescapedXml(escapedTitle);
    if (!plain)
        return Problem::Damaged;
    auto course = std::make_shared<RecordedCourse>();
    course->title = utf8ToWide(plain->data(), plain->size());
    if (recordedTitleText(course->title) != course->title ||
        escapeXmlUtf8(course->title) != escapedTitle)
        return Problem::Changed;
    MicrodegreePoint point{};
    for (;;) {
        if (const Problem problem = nextTrackLine(stream, lineLimit, line);
            problem != Problem::None)
            return problem;
        if (sameText(line, TRACK_END))
            break;
        if (!writtenPointOfLine({reinterpret_cast<const uint8_t*>(line.data()), line.size()},
                                point))
            return Problem::Damaged;
        course->points.push_back({point.longitude, point.latitude});
    }
    // The writer writes no part of fewer than two points.
    if (course->points.size() < 2)
        return Problem::RecordedMismatch;
    row.stateIndex = state;
    row.recorded = std::move(course);
    return Problem::None;
}

// The longest track start the writer makes of a recorded part: "<trk><name>", "XX / ", its
// title (each of its units at most the five bytes of "&amp;"), "  miles ", its miles,
// "</name><trkseg>\n". Its title is no name of the catalog, so the line has a bound of its
// own beside the catalog's.
constexpr size_t RECORDED_TRACK_START_MAX = TRACK_START.size() + 2 + TRACK_STATE_SEPARATOR.size() +
                                            5 * RECORDED_TITLE_MAX + RECORDED_SUFFIX_START.size() +
                                            RECORDED_MILES_TEXT_MAX + TRACK_NAME_END.size();

// Whether `line` is a whole track start whose name is a recorded part's.
bool isRecordedTrackStart(std::string_view line) {
    if (!startsWith(line, TRACK_START))
        return false;
    const size_t nameEnd = line.find('<', TRACK_START.size());
    if (nameEnd == std::string_view::npos)
        return false;
    std::string_view base;
    std::string_view miles;
    return splitRecordedSuffix(line.substr(TRACK_START.size(), nameEnd - TRACK_START.size()), base,
                               miles);
}

// Whether the track's lines from `line` (a point line, not point `from`'s) to its end are
// points of the section after `from`, in order: the section's own points with some left out,
// which no other version of the road data gives. The lines are read on to the track's end.
bool restArePointsOf(ByteStream& stream, size_t lineLimit, std::string& line,
                     std::span<const MicrodegreePoint> points, size_t from) {
    char expected[TRACK_POINT_BUFFER];
    size_t next = from + 1;
    for (;;) {
        while (next < points.size() &&
               line !=
                   std::string_view(expected, trackPointLine(decodedPoint(points[next]), expected)))
            ++next;
        if (next == points.size())
            return false;
        ++next;
        if (nextLine(stream, lineLimit, line) != LineStatus::Line || stream.foreignEnd)
            return false;
        if (line == TRACK_END)
            return true;
        if (!isTrackPointLine(line))
            return false;
    }
}

// The track after its name, `name` as the file gives it, and `rest` what follows it on the line.
Problem readNamedTrack(ByteStream& stream, std::string& line, size_t lineLimit,
                       std::string_view name, std::string_view rest, CatalogStates& catalog,
                       TextId unnamed, SheetEntry& row, std::optional<StretchCheck>& check,
                       std::vector<MicrodegreePoint>& points) {
    if (stream.foreignEnd)
        return Problem::Changed;
    if (!sameText(rest, TRACK_NAME_END))
        return Problem::Damaged;

    std::string_view sectionName = name;
    StretchMiles stretchMiles;
    const bool stretch = splitStretchSuffix(name, sectionName, stretchMiles);
    std::string_view recordedBase;
    std::string_view recordedMiles;
    if (!stretch && splitRecordedSuffix(name, recordedBase, recordedMiles)) {
        const Problem problem = readRecordedTrack(stream, line, lineLimit, recordedBase, row);
        if (problem == Problem::None)
            check = StretchCheck{0, 0, std::string(name), true};
        return problem;
    }
    TrackId id;
    if (!parseTrackId(sectionName, id))
        return Problem::NotWayledger;
    if (const Problem problem = matchTrackName(sectionName, id, catalog, unnamed, row);
        problem != Problem::None)
        return problem;

    if (stretch) {
        bool checkLater = false;
        const Problem problem =
            readStretchPoints(stream, line, lineLimit, points, stretchMiles, row, checkLater);
        if (problem == Problem::None && checkLater)
            check = StretchCheck{0, 0, std::string(name)};
        return problem;
    }
    // The writer refuses a section whose stored points do not all decode, so no saved track
    // can be one of it, not even an empty one.
    if (!walkStoredPoints(row.section, points))
        return Problem::NotInCatalog;
    char expected[TRACK_POINT_BUFFER];
    for (size_t p = 0; p < points.size(); ++p) {
        // The lines at hand that are exactly the writer's are passed over in place; the line
        // checks below see the first that is not, or that runs into the next chunk.
        p += passWrittenPointLines(stream, std::span(points).subspan(p));
        if (p == points.size())
            break;
        const size_t length = trackPointLine(decodedPoint(points[p]), expected);
        const LineStatus status = nextLine(stream, lineLimit, line);
        if (status != LineStatus::Line)
            return lineProblem(status);
        if (stream.foreignEnd)
            return Problem::Changed;
        if (line == std::string_view(expected, length))
            continue;
        if (line == TRACK_END ||
            (isTrackPointLine(line) && restArePointsOf(stream, lineLimit, line, points, p)))
            return Problem::PartOfSection;
        // Another point: what another version of the road data gives.
        return isTrackPointLine(line) ? Problem::NotInCatalog : Problem::Damaged;
    }
    const LineStatus status = nextLine(stream, lineLimit, line);
    if (status != LineStatus::Line)
        return lineProblem(status);
    if (stream.foreignEnd)
        return Problem::Changed;
    if (!sameText(line, TRACK_END))
        return isTrackPointLine(line) ? Problem::NotInCatalog : Problem::Damaged;
    // Its length is measured on a helper thread while the file is read on.
    return Problem::None;
}

// Reads one track whose start line is `line`, into `row`; the problem, or None. `piece` holds
// the start's lines and `points` the section's stored points while it is read: buffers kept
// from track to track. The name is made for showing only when the track fails.
Problem readTrack(ByteStream& stream, std::string& line, std::string& piece, size_t lineLimit,
                  CatalogStates& catalog, TextId unnamed, SavedSheetResult& result, SheetEntry& row,
                  std::optional<StretchCheck>& check, std::vector<MicrodegreePoint>& points) {
    // The name ends at its first '<' (the writer escapes every other one); a name holding LF
    // runs over several lines.
    piece.assign(line);
    size_t nameEnd = piece.find('<', TRACK_START.size());
    while (nameEnd == std::string::npos) {
        if (piece.size() >= lineLimit)
            return Problem::Damaged;
        const LineStatus status = nextLine(stream, lineLimit - piece.size(), line);
        if (status != LineStatus::Line)
            return lineProblem(status);
        piece += line;
        nameEnd = piece.find('<', TRACK_START.size());
    }
    const std::string_view name =
        std::string_view(piece).substr(TRACK_START.size(), nameEnd - TRACK_START.size());
    const Problem problem =
        readNamedTrack(stream, line, lineLimit, name, std::string_view(piece).substr(nameEnd),
                       catalog, unnamed, row, check, points);
    if (problem != Problem::None)
        result.trackName = displayName(name);
    return problem;
}

}  // namespace

namespace {

// The length of mileText of the longest a stretch of a section of `pointCount` points can be:
// no step on the earth is longer than half its circumference.
size_t longestMileWidth(uint32_t pointCount) {
    return mileText((pointCount - 1) * EARTH_DIAMETER_MILES * 1.5708).size();
}

// longestMileWidth for every point count, from the counts where it grows: it never shrinks
// as the count grows (the product and its rounding to three decimals are monotonic), so a few
// dozen texts made once stand for one per section.
class MileWidths {
  public:
    MileWidths() {
        uint32_t count = 2;
        for (;;) {
            const size_t width = longestMileWidth(count);
            steps_.push_back({count, width});
            if (longestMileWidth(UINT32_MAX) == width)
                break;
            // The first count past `count` with a wider text.
            uint32_t low = count, high = UINT32_MAX;
            while (high - low > 1) {
                const uint32_t middle = low + (high - low) / 2;
                (longestMileWidth(middle) > width ? high : low) = middle;
            }
            count = high;
        }
    }
    size_t of(uint32_t pointCount) const {
        size_t width = steps_.front().second;
        for (const auto& [from, stepWidth] : steps_)
            if (pointCount >= from)
                width = stepWidth;
        return width;
    }

  private:
    std::vector<std::pair<uint32_t, size_t>> steps_;  // from this count on, this width
};

size_t decimalWidth(uint64_t number) {
    size_t digits = 1;
    while (number >= 10) {
        number /= 10;
        ++digits;
    }
    return digits;
}

}  // namespace

size_t longestSavedLine(std::span<const uint8_t> container, TextId unnamed) {
    size_t longestUnnamed = 0;
    for (WideView text : unnamedTexts(unnamed))
        longestUnnamed = std::max(longestUnnamed, escapeXmlUtf8(text).size());
    const MileWidths mileWidths;
    const WideView unnamedName = pick(unnamed, UiLanguage::English);
    size_t longest = TRACK_POINT_BUFFER;
    for (const StateInfo& state : StateTable) {
        // Each record is taken as it is read, while its bytes are at hand; a block that is
        // refused in the end counts for nothing.
        size_t stateLongest = 0;
        uint32_t number = 0;
        const bool valid =
            readStateRecords(container, state.fipsCode, [&](const StoredSection& record) {
                ++number;
                // The escaped name's bytes, from the stored bytes where they need no conversion.
                size_t name = 0;
                if (record.nameLength == 0) {
                    name = longestUnnamed;
                } else if (!headerOfNoName(record) && isAscii(record.name, record.nameLength)) {
                    name = escapedAsciiSize(record.name, record.nameLength);
                } else {
                    const RoadSection section = sectionOf(record, number, unnamedName);
                    name = storedWithoutName(section, unnamed) ? longestUnnamed
                                                               : escapeXmlUtf8(section.name).size();
                }
                const size_t stretch =
                    record.pointCount < 2
                        ? 0
                        : STRETCH_SUFFIX_START.size() + 3 + 2 * mileWidths.of(record.pointCount);
                // "<trk><name>", "XX / ", the name, "  #", the number, "</name><trkseg>\n"; a
                // stretch adds "  miles ", two miles and an en dash of three bytes.
                stateLongest = std::max(stateLongest, TRACK_START.size() + 5 + name + 3 +
                                                          decimalWidth(number) + stretch +
                                                          TRACK_NAME_END.size());
            });
        if (valid)
            longest = std::max(longest, stateLongest);
    }
    return longest;
}

SavedSheetResult readSavedSheet(const ByteReader& read, std::span<const uint8_t> container,
                                TextId unnamed, size_t lineLimit) {
    SavedSheetResult result;
    auto failed = [&](Problem problem) {
        result.problem = problem;
        result.rows.clear();
        return result;
    };
    ByteStream stream{read, std::vector<uint8_t>(SAVED_SHEET_CHUNK)};
    std::string line;

    const std::string_view start = DOCUMENT_START;
    const size_t declarationEnd = start.find('\n') + 1;
    // The declaration, after a byte-order mark when one was put in front; its line end is the
    // file's.
    LineStatus status = nextLine(stream, lineLimit + UTF8_BYTE_ORDER_MARK.size() + 1, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::Line)
        return failed(Problem::NotWayledger);
    if (line.starts_with(UTF8_BYTE_ORDER_MARK))
        line.erase(0, UTF8_BYTE_ORDER_MARK.size());
    if (line.ends_with("\r\n")) {
        stream.crlf = true;
        line.erase(line.size() - 2, 1);
    }
    if (line != start.substr(0, declarationEnd))
        return failed(Problem::NotWayledger);
    const std::string_view root = start.substr(declarationEnd);
    status = nextLine(stream, lineLimit, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::Line)
        return failed(Problem::NotWayledger);
    if (stream.foreignEnd) {
        // The root element the writer makes, with another line end than the declaration's.
        const bool sameRoot = stream.crlf
                                  ? line == root
                                  : line.size() == root.size() + 1 && line.ends_with("\r\n") &&
                                        line.starts_with(root.substr(0, root.size() - 1));
        return failed(sameRoot ? Problem::Changed : Problem::NotWayledger);
    }
    if (line != root)
        return failed(Problem::NotWayledger);

    CatalogStates catalog{container, pick(unnamed, UiLanguage::English), {}, {}, {}};
    const auto texts = unnamedTexts(unnamed);
    for (size_t language = 0; language < LANGUAGE_COUNT; ++language)
        catalog.escapedUnnamed[language] = escapeXmlUtf8(texts[language]);
    std::vector<StretchCheck> stretchChecks;
    std::vector<MicrodegreePoint> points;
    std::string piece;
    // The rows' lengths are measured on helper threads while the file is read on.
    RowMeasurer measured;
    size_t rowCount = 0;
    for (uint32_t track = 1;; ++track) {
        // A fault where a track should start is told as that track's.
        result.track = track;
        status = nextLine(stream, std::max(lineLimit, RECORDED_TRACK_START_MAX), line);
        if (status != LineStatus::Line)
            return failed(lineProblem(status));
        // Past the catalog's limit only a recorded part's track start may run.
        if (line.size() > lineLimit && !isRecordedTrackStart(line))
            return failed(Problem::Damaged);
        if (!startsWith(line, TRACK_START)) {
            if (stream.foreignEnd)
                return failed(Problem::Changed);
            if (line == DOCUMENT_END)
                break;
            return failed(Problem::Damaged);
        }
        SheetEntry row;
        std::optional<StretchCheck> check;
        const Problem problem =
            readTrack(stream, line, piece, lineLimit, catalog, unnamed, result, row, check, points);
        if (problem != Problem::None)
            return failed(problem);
        if (check) {
            check->row = rowCount;
            check->track = track;
            stretchChecks.push_back(std::move(*check));
        }
        measured.add(std::move(row));
        ++rowCount;
        result.trackName.clear();
    }
    result.track = 0;
    // Nothing may follow the end of the document; what does was put there by another program.
    status = nextLine(stream, 1, line);
    if (status == LineStatus::Failed)
        return failed(Problem::Unreadable);
    if (status != LineStatus::End)
        return failed(Problem::Changed);
    result.rows = measured.finish();
    // A stretch's miles and a recorded part's, now measured, must be the ones its name gives.
    for (const StretchCheck& check : stretchChecks) {
        if (check.recorded) {
            std::string_view base;
            std::string_view miles;
            splitRecordedSuffix(check.name, base, miles);  // as when the track was read
            if (mileText(result.rows[check.row].miles) != miles) {
                result.track = check.track;
                result.trackName = displayName(check.name);
                return failed(Problem::RecordedMismatch);
            }
            continue;
        }
        const SectionStretch& stretch = *result.rows[check.row].stretch;
        std::string_view sectionName;
        StretchMiles miles;
        splitStretchSuffix(check.name, sectionName, miles);  // as when the track was read
        if (mileText(stretch.startMile) != miles.from || mileText(stretch.endMile) != miles.to) {
            result.track = check.track;
            result.trackName = displayName(check.name);
            return failed(Problem::StretchMismatch);
        }
    }
    return result;
}

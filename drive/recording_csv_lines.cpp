// The CSV side of a recording's read: a header that names latitude and longitude, then a
// point a row.
#include <algorithm>

#include "drive/recording_reader_state.h"
#include "drive/recording_values.h"
#include "drive/text_spaces.h"

using namespace recording;

void RecordingReader::State::split(std::string_view line) {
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

bool RecordingReader::State::header(std::string_view line, size_t from) {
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
            else if ((name == "lon" || name == "lng" || name == "long" || name == "longitude") &&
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

bool RecordingReader::State::row(std::string_view line, size_t from) {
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

size_t RecordingReader::State::lines(bool atEnd) {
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

#include "tests/support/logger_gpx.h"

#include <cstdio>

namespace {

// The proleptic Gregorian date of `days` since 1970-01-01 (days to civil, by eras of 400 years).
void civilFromDays(int64_t days, int64_t& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

int64_t floorDivide(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

std::string fixTimeText(int64_t millis) {
    const int64_t seconds = floorDivide(millis, 1000);
    const int64_t days = floorDivide(seconds, 86400);
    const int64_t ofDay = seconds - days * 86400;
    int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(year), month, day, static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60));
    return text;
}

std::string fixDateText(int64_t millis) {
    return fixTimeText(millis).substr(0, 10);
}

std::string loggerGpx(const MadeTrack& track, const char* name, LoggerLayout layout) {
    const char* end = layout.crlf ? "\r\n" : "\n";
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + end +
                       "<gpx version=\"1.1\" creator=\"Pocket Logger 4.2\" "
                       "xmlns=\"http://www.topografix.com/GPX/1/1\">" +
                       end + "<trk><name>" + name + "</name><trkseg>" + end;
    char line[160];
    for (const RecordedPoint& p : track.points) {
        std::snprintf(
            line, sizeof line, "<trkpt lat=\"%.6f\" lon=\"%.6f\">%s<time>%s</time></trkpt>%s",
            p.latitudeMicro * 1e-6, p.longitudeMicro * 1e-6,
            layout.elevation ? "<ele>2500.0</ele>" : "", fixTimeText(p.timeMillis).c_str(), end);
        text += line;
    }
    return text + "</trkseg></trk>" + end + "</gpx>" + end;
}

#include "gpx/gpx_file_name.h"

#include <cstdio>

#include "sheet/number_text.h"

WideString gpxFileStem(const platform::LocalTime& time) {
    // 48 characters hold the stem whatever the fields: the clock only gives
    // four-digit years and two-digit fields, and snprintf cuts anything longer.
    char stem[48];
    std::snprintf(stem, sizeof stem, "%cWayledger-%04d%02d%02d-%02d%02d%02d",
                  static_cast<char>(platform::PATH_SEPARATOR), time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    WideString wide;
    for (const char* c = stem; *c; ++c) wide.push_back(static_cast<unsigned char>(*c));
    return wide;
}

WideString gpxFinalName(const WideString& folder, const WideString& stem, uint32_t attempt) {
    WideString name = folder + stem;
    if (attempt > 0) {
        name += u'-';
        name += decimalText(attempt);
    }
    name += u".gpx";
    return name;
}

WideString gpxTemporaryName(const WideString& finalName) {
    return finalName + u".partial";
}

#pragma once
// The points of the shared real traces (one <trkpt lat=".." lon=".."/> a line, no times), for
// trying the whole match on them; not a reader of GPX in general.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "drive/recorded_point.h"

inline std::vector<RecordedPoint> tracePoints(const std::string& path) {
    std::vector<RecordedPoint> points;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t lat = line.find("lat=\""), lon = line.find("lon=\"");
        if (line.find("<trkpt") == std::string::npos || lat == std::string::npos ||
            lon == std::string::npos)
            continue;
        RecordedPoint point;
        point.latitudeMicro =
            static_cast<int32_t>(std::lround(std::stod(line.substr(lat + 5)) * 1e6));
        point.longitudeMicro =
            static_cast<int32_t>(std::lround(std::stod(line.substr(lon + 5)) * 1e6));
        points.push_back(point);
    }
    return points;
}

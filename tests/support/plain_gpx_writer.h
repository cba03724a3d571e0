#pragma once
// The GPX document of a sheet written the plain way, one snprintf per line, handed to `sink`
// (a callable taking const char* and size_t) line by line. The tests hold the program's writer
// to its bytes; the benchmarks time both.
#include <cstdio>
#include <string>
#include <vector>

#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/state_table.h"
#include "gpx/gpx_writer.h"
#include "sheet/mileage_sheet.h"
#include "sheet/section_label.h"

template <typename Sink>
bool writePlainGpx(const MileageSheet& rows, Sink&& sink) {
    char line[110];
    auto put = [&](int length) {
        if (length <= 0 || static_cast<size_t>(length) >= sizeof line)
            return false;
        sink(line, static_cast<size_t>(length));
        return true;
    };
    const std::string header =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gpx version=\"1.1\" creator=\"Wayledger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
    sink(header.data(), header.size());
    for (const SheetEntry& row : rows) {
        WideString name = StateTable.at(static_cast<size_t>(row.stateIndex)).postalCode;
        name += u" / ";
        name += sectionLabel(row.section);
        const std::string piece = "<trk><name>" + escapeXmlUtf8(name) + "</name><trkseg>\n";
        sink(piece.data(), piece.size());
        for (const GeoPoint& point : decodePoints(row.section))
            if (!put(std::snprintf(line, sizeof line, "<trkpt lat=\"%.6f\" lon=\"%.6f\"/>\n",
                                   point.latitude, point.longitude)))
                return false;
        if (!put(std::snprintf(line, sizeof line, "</trkseg></trk>\n")))
            return false;
    }
    return put(std::snprintf(line, sizeof line, "</gpx>\n"));
}

#pragma once
// Streams a sheet as a GPX 1.1 document through a bounded pending buffer.
#include <cstddef>
#include <string>
#include <string_view>

#include "catalog/road_catalog.h"
#include "gpx/partial_file.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

constexpr size_t GPX_FLUSH_THRESHOLD = 65536;

// The declaration and the root start go out as one piece. The namespace is the
// targetNamespace of the GPX 1.1 schema.
constexpr std::string_view DOCUMENT_START =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Wayledger\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
constexpr std::string_view TRACK_START = "<trk><name>";
constexpr std::string_view TRACK_NAME_END = "</name><trkseg>\n";
constexpr std::string_view TRACK_END = "</trkseg></trk>\n";
constexpr std::string_view DOCUMENT_END = "</gpx>\n";
// Between a track name's postal code and the rest of it.
constexpr std::string_view TRACK_STATE_SEPARATOR = " / ";
static_assert(DOCUMENT_START.size() == 121);
static_assert(TRACK_START.size() + TRACK_NAME_END.size() == 27);
static_assert(TRACK_END.size() == 16 && DOCUMENT_END.size() == 7);

// One track point line. Any decoded coordinate fits: a 64-bit microdegree sum times 1e-6 has
// at most 14 integer digits, so a line stays far below the buffer.
constexpr size_t TRACK_POINT_BUFFER = 110;

// The track's name before escaping: postal code, " / ", the section label, and for a
// stretch its miles along the section; for a recorded part its title and its miles.
WideString trackName(const SheetEntry& row);
// The track point line of one vertex into `line`; its length, or 0 when it does not fit.
size_t trackPointLine(const GeoPoint& point, char (&line)[TRACK_POINT_BUFFER]);

std::string escapeXmlUtf8(WideView text);
// escapeXmlUtf8(text) appended to `out`.
void appendEscapedXmlUtf8(std::string& out, WideView text);
bool writeGpxDocument(const MileageSheet& rows, PartialFile& output);

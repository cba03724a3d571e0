#pragma once
// Streams a sheet as a GPX 1.1 document through a bounded pending buffer.
#include <string>

#include "gpx/partial_file.h"
#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"

constexpr size_t GPX_FLUSH_THRESHOLD = 65536;

std::string escapeXmlUtf8(WideView text);
bool writeGpxDocument(const MileageSheet& rows, PartialFile& output);

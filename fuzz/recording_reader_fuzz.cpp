// Feeds arbitrary bytes to the recording reader, which reads any GPX or CSV file the user
// opens: it must refuse what it does not take by its own rules, never throw, never read
// outside its buffers, decide the same whatever the chunks the bytes come in, and keep points
// only when it takes the whole file. The cleaning then runs over what was read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drive/drive_cleaning.h"
#include "drive/recording_reader.h"
#include "gpx/own_file_marks.h"

namespace {

bool inRange(const RecordedPoint& point) {
    return point.latitudeMicro >= -90000000 && point.latitudeMicro <= 90000000 &&
           point.longitudeMicro >= -180000000 && point.longitudeMicro <= 180000000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    // In pieces whose size follows the input's, so that tags, lines, references and UTF-8
    // sequences straddle the chunks at varying places; and whole, to compare.
    const RecordingRead pieces = readRecording(bytes, wayledgerFileMarks(), 1 + size % 509);
    const RecordingRead whole = readRecording(bytes, wayledgerFileMarks(), size + 1);
    if (pieces.problem != whole.problem || pieces.line != whole.line ||
        pieces.points.size() != whole.points.size() || pieces.nameUtf8 != whole.nameUtf8 ||
        pieces.firstTimeMillis != whole.firstTimeMillis)
        __builtin_trap();
    if (pieces.problem != RecordingProblem::None) {
        if (!pieces.points.empty())
            __builtin_trap();
        return 0;
    }
    if (pieces.points.empty() || pieces.line != 0 || pieces.format == RecordingFormat::Unknown ||
        pieces.nameUtf8.size() > RECORDING_NAME_LIMIT)
        __builtin_trap();
    for (size_t i = 0; i < pieces.points.size(); ++i)
        if (!inRange(pieces.points[i]) ||
            pieces.points[i].latitudeMicro != whole.points[i].latitudeMicro ||
            pieces.points[i].timeMillis != whole.points[i].timeMillis)
            __builtin_trap();
    const CleanedDrive cleaned = cleanDrive(pieces.points);
    if (cleaned.path.empty() || cleaned.gaps.count >= pieces.points.size() ||
        !(cleaned.gaps.miles >= 0) || !(cleaned.gaps.minutes >= 0))
        __builtin_trap();
    for (const RecordedPoint& point : cleaned.path)
        if (!inRange(point))
            __builtin_trap();
    return 0;
}

#include "drive/recording_reader_state.h"

#include <algorithm>

// A refusal ends the read where it stands: the reason and its line are kept, every point read
// so far is dropped, so that a refused file never gives part of a drive.
bool RecordingReader::State::refuse(RecordingProblem problem, size_t offset) {
    if (refused)
        return false;
    refused = true;
    offset = std::min(offset, pending.size());
    const auto after =
        std::count(pending.begin() + static_cast<std::ptrdiff_t>(offset), pending.end(), '\n');
    read.problem = problem;
    read.line = linesFed - static_cast<uint64_t>(after) + 1;
    read.points.clear();
    read.nameUtf8.clear();
    read.firstDate.clear();
    read.firstTimeMillis = NO_FIX_TIME;
    pending.clear();
    pending.shrink_to_fit();
    return false;
}

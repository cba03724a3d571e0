#include "gpx/own_file_marks.h"

#include "catalog/state_table.h"
#include "gpx/gpx_writer.h"

namespace {

constexpr std::string_view CREATOR_START = "creator=\"";

constexpr std::string_view creatorOf(std::string_view start) {
    const size_t from = start.find(CREATOR_START) + CREATOR_START.size();
    return start.substr(from, start.find('"', from) - from);
}

constexpr std::string_view WAYLEDGER_CREATOR = creatorOf(DOCUMENT_START);
static_assert(WAYLEDGER_CREATOR == "Wayledger");

}  // namespace

std::string_view wayledgerCreator() {
    return WAYLEDGER_CREATOR;
}

bool isSavedTrackName(std::string_view name) {
    if (name.size() < 2 || name.substr(2, TRACK_STATE_SEPARATOR.size()) != TRACK_STATE_SEPARATOR)
        return false;
    for (const StateInfo& state : StateTable)
        if (state.postalCode[0] == name[0] && state.postalCode[1] == name[1] &&
            state.postalCode[2] == 0)
            return true;
    return false;
}

OwnFileMarks wayledgerFileMarks() {
    return {WAYLEDGER_CREATOR, &isSavedTrackName};
}

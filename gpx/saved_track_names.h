#pragma once
// The shapes of the track names the writer makes: a section's ("XX / " its name, "  #" its
// number), a stretch's (a section's with its miles) and a recorded part's (its title and
// miles), taken apart as the file gives them, markup and all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gpx/gpx_writer.h"
#include "sheet/recorded_course.h"

namespace saved_sheet {

// A stretch's track name: the section's, then "  miles ", the start and end miles with three
// decimals and an en dash between them. A section's own name always ends in its number, so
// the two cannot be taken for each other.
struct StretchMiles {
    std::string_view from;
    std::string_view to;
};

// Whether `name` ends in "  miles D.DDD–D.DDD"; then `base` is the name before it.
bool splitStretchSuffix(std::string_view name, std::string_view& base, StretchMiles& miles);

// Whether `name` ends in "  miles D.DDD" with no dash, as a recorded part's does; then `base`
// is the name before it ("ID / " and the title) and `miles` the figure.
bool splitRecordedSuffix(std::string_view name, std::string_view& base, std::string_view& miles);

// The text a stretch's track name gives a mile, as the writer makes it.
std::string mileText(double mile);

struct TrackId {
    int state = -1;
    uint32_t number = 0;
    // Where "  #" and the number start: the name between " / " and there is the section's.
    size_t numberMark = 0;
};

// A track name the writer makes starts with a postal code and " / " and ends with "  #" and
// the section number in plain decimal; false for any other shape or code.
bool parseTrackId(std::string_view name, TrackId& id);

// The longest track start the writer makes of a recorded part: "<trk><name>", "XX / ", its
// title (each of its units at most the five bytes of "&amp;"), "  miles ", its miles,
// "</name><trkseg>\n". Its title is no name of the catalog, so the line has a bound of its
// own beside the catalog's.
constexpr size_t RECORDED_TRACK_START_MAX = TRACK_START.size() + 2 + TRACK_STATE_SEPARATOR.size() +
                                            5 * RECORDED_TITLE_MAX + RECORDED_SUFFIX_START.size() +
                                            RECORDED_MILES_TEXT_MAX + TRACK_NAME_END.size();

// Whether `line` is a whole track start whose name is a recorded part's.
bool isRecordedTrackStart(std::string_view line);

}  // namespace saved_sheet

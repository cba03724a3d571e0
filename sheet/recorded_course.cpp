#include "sheet/recorded_course.h"

#include "catalog/microdegree_range.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"

WideString recordedTitleText(WideView title) {
    WideString text(title.substr(0, RECORDED_TITLE_MAX));
    // A high surrogate whose low half was cut off would make no character at all.
    if (title.size() > RECORDED_TITLE_MAX && !text.empty() && text.back() >= 0xD800 &&
        text.back() <= 0xDBFF)
        text.pop_back();
    for (char16_t& c : text)
        if (c < 0x20 || c == 0x7F)
            c = u' ';
    return text;
}

double recordedLengthMiles(const std::vector<CoursePoint>& points) {
    return routeLengthMiles(points.data(), points.size());
}

WideString recordedTrackSuffix(double miles) {
    return WideString(RECORDED_SUFFIX_START) + classicFixed(miles, 3);
}

bool coursePointsInRange(const std::vector<CoursePoint>& points) {
    for (const CoursePoint& point : points)
        if (!inMicrodegreeRange(point.longitude, point.latitude))
            return false;
    return true;
}

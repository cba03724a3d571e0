#pragma once
// Routes made from the catalog's own section lines, for drives whose true roads are known: a
// part of one section, and a drive that crosses a state line on a road that goes on in the
// next state.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/road_catalog.h"
#include "matching/road_network.h"
#include "tests/support/made_track.h"

// Points of a section from the one nearest `fromMile` to the one nearest `toMile`, in driving
// order (backwards when toMile < fromMile).
inline std::vector<GeoPoint> sectionPart(const RoadNetwork& network, uint32_t s, double fromMile,
                                         double toMile) {
    const NetworkSection& section = network.sections[s];
    auto at = [&](double mile) {
        return static_cast<size_t>(
            std::lower_bound(section.measure.mileAt.begin(), section.measure.mileAt.end(), mile) -
            section.measure.mileAt.begin());
    };
    size_t a = std::min(at(fromMile), section.points.size() - 1);
    size_t b = std::min(at(toMile), section.points.size() - 1);
    std::vector<GeoPoint> part;
    if (a <= b)
        part.assign(section.points.begin() + a, section.points.begin() + b + 1);
    else
        for (size_t i = a + 1; i-- > b;) part.push_back(section.points[i]);
    return part;
}

// `miles` of road `name` up to the line in the first state, then `miles` of it beyond the
// line in the second: the first pair of their sections named so whose ends meet within 50 m.
// Both empty when the catalogs have no such pair.
struct StateLineCrossing {
    std::vector<GeoPoint> before;
    std::vector<GeoPoint> after;
};

inline StateLineCrossing roadAcrossStateLine(const RoadNetwork& first,
                                             const RoadCatalog& firstCatalog,
                                             const RoadNetwork& second,
                                             const RoadCatalog& secondCatalog,
                                             std::u16string_view name, double miles) {
    StateLineCrossing crossing;
    for (uint32_t f = 0; f < firstCatalog.size(); ++f) {
        if (firstCatalog[f].name != name)
            continue;
        for (uint32_t s = 0; s < secondCatalog.size(); ++s) {
            if (secondCatalog[s].name != name)
                continue;
            const NetworkSection& fs = first.sections[f];
            const NetworkSection& ss = second.sections[s];
            for (const bool firstEnd : {false, true})
                for (const bool secondEnd : {false, true}) {
                    const GeoPoint a = firstEnd ? fs.points.back() : fs.points.front();
                    const GeoPoint b = secondEnd ? ss.points.back() : ss.points.front();
                    if (metresBetween(a, b) > 50)
                        continue;
                    const double fm = fs.measure.mileAt.back(), sm = ss.measure.mileAt.back();
                    crossing.before = firstEnd ? sectionPart(first, f, fm - miles, fm)
                                               : sectionPart(first, f, miles, 0);
                    crossing.after = secondEnd ? sectionPart(second, s, sm, sm - miles)
                                               : sectionPart(second, s, 0, miles);
                    return crossing;
                }
        }
    }
    return crossing;
}

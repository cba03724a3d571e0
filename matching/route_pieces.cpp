#include "matching/route_pieces.h"

#include <algorithm>
#include <utility>

#include "drive/drive_cleaning.h"
#include "matching/match_candidates.h"
#include "matching/stretch_builder.h"
#include "sheet/route_length.h"

double pieceMiles(const DrivePiece& piece) {
    return piece.matched ? piece.stretch.miles : piece.recorded.miles;
}

double pointsMiles(std::span<const RecordedPoint> points, size_t first, size_t last) {
    return pathMiles(cleanDrive(points.subspan(first, last - first + 1)).path);
}

std::vector<DrivePiece> tidyPieces(const RoadNetworks& networks,
                                   std::span<const RecordedPoint> points,
                                   std::vector<DrivePiece> pieces) {
    for (DrivePiece& piece : pieces) {
        if (!piece.matched || piece.lastPoint <= piece.firstPoint)
            continue;
        // The straight line from its first point to its last: parked jitter inside a stretch
        // adds nothing to it, as it adds nothing to the stretch.
        const double across =
            greatCircleMetres(geoOf(points[piece.firstPoint]), geoOf(points[piece.lastPoint])) /
            METRES_PER_MILE;
        if (across * METRES_PER_MILE > 2 * TURN_BACK_METRES && piece.stretch.miles < 0.5 * across)
            piece.matched = false;
    }
    // Short stretches with recorded parts on both sides are a road crossed or touched by a
    // drive off the catalog, not rows of their own.
    for (size_t i = 0; i < pieces.size();) {
        if (!pieces[i].matched) {
            ++i;
            continue;
        }
        size_t end = i;
        double miles = 0;
        for (; end < pieces.size() && pieces[end].matched; ++end)
            miles += pieces[end].stretch.miles;
        if (miles < SHORTEST_ROW_MILES && end - i < pieces.size())
            for (size_t k = i; k < end; ++k) pieces[k].matched = false;
        i = end;
    }
    auto sameRun = [](const DrivePiece& a, const DrivePiece& b) {
        return a.matched && b.matched && a.stretch.stateIndex == b.stretch.stateIndex &&
               a.stretch.sectionIndex == b.stretch.sectionIndex &&
               a.stretch.forward == b.stretch.forward;
    };
    auto join = [&](DrivePiece& into, const DrivePiece& next) {
        into.lastPoint = next.lastPoint;
        if (into.matched) {
            const NetworkSection& section =
                networks.network(into.stretch.stateIndex).sections[into.stretch.sectionIndex];
            const uint32_t a =
                into.stretch.forward ? into.stretch.stretch.first : into.stretch.stretch.last;
            const uint32_t b =
                next.stretch.forward ? next.stretch.stretch.last : next.stretch.stretch.first;
            if (const auto joined = stretchBetween(section.measure, a, b)) {
                into.stretch.stretch = *joined;
                into.stretch.miles =
                    stretchLengthMiles(section.measure, joined->first, joined->last);
            }
        }
    };
    std::vector<DrivePiece> tidy;
    for (size_t i = 0; i < pieces.size(); ++i) {
        DrivePiece& piece = pieces[i];
        if (!tidy.empty() && sameRun(tidy.back(), piece)) {
            join(tidy.back(), piece);
            continue;
        }
        if (!tidy.empty() && i + 1 < pieces.size() && sameRun(tidy.back(), pieces[i + 1])) {
            const double miles = piece.matched
                                     ? piece.stretch.miles
                                     : pointsMiles(points, piece.firstPoint, piece.lastPoint);
            if (miles < SHORTEST_ROW_MILES)
                continue;  // the next piece joins the one before it
        }
        if (!tidy.empty() && !tidy.back().matched && !piece.matched) {
            tidy.back().lastPoint = piece.lastPoint;
            continue;
        }
        tidy.push_back(std::move(piece));
    }
    for (DrivePiece& piece : tidy) {
        if (!piece.matched)
            piece.recorded.points.assign(points.begin() + piece.firstPoint,
                                         points.begin() + piece.lastPoint + 1);
        else
            piece.recorded.points.clear();
    }
    return tidy;
}

std::vector<uint32_t> alsoSectionsOf(const RoadNetwork& network, const MatchedStretch& s) {
    const NetworkSection& section = network.sections[s.sectionIndex];
    std::vector<std::pair<uint32_t, double>> shared;
    for (uint32_t k = s.stretch.first; k < s.stretch.last; ++k) {
        const uint32_t segment = network.segmentStart[s.sectionIndex] + k;
        for (uint32_t i = network.sharedStart[segment]; i < network.sharedStart[segment + 1]; ++i) {
            const uint32_t other = network.sharedSections[i];
            auto it = std::find_if(shared.begin(), shared.end(),
                                   [&](const auto& e) { return e.first == other; });
            if (it == shared.end())
                shared.push_back({other, section.measure.steps[k]});
            else
                it->second += section.measure.steps[k];
        }
    }
    std::vector<uint32_t> also;
    for (const auto& [other, miles] : shared)
        if (miles >= 0.25 * s.miles)
            also.push_back(other);
    std::sort(also.begin(), also.end(), [&](uint32_t a, uint32_t b) {
        return std::make_pair(network.sections[a].routeClass, a) <
               std::make_pair(network.sections[b].routeClass, b);
    });
    return also;
}

/*
 * Turns the recorded points of a drive into pieces, in order: stretches of catalog sections where
 * a road was matched, recorded parts elsewhere. bestPath picks at most one candidate for each
 * point it takes, and PieceBuilder joins these choices, with the routed legs between them, into
 * pieces. After tidying, the recorded parts are cleaned and given their states, and the miles are
 * summed last, from the finished pieces.
 */
#include "matching/drive_match.h"

#include <utility>

#include "drive/drive_cleaning.h"
#include "matching/match_candidates.h"
#include "matching/match_path.h"
#include "matching/road_routes.h"
#include "matching/route_pieces.h"
#include "matching/stretch_builder.h"
#include "sheet/route_length.h"

DriveMatch matchDrive(const RoadNetworks& networks, const StateLines* lines,
                      std::span<const RecordedPoint> points,
                      const std::function<bool(size_t)>& keepGoing) {
    DriveMatch match;
    if (points.empty())
        return match;
    RoadRouter router(networks);
    MatchPath path = bestPath(networks, router, points, keepGoing);
    // keepGoing is handed to bestPath alone, so a stop leaves no pieces behind, and once the path
    // is found the rest runs to its end.
    if (path.stopped) {
        match.stopped = true;
        return match;
    }
    const std::vector<size_t>& taken = path.taken;
    const std::deque<Candidate>& candidates = path.candidates;
    const std::vector<uint32_t>& layerStart = path.layerStart;
    const std::vector<Choice>& chosen = path.chosen;
    const size_t layers = taken.size();

    // The chosen path walked point by point, the legs between two sections' candidates
    // included, into stretches and recorded parts.
    PieceBuilder builder(networks, points);
    for (size_t t = 0; t < layers; ++t) {
        const size_t point = taken[t];
        const Choice& choice = chosen[t];
        const bool wasOnRoad = t > 0 && chosen[t - 1].candidate >= 0;
        // A restart breaks the path between two taken points: the gap counts as off the road from
        // the earlier point on, and no legs are routed across it.
        if (t > 0 && choice.restart)
            builder.offRoad(taken[t - 1]);
        if (choice.candidate < 0) {
            // On leaving a road the recorded part begins at the last matched point, so that it
            // joins the stretch before it.
            builder.offRoad(wasOnRoad ? taken[t - 1] : point);
            continue;
        }
        // A choice counts from the start of its own layer: with layerStart[t] at 12, candidate 3
        // is candidates[15].
        const Candidate& c = candidates[layerStart[t] + choice.candidate];
        if (wasOnRoad && !choice.restart) {
            const Candidate& p = candidates[layerStart[t - 1] + chosen[t - 1].candidate];
            const double step =
                greatCircleMetres(geoOf(points[taken[t - 1]]), geoOf(points[point]));
            // The bound grows with the straight distance between the two points: 50 metres apart
            // gives 200. Both ends of a leg are booked to the later point.
            for (const RouteLeg& leg : router.routeLegs(p, c, 2 * step + 100.0)) {
                builder.onRoad(leg.stateIndex, leg.section, leg.fromAlong, point);
                builder.onRoad(leg.stateIndex, leg.section, leg.toAlong, point);
            }
        }
        builder.onRoad(c.stateIndex, c.position.section, c.position.alongMetres, point);
    }

    // The recorded parts cleaned and cut at the state lines, one piece per state part.
    std::vector<DrivePiece> tidy = tidyPieces(networks, points, builder.finish());
    // Starts as the state of the first matched piece, so that recorded parts before it have a
    // state to take when there are no state lines.
    int lastState = OUTSIDE_THE_STATES;
    for (const DrivePiece& piece : tidy)
        if (piece.matched) {
            lastState = piece.stretch.stateIndex;
            break;
        }
    for (DrivePiece& piece : tidy) {
        if (piece.matched) {
            lastState = piece.stretch.stateIndex;
            piece.stretch.alsoSections = alsoSectionsOf(networks.network(lastState), piece.stretch);
            match.pieces.push_back(std::move(piece));
            continue;
        }
        CleanedDrive cleaned = cleanDrive(piece.recorded.points);
        std::vector<StatePart> parts;
        if (lines) {
            parts = splitByState(*lines, cleaned.path);
        } else {
            // Without state lines the whole part goes to the state of the matched piece before it,
            // or the first one after. In a drive with no match at all, the roads nearest its
            // middle point decide.
            const int state =
                lastState != OUTSIDE_THE_STATES
                    ? lastState
                    : nearestRoadState(
                          networks, geoOf(piece.recorded.points[piece.recorded.points.size() / 2]));
            // Measured before the path is moved from on the next line.
            const double miles = pathMiles(cleaned.path);
            parts.push_back({state, std::move(cleaned.path), miles});
        }
        for (StatePart& part : parts) {
            DrivePiece recorded;
            // Parts cut from one piece all keep that piece's full point range.
            recorded.firstPoint = piece.firstPoint;
            recorded.lastPoint = piece.lastPoint;
            recorded.recorded = {part.state, std::move(part.points), part.miles};
            match.pieces.push_back(std::move(recorded));
        }
    }
    for (const DrivePiece& piece : match.pieces) {
        if (piece.matched) {
            match.matchedMiles += piece.stretch.miles;
            match.milesPerState[piece.stretch.stateIndex] += piece.stretch.miles;
        } else if (piece.recorded.stateIndex == OUTSIDE_THE_STATES) {
            // Miles outside every state stay out of milesPerState: 10 matched and 3 recorded in
            // one state plus 2 outside give 13 for the state and 2 here.
            match.outsideMiles += piece.recorded.miles;
        } else {
            match.milesPerState[piece.recorded.stateIndex] += piece.recorded.miles;
        }
        match.totalMiles += pieceMiles(piece);
    }
    return match;
}

/*
 * Turns the pieces of a matched drive into sheet rows and sums the match up in one line of text.
 */
#include "matching/matched_rows.h"

#include <cmath>

#include "sheet/number_text.h"

MileageSheet matchedSheetRows(const DriveMatch& match, const RoadNetworks& networks,
                              const std::function<const RoadCatalog&(int)>& catalogOf,
                              WideView title) {
    MileageSheet rows;
    for (const DrivePiece& piece : match.pieces) {
        if (piece.matched) {
            const MatchedStretch& s = piece.stretch;
            const RoadCatalog& catalog = catalogOf(s.stateIndex);
            // The same index is used in the catalog and in the network, so catalogOf must give the
            // sections in the order the network was built from.
            rows.push_back(stretchEntry(
                catalog[s.sectionIndex], s.stateIndex,
                networks.network(s.stateIndex).sections[s.sectionIndex].measure, s.stretch));
            continue;
        }
        if (piece.recorded.stateIndex == OUTSIDE_THE_STATES)
            continue;
        std::vector<CoursePoint> points;
        points.reserve(piece.recorded.points.size());
        for (const RecordedPoint& p : piece.recorded.points)
            points.push_back({p.longitudeMicro, p.latitudeMicro});
        rows.push_back(recordedEntry(piece.recorded.stateIndex, title, std::move(points)));
    }
    return rows;
}

WideString matchStatusText(const DriveMatch& match, size_t rows, UiLanguage language) {
    uint32_t states = 0;
    // A state counts only when some miles fell in it.
    for (const double miles : match.milesPerState) states += miles > 0;
    // A drive of no length shows 0 per cent instead of dividing by zero.
    const double share = match.totalMiles > 0 ? match.matchedMiles / match.totalMiles : 0.0;
    // The small addition undoes rounding below a whole number: 0.29 * 100.0 comes out as
    // 28.999999999999996 and would otherwise show as 28. It is far too small to lift a real 99.9
    // to 100.
    const auto percent = static_cast<uint32_t>(std::floor(share * 100.0 + 1e-9));
    WideString text = formatFixed(match.totalMiles, 1);
    text += pick(TextId::MatchMilesIn, language);
    text += decimalText(states);
    text += pick(states == 1 ? TextId::MatchStateOne : TextId::MatchStateMany, language);
    text += decimalText(percent);
    text += pick(TextId::MatchOnCatalogRoads, language);
    text += decimalText(static_cast<uint32_t>(rows));
    text += pick(rows == 1 ? TextId::MatchRowOne : TextId::MatchRowMany, language);
    return text;
}

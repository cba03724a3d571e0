// The state map's status strip: what lies under the cursor, and the candidate with the
// counties it runs through or its stretch.
#include "ui/map_strip_win32.h"

#include <cmath>
#include <vector>

#include "catalog/county_lookup.h"
#include "catalog/point_decoder.h"
#include "platform/win32/win_text.h"
#include "sheet/county_text.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "sheet/stretch_text.h"
#include "text/text_catalogue.h"
#include "ui/control_messages_win32.h"
#include "ui/painting_win32.h"

namespace {

constexpr int HOVER_STRIP_ID = 1;
constexpr int CANDIDATE_STRIP_ID = 2;

HWND createStrip(const MapWindow& map, int id) {
    HWND strip = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 1,
        1, map.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), map.setup.look->instance,
        nullptr);
    setControlFont(strip, map.font.get());
    return strip;
}

// Why the state is drawn without its counties, with where in the resource the fault lies.
WideString outlineProblemText(const OutlineReadResult& read, UiLanguage language) {
    WideString reason = pick(outlineFaultText(read.fault), language);
    if (read.fault != OutlineFault::Missing)
        reason += u" (" + decimalText(static_cast<uint32_t>(read.offset)) + u")";
    return filledText(pick(TextId::MapNoOutlines, language), reason);
}

}  // namespace

WideString idleHoverText(const MapWindow& map) {
    const UiLanguage language = map.setup.look->language;
    if (map.sceneFailure)
        return filledText(pick(TextId::MapSceneFailed, language),
                          pick(*map.sceneFailure, language));
    if (!map.sceneReady || map.scene.outlineRead.ok())
        return pick(TextId::MapHint, language);
    return outlineProblemText(map.scene.outlineRead, language);
}

void setStrip(HWND strip, WideString& kept, const WideString& text) {
    if (kept == text)
        return;
    kept = text;
    SetWindowTextW(strip, winText(kept));
}

void refreshCandidateText(MapWindow& map) {
    const UiLanguage language = map.setup.look->language;
    const CandidateChoice& candidate = candidateOf(map);
    WideString text;
    if (candidateLine(map) < 0) {
        text = pick(TextId::MapNoCandidate, language);
    } else {
        const auto line = static_cast<uint32_t>(candidateLine(map));
        text = sectionLabel(catalogOf(map)[line]);
        if (candidate.stretch) {
            text += u" \u2014 " +
                    stretchLengthText(language, stretchMiles(candidate), *candidate.stretch);
            setStrip(map.candidateStrip, map.candidateText, text);
            return;
        }
        if (candidate.stretchStart && *candidate.stretchStart < candidate.measure.mileAt.size()) {
            text += u" \u2014 " +
                    filledText(pick(TextId::MapStretchStart, language),
                               formatFixed(candidate.measure.mileAt[*candidate.stretchStart], 3));
            setStrip(map.candidateStrip, map.candidateText, text);
            return;
        }
        const std::vector<uint32_t> counties =
            map.scene.outlines.counties.empty() || !validLine(map, line)
                ? std::vector<uint32_t>{}
                : countiesAlong(map.scene.counties, linePoints(*map.scene.sections, line));
        const WideString through =
            throughCountiesText(language, map.scene.outlines.counties, counties);
        if (!through.empty())
            text += u" \u2014 " + through;
    }
    setStrip(map.candidateStrip, map.candidateText, text);
}

WideString hoverTextFor(const MapWindow& map, uint32_t line, ScreenPoint at) {
    const RoadSection& section = catalogOf(map)[line];
    WideString text =
        sectionLabel(section) + u" \u00b7 " + milesText(routeLengthMiles(decodePoints(section)));
    if (!map.scene.outlines.counties.empty()) {
        double x = 0, y = 0;
        screenToPlane(map.view, at, x, y);
        const CountyHit hit = countyAt(map.scene.counties, {static_cast<int32_t>(std::lround(x)),
                                                            static_cast<int32_t>(std::lround(y))});
        if (hit.county < map.scene.outlines.counties.size())
            text += u" \u00b7 " +
                    countyLabel(map.setup.look->language, map.scene.outlines.counties[hit.county]);
    }
    return text;
}

void layoutStrips(MapWindow& map) {
    RECT client{};
    GetClientRect(map.window, &client);
    const int top = client.bottom - stripHeight(map) + px(map, STRIP_PADDING / 2.0);
    const int left = px(map, 8), width = std::max<int>(client.right - 2 * left, 1);
    const int line = px(map, STRIP_LINE_HEIGHT);
    // A static control repaints only what a resize uncovers: the text it drew at the old
    // width, an ellipsis among it, would stay beside the new. Each line is painted whole.
    for (HWND strip : {map.hoverStrip, map.candidateStrip}) {
        MoveWindow(strip, left, strip == map.hoverStrip ? top : top + line, width, line, TRUE);
        InvalidateRect(strip, nullptr, TRUE);
    }
}

void createStrips(MapWindow& map) {
    map.hoverStrip = createStrip(map, HOVER_STRIP_ID);
    map.candidateStrip = createStrip(map, CANDIDATE_STRIP_ID);
}

LRESULT onColourStatic(HDC dc) {
    SetBkColor(dc, BACKGROUND_COLOUR);
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    SetDCBrushColor(dc, BACKGROUND_COLOUR);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
}

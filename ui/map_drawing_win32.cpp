// The state map's picture: the state's area, its county and state lines, the roads, the
// search result, the sheet's rows, the candidate and its stretch, the scale bar and the
// legend, drawn into a picture of the map area that WM_PAINT shows.
#include "ui/map_drawing_win32.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

#include "paint/map_decimation.h"
#include "paint/map_fit.h"
#include "paint/map_labels.h"
#include "paint/map_overlays.h"
#include "paint/scale_bar.h"
#include "catalog/state_table.h"
#include "platform/win32/win_text.h"
#include "sheet/county_text.h"
#include "sheet/number_text.h"
#include "text/text_catalogue.h"
#include "ui/painting_win32.h"

namespace {

// Sizes in 96-dpi units.
constexpr int STRETCH_LINE_WIDTH = 5;
constexpr double STRETCH_MARKER_RADIUS = 6;
constexpr double CANDIDATE_MARKER_RADIUS = 5;
constexpr int CANDIDATE_HALO_WIDTH = 6;  // the light line under a highlighted one
// A candidate drawn smaller than this is ringed, so that it is seen at once.
constexpr int LOCATOR_BELOW = 24;
constexpr int LOCATOR_RADIUS = 18;
constexpr int LOCATOR_PEN = 2;

// The runs `width` pixels wide (see wide_lines_win32.h), or one pixel wide in a dotted `style`.
void drawRuns(MapWindow& map, HDC dc, const MapPolylines& runs, COLORREF colour, int width,
              int style = PS_SOLID) {
    if (runs.runLengths.empty())
        return;
    if (style != PS_SOLID) {
        OwnedPen pen(CreatePen(style, 1, colour));
        SelectedObject selected(dc, pen.get());
        PolyPolyline(dc, reinterpret_cast<const POINT*>(runs.points.data()),
                     reinterpret_cast<const DWORD*>(runs.runLengths.data()),
                     static_cast<DWORD>(runs.runLengths.size()));
        return;
    }
    WideLineLayer layer = startWideLines(map.wideMasks, dc, map.pictureSize, colour, width);
    addWideLines(layer, runs);
    finishWideLines(layer);
}

// The lines a few hundred at a time, so that neither the runs nor what the system makes of
// them for one call grow with the state: Texas's roads would need some 20 MB at once.
constexpr size_t LINES_PER_BATCH = 256;

void drawLinesInBatches(MapWindow& map, HDC dc, std::span<const uint32_t> lines, COLORREF colour,
                        int width) {
    // A short stretch over pixels this colour has drawn already is left out.
    map.drawn.reset(map.view.width, map.view.height);
    WideLineLayer layer = startWideLines(map.wideMasks, dc, map.pictureSize, colour, width);
    for (size_t first = 0; first < lines.size(); first += LINES_PER_BATCH) {
        map.runs.clear();
        decimateLines(*map.scene.sections,
                      lines.subspan(first, std::min(LINES_PER_BATCH, lines.size() - first)),
                      map.view, map.runs, &map.drawn);
        addWideLines(layer, map.runs);
    }
    finishWideLines(layer);
}

// The recorded parts of the state, each point projected and one left out where it falls on
// the pixel of the one before: a ten-hour drive is 36,000 points on a few hundred pixels.
void drawRecordedParts(MapWindow& map, HDC dc) {
    if (map.recordedParts.empty())
        return;
    map.runs.clear();
    for (const auto& part : map.recordedParts) {
        const size_t start = map.runs.points.size();
        for (const CoursePoint& point : part->points) {
            const ScreenPoint s =
                geoToScreen(map.view, {point.longitude * 1e-6, point.latitude * 1e-6});
            const DevicePoint at{static_cast<int32_t>(std::lround(s.x)),
                                 static_cast<int32_t>(std::lround(s.y))};
            if (map.runs.points.size() > start && map.runs.points.back().x == at.x &&
                map.runs.points.back().y == at.y)
                continue;
            map.runs.points.push_back(at);
        }
        const size_t count = map.runs.points.size() - start;
        if (count >= 2)
            map.runs.runLengths.push_back(static_cast<uint32_t>(count));
        else
            map.runs.points.resize(start);
    }
    drawRuns(map, dc, map.runs, MAP_RECORDED_COLOUR, px(map, 3));
}

// A drive opened in this run: its own line as a band under the sheet's rows, then what it was
// matched to over them, as wide as a sheet's row so that its own stretch rows show as matched.
constexpr int DRIVE_LINE_WIDTH = 7;
constexpr int DRIVE_MATCHED_WIDTH = 3;

void drawDriveLines(MapWindow& map, HDC dc, const MapLines& lines, COLORREF colour, int width) {
    map.runs.clear();
    decimateAllLines(lines, map.view, map.runs);
    drawRuns(map, dc, map.runs, colour, px(map, width));
}

void fillRect(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The state's area in the panel colour: every ring projected whole, filled by the odd rule.
void fillState(MapWindow& map, HDC dc) {
    const MapLines& rings = map.scene.stateRings;
    if (rings.lineCount() == 0)
        return;
    std::vector<POINT> points;
    std::vector<INT> counts;
    points.reserve(rings.points.size());
    for (uint32_t r = 0; r < rings.lineCount(); ++r) {
        const std::span<const PlanePoint> ring = linePoints(rings, r);
        if (ring.size() < 3)
            continue;
        for (const PlanePoint& p : ring) {
            const ScreenPoint s = planeToScreen(map.view, p);
            points.push_back(
                {static_cast<LONG>(std::lround(s.x)), static_cast<LONG>(std::lround(s.y))});
        }
        counts.push_back(static_cast<INT>(ring.size()));
    }
    if (counts.empty())
        return;
    SetPolyFillMode(dc, ALTERNATE);
    SetDCBrushColor(dc, PANEL_COLOUR);
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    SelectedObject pen(dc, GetStockObject(NULL_PEN));
    PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
}

int markerPen(const MapWindow& map) {
    return std::max(1, px(map, 1.5));
}

void drawMarker(const MapWindow& map, HDC dc, ScreenPoint at, COLORREF fill = MARKER_COLOUR,
                COLORREF edge = ROUTE_COLOUR, double radius = CANDIDATE_MARKER_RADIUS) {
    const int r = px(map, radius);
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    SetDCBrushColor(dc, fill);
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    OwnedPen pen(CreatePen(PS_SOLID, markerPen(map), edge));
    SelectedObject selectedPen(dc, pen.get());
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
}

// A marker as a disc labels keep off: its radius, the pen and the pixel Ellipse adds.
ScreenDisc markerDisc(const MapWindow& map, ScreenPoint at, double radius) {
    return {at, static_cast<double>(px(map, radius) + markerPen(map) + 1)};
}

// The ring round a line drawn smaller than LOCATOR_BELOW, where it is drawn: its centre and
// radius, the pen's middle.
std::optional<ScreenDisc> locatorRing(const MapWindow& map, uint32_t line) {
    const PlaneBox& box = map.scene.sections->boxes[line];
    const ScreenPoint a = planeToScreen(map.view, {box.minX, box.minY});
    const ScreenPoint b = planeToScreen(map.view, {box.maxX, box.maxY});
    if (std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) >= px(map, LOCATOR_BELOW))
        return std::nullopt;
    return ScreenDisc{{std::round((a.x + b.x) / 2), std::round((a.y + b.y) / 2)},
                      static_cast<double>(px(map, LOCATOR_RADIUS))};
}

// The line drawn bold with a light halo under it, its ends marked, and ringed when it is small.
void drawHighlighted(MapWindow& map, HDC dc, uint32_t line, COLORREF colour) {
    const uint32_t one[] = {line};
    map.runs.clear();
    decimateLines(*map.scene.sections, one, map.view, map.runs);
    drawRuns(map, dc, map.runs, MAP_HALO_COLOUR, px(map, CANDIDATE_HALO_WIDTH));
    drawRuns(map, dc, map.runs, colour, px(map, 4));
    const std::span<const PlanePoint> points = linePoints(*map.scene.sections, line);
    if (points.empty())
        return;
    if (const std::optional<ScreenDisc> ring = locatorRing(map, line)) {
        const int r = static_cast<int>(ring->radius);
        const int cx = static_cast<int>(ring->centre.x), cy = static_cast<int>(ring->centre.y);
        OwnedPen pen(CreatePen(PS_SOLID, px(map, LOCATOR_PEN), colour));
        SelectedObject selectedPen(dc, pen.get());
        SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    }
    drawMarker(map, dc, planeToScreen(map.view, points.front()));
    drawMarker(map, dc, planeToScreen(map.view, points.back()));
}

void drawStretchMarker(const MapWindow& map, HDC dc, PlanePoint at) {
    drawMarker(map, dc, planeToScreen(map.view, at), MAP_HALO_COLOUR, MAP_STRETCH_COLOUR,
               STRETCH_MARKER_RADIUS);
}

// The stretch over the candidate in its own colour, its ends marked; or the first point of one
// being chosen.
void drawStretch(MapWindow& map, HDC dc) {
    const int32_t line = candidateLine(map);
    if (!validLine(map, line))
        return;
    const CandidateChoice& candidate = candidateOf(map);
    const std::span<const PlanePoint> points =
        linePoints(*map.scene.sections, static_cast<uint32_t>(line));
    if (candidate.stretch && candidate.stretch->last < points.size()) {
        const LinePart stretch[] = {
            {static_cast<uint32_t>(line), candidate.stretch->first, candidate.stretch->last}};
        const MapLines part = partLines(*map.scene.sections, stretch);
        map.runs.clear();
        decimateAllLines(part, map.view, map.runs);
        drawRuns(map, dc, map.runs, MAP_STRETCH_COLOUR, px(map, STRETCH_LINE_WIDTH));
        drawStretchMarker(map, dc, part.points.front());
        drawStretchMarker(map, dc, part.points.back());
    } else if (candidate.stretchStart && *candidate.stretchStart < points.size()) {
        drawStretchMarker(map, dc, points[*candidate.stretchStart]);
    }
}

// What drawHighlighted and drawStretch draw round the candidate, as discs labels keep off:
// its end markers, the ring round it when small, its stretch's ends or the waiting start.
std::vector<ScreenDisc> candidateMarks(const MapWindow& map, uint32_t line) {
    std::vector<ScreenDisc> marks;
    const std::span<const PlanePoint> points = linePoints(*map.scene.sections, line);
    if (points.empty())
        return marks;
    for (const PlanePoint& end : {points.front(), points.back()})
        marks.push_back(markerDisc(map, planeToScreen(map.view, end), CANDIDATE_MARKER_RADIUS));
    if (const std::optional<ScreenDisc> ring = locatorRing(map, line))
        marks.push_back({ring->centre, ring->radius + px(map, LOCATOR_PEN) + 1});
    const CandidateChoice& candidate = candidateOf(map);
    std::vector<uint32_t> stretchEnds;
    if (candidate.stretch && candidate.stretch->last < points.size())
        stretchEnds = {candidate.stretch->first, candidate.stretch->last};
    else if (candidate.stretchStart && *candidate.stretchStart < points.size())
        stretchEnds = {*candidate.stretchStart};
    for (const uint32_t at : stretchEnds)
        marks.push_back(
            markerDisc(map, planeToScreen(map.view, points[at]), STRETCH_MARKER_RADIUS));
    return marks;
}

void drawText(const MapWindow& map, HDC dc, int x, int y, const WideString& text) {
    SelectedObject font(dc, map.font.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    TextOutW(dc, x, y, winText(text), static_cast<int>(text.size()));
}

SIZE textSize(const MapWindow& map, HDC dc, const WideString& text) {
    SelectedObject font(dc, map.font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, winText(text), static_cast<int>(text.size()), &size);
    return size;
}

void drawSample(HDC dc, int x, int y, int length, COLORREF colour, int width, int style) {
    OwnedPen pen(CreatePen(style, style == PS_SOLID ? width : 1, colour));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + length, y);
}

// A legend sample's end markers: the stretch's, as drawStretchMarker draws them, and the
// candidate's, as drawHighlighted draws them.
enum class SampleMarkers { None, Candidate, Stretch };

struct LegendEntry {
    TextId text;
    COLORREF colour;
    int width;
    SampleMarkers markers;
    int style;
};

// The legend's rows: the lines as drawn, a drive's line and what it was matched to while one
// comes into the state, a recorded part's and the stretch's only while there is one (or, for
// the room the fit keeps, always).
struct LegendWants {
    TextId countyLines = TextId::MapLegendCountyLines;
    bool drive = false;
    bool matched = false;
    bool recorded = false;
    bool stretch = false;
};

LegendWants legendWants(const MapWindow& map) {
    const TextId countyLines = map.stateIndex >= 0 && map.stateIndex < STATE_COUNT
                                   ? countyLinesLegendText(StateTable[map.stateIndex].fipsCode)
                                   : TextId::MapLegendCountyLines;
    return {countyLines, map.driveShown, map.driveShown && map.driveLines.matched.lineCount() > 0,
            !map.recordedParts.empty(), candidateOf(map).stretch.has_value()};
}

std::vector<LegendEntry> legendEntries(const LegendWants& wants) {
    std::vector<LegendEntry> entries = {
        {TextId::MapLegendStateLine, MAP_STATE_EDGE_COLOUR, 1, SampleMarkers::None, PS_SOLID},
        {wants.countyLines, SEPARATOR_COLOUR, 1, SampleMarkers::None, PS_DOT},
        {TextId::MapLegendRoads, MAP_ROAD_COLOUR, 1, SampleMarkers::None, PS_SOLID},
        {TextId::MapLegendResult, MAP_RESULT_COLOUR, 2, SampleMarkers::None, PS_SOLID},
        {TextId::MapLegendCandidate, ROUTE_COLOUR, 4, SampleMarkers::Candidate, PS_SOLID},
        {TextId::MapLegendSheet, MAP_SHEET_COLOUR, 3, SampleMarkers::None, PS_SOLID}};
    if (wants.drive)
        entries.push_back({TextId::MapLegendDrive, MAP_DRIVE_COLOUR, DRIVE_LINE_WIDTH,
                           SampleMarkers::None, PS_SOLID});
    if (wants.matched)
        entries.push_back({TextId::MapLegendMatched, MAP_MATCHED_COLOUR, DRIVE_MATCHED_WIDTH,
                           SampleMarkers::None, PS_SOLID});
    if (wants.recorded)
        entries.push_back(
            {TextId::MapLegendRecorded, MAP_RECORDED_COLOUR, 3, SampleMarkers::None, PS_SOLID});
    if (wants.stretch)
        entries.push_back({TextId::MapLegendStretch, MAP_STRETCH_COLOUR, STRETCH_LINE_WIDTH,
                           SampleMarkers::Stretch, PS_SOLID});
    return entries;
}

ScreenBox legendBoxOf(const MapWindow& map, HDC dc, const std::vector<LegendEntry>& entries) {
    int widest = 0;
    for (const LegendEntry& e : entries)
        widest =
            std::max<int>(widest, textSize(map, dc, pick(e.text, map.setup.look->language)).cx);
    return mapLegendBox(map.setup.look->dpiScale, widest, static_cast<int32_t>(entries.size()));
}

RECT rectOf(const ScreenBox& b) {
    return {static_cast<LONG>(b.left), static_cast<LONG>(b.top), static_cast<LONG>(b.right),
            static_cast<LONG>(b.bottom)};
}

// The scale bar's text at its widest, for the room kept for it.
constexpr const char16_t* WIDEST_SCALE_NUMBER = u"5000";

ScreenBox scaleBarBoxOf(const MapWindow& map, HDC dc, SIZE area) {
    const SIZE text = textSize(
        map, dc,
        WIDEST_SCALE_NUMBER + WideString(pick(TextId::MapMilesUnit, map.setup.look->language)));
    return mapScaleBarBox(map.setup.look->dpiScale, area.cy, text.cx, text.cy);
}

void drawLegend(MapWindow& map, HDC dc) {
    const UiLanguage language = map.setup.look->language;
    const std::vector<LegendEntry> entries = legendEntries(legendWants(map));
    const int line = px(map, MAP_LEGEND_LINE_HEIGHT), sample = px(map, MAP_LEGEND_SAMPLE_LENGTH);
    const int pad = px(map, MAP_LEGEND_PADDING);
    const auto rows = static_cast<int>(entries.size());
    const RECT box = rectOf(legendBoxOf(map, dc, entries));
    map.legendBox = box;
    fillRect(dc, box, MAP_LEGEND_COLOUR);
    {
        OwnedPen pen(CreatePen(PS_SOLID, 1, SEPARATOR_COLOUR));
        SelectedObject selected(dc, pen.get());
        SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    for (int i = 0; i < rows; ++i) {
        const LegendEntry& e = entries[static_cast<size_t>(i)];
        const int y = box.top + pad + i * line, middle = y + line / 2;
        const int width = e.width == 1 ? 1 : px(map, e.width);
        drawSample(dc, box.left + pad, middle, sample, e.colour, width, e.style);
        // The markers sit on the sample's ends, inside it, as they sit on a line's ends.
        const double radius =
            e.markers == SampleMarkers::Stretch ? STRETCH_MARKER_RADIUS : CANDIDATE_MARKER_RADIUS;
        const int inset = px(map, radius);
        const double left = box.left + pad + inset, right = box.left + pad + sample - inset;
        const ScreenPoint ends[] = {{left, static_cast<double>(middle)},
                                    {right, static_cast<double>(middle)}};
        for (const ScreenPoint& end : ends) {
            if (e.markers == SampleMarkers::Stretch)
                drawMarker(map, dc, end, MAP_HALO_COLOUR, MAP_STRETCH_COLOUR, radius);
            else if (e.markers == SampleMarkers::Candidate)
                drawMarker(map, dc, end);
        }
        const WideString text = pick(e.text, language);
        const SIZE size = textSize(map, dc, text);
        drawText(map, dc, box.left + pad * 2 + sample, y + (line - size.cy) / 2, text);
    }
}

void drawScaleBar(MapWindow& map, HDC dc, SIZE area) {
    const ScaleBar bar = chooseScaleBar(milesPerPixel(map.view), px(map, MAP_SCALE_BAR_MAX));
    if (bar.pixels <= 0)
        return;
    const ScaleBarPlace place = mapScaleBarPlace(map.setup.look->dpiScale, area.cy);
    const int x = place.x, y = place.y;
    const int length = static_cast<int>(std::lround(bar.pixels));
    const int tick = px(map, MAP_SCALE_BAR_TICK);
    OwnedPen pen(CreatePen(PS_SOLID, px(map, MAP_SCALE_BAR_PEN), STATIC_TEXT_COLOUR));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, x, y - tick, nullptr);
    LineTo(dc, x, y);
    LineTo(dc, x + length, y);
    LineTo(dc, x + length, y - tick - 1);
    // 0.5 mi zoomed far in; whole numbers otherwise.
    const WideString number =
        bar.miles >= 1.0
            ? decimalText(static_cast<uint32_t>(std::lround(bar.miles)))
            : formatFixed(bar.miles, bar.miles >= 0.1 ? 1 : (bar.miles >= 0.01 ? 2 : 3));
    const WideString text = number + pick(TextId::MapMilesUnit, map.setup.look->language);
    const SIZE size = textSize(map, dc, text);
    drawText(map, dc, x + length + px(map, MAP_SCALE_BAR_TEXT_GAP), y - size.cy + px(map, 2), text);
}

// Route names of the lit result (at most this many names) and county names, where they fit
// and clear of each other, the legend, the scale bar and the candidate.
constexpr size_t MAX_ROUTE_LABEL_NAMES = 40;
constexpr COLORREF MAP_COUNTY_NAME_COLOUR = RGB(128, 112, 100);
constexpr COLORREF MAP_ROUTE_NAME_COLOUR = RGB(12, 72, 80);  // the result's colour, darker

void drawLabels(MapWindow& map, HDC dc, SIZE area) {
    const MapLines& sections = *map.scene.sections;
    std::vector<RouteLabelAsk> routes;
    std::vector<WideString> names;
    const bool lit = !map.results.empty() && map.results.size() < sections.lineCount();
    if (lit) {
        const PlaneBox visible = visiblePlaneBox(map.view, 0.0);
        const RoadCatalog& roads = catalogOf(map);
        for (uint32_t line : map.results) {
            if (line >= sections.lineCount() || line >= roads.size())
                continue;
            const PlaneBox& box = sections.boxes[line];
            if (box.empty() || box.maxX < visible.minX || box.minX > visible.maxX ||
                box.maxY < visible.minY || box.minY > visible.maxY)
                continue;
            const WideString text = routeLabelText(roads[line].name);
            auto found = std::find(names.begin(), names.end(), text);
            if (found == names.end()) {
                if (names.size() == MAX_ROUTE_LABEL_NAMES)
                    continue;
                const SIZE size = textSize(map, dc, text);
                names.push_back(text);
                routes.push_back(
                    {{static_cast<double>(size.cx), static_cast<double>(size.cy)}, {}});
                found = names.end() - 1;
            }
            routes[static_cast<size_t>(found - names.begin())].lines.push_back(line);
        }
    }
    std::vector<LabelSize> countySizes;
    countySizes.reserve(map.scene.outlines.counties.size());
    for (const CountyOutline& county : map.scene.outlines.counties) {
        const SIZE size = textSize(map, dc, county.name);
        countySizes.push_back({static_cast<double>(size.cx), static_cast<double>(size.cy)});
    }
    const ScreenBox covered[] = {legendBoxOf(map, dc, legendEntries(legendWants(map))),
                                 scaleBarBoxOf(map, dc, area)};
    MapLabelInputs in;
    in.view = &map.view;
    in.sections = &sections;
    in.routes = routes;
    in.outlines = &map.scene.outlines;
    in.countyRings = &map.scene.countyRings;
    in.countyPoints = map.scene.countyLabelPoints;
    in.countySizes = countySizes;
    in.keepClear = covered;
    const int32_t candidate = candidateLine(map);
    std::vector<ScreenDisc> marks;
    if (validLine(map, candidate)) {
        in.candidate = linePoints(sections, static_cast<uint32_t>(candidate));
        in.candidateHalfWidth = px(map, CANDIDATE_HALO_WIDTH) / 2.0;
        marks = candidateMarks(map, static_cast<uint32_t>(candidate));
        in.marks = marks;
    }
    in.padding = px(map, 2);
    in.routeSpacing = px(map, 240);
    const std::vector<MapLabel> labels = placeMapLabels(in);
    LOGFONTW base{};
    GetObjectW(map.font.get(), sizeof(base), &base);
    SetBkMode(dc, TRANSPARENT);
    const UINT align = SetTextAlign(dc, TA_CENTER | TA_TOP | TA_NOUPDATECP);
    for (const MapLabel& label : labels) {
        const WideString& text =
            label.route ? names[label.id] : map.scene.outlines.counties[label.id].name;
        const double height =
            label.route ? routes[label.id].size.height : countySizes[label.id].height;
        // The text's top middle: from its centre up across its height, turned with it. GDI
        // turns text counterclockwise in tenths of a degree; the angle here runs clockwise.
        const double up = height * 0.5;
        const int x = static_cast<int>(std::lround(label.centre.x + std::sin(label.angle) * up));
        const int y = static_cast<int>(std::lround(label.centre.y - std::cos(label.angle) * up));
        LOGFONTW turned = base;
        turned.lfEscapement = turned.lfOrientation =
            static_cast<LONG>(std::lround(-label.angle * 1800.0 / 3.14159265358979323846));
        OwnedFont font(label.angle == 0.0 ? nullptr : CreateFontIndirectW(&turned));
        SelectedObject selected(dc, font ? font.get() : map.font.get());
        const int length = static_cast<int>(text.size());
        if (label.route) {
            // On its line: a halo of the map's background keeps the name readable over it.
            SetTextColor(dc, BACKGROUND_COLOUR);
            const int halo = std::max(px(map, 1), 1);
            for (const POINT d : {POINT{-halo, 0}, POINT{halo, 0}, POINT{0, -halo}, POINT{0, halo}})
                TextOutW(dc, x + d.x, y + d.y, winText(text), length);
        }
        SetTextColor(dc, label.route ? MAP_ROUTE_NAME_COLOUR : MAP_COUNTY_NAME_COLOUR);
        TextOutW(dc, x, y, winText(text), length);
    }
    SetTextAlign(dc, align);
}

}  // namespace

MapView fittedStateView(MapWindow& map, SIZE area) {
    return fittedClearView(map, area, sceneBox(map.scene), map.scene.stateRings.points,
                           px(map, FIT_MARGIN));
}

MapView fittedClearView(MapWindow& map, SIZE area, const PlaneBox& box,
                        std::span<const PlanePoint> keptClear, double margin) {
    const WindowDc dc(map.window);
    LegendWants every = legendWants(map);  // a drive's rows only where one comes in
    every.recorded = every.stretch = true;
    const ScreenBox covered[] = {legendBoxOf(map, dc.dc, legendEntries(every)),
                                 scaleBarBoxOf(map, dc.dc, area)};
    return fitMapViewClear(map.scene.plane, box, keptClear, area.cx, area.cy, margin, covered);
}

void renderMapPicture(MapWindow& map) {
    ++map.pictureRenders;
    map.pictureStale = false;
    const SIZE area = mapArea(map);
    if (!map.pictureDc || map.pictureSize.cx != area.cx || map.pictureSize.cy != area.cy) {
        WindowDc screen(map.window);
        map.picture = OwnedBitmap();
        map.pictureDc.emplace(screen.dc);
        map.picture = OwnedBitmap(CreateCompatibleBitmap(screen.dc, area.cx, area.cy));
        map.pictureSize = area;
    }
    if (!map.pictureDc || !map.pictureDc->dc || !map.picture)
        return;
    HDC dc = map.pictureDc->dc;
    SelectedObject bitmap(dc, map.picture.get());
    fillRect(dc, {0, 0, area.cx, area.cy}, BACKGROUND_COLOUR);
    fillState(map, dc);
    map.runs.clear();
    decimateAllLines(map.scene.countyRings, map.view, map.runs);
    // Dotted, so that a county line is never taken for a grey road beside it.
    drawRuns(map, dc, map.runs, SEPARATOR_COLOUR, 1, PS_DOT);
    map.runs.clear();
    decimateAllLines(map.scene.stateRings, map.view, map.runs);
    drawRuns(map, dc, map.runs, MAP_STATE_EDGE_COLOUR, px(map, 1));
    // A result of every section (no search text) lights up nothing: it would only hide the
    // roads under one colour. A lit line covers its road's pixels whole, so the roads under
    // the result are not drawn at all: with most of a state lit they were most of the work.
    const bool lit = map.results.size() < map.scene.sections->lineCount();
    if (lit && map.resultPicks.rank.size() == map.everyLine.size()) {
        map.unlitLines.clear();
        for (const uint32_t line : map.everyLine)
            if (map.resultPicks.rank[line] == NO_SECTION)
                map.unlitLines.push_back(line);
        drawLinesInBatches(map, dc, map.unlitLines, MAP_ROAD_COLOUR, 1);
    } else {
        drawLinesInBatches(map, dc, map.everyLine, MAP_ROAD_COLOUR, 1);
    }
    if (lit)
        drawLinesInBatches(map, dc, map.results, MAP_RESULT_COLOUR, px(map, 2));
    drawDriveLines(map, dc, map.driveLines.line, MAP_DRIVE_COLOUR, DRIVE_LINE_WIDTH);
    map.runs.clear();
    decimateLines(*map.scene.sections, map.sheetLines, map.view, map.runs);
    // A stretch on the sheet is drawn as the part it is, not as its whole section.
    decimateAllLines(partLines(*map.scene.sections, map.sheetParts), map.view, map.runs);
    drawRuns(map, dc, map.runs, MAP_SHEET_COLOUR, px(map, 3));
    drawDriveLines(map, dc, map.driveLines.matched, MAP_MATCHED_COLOUR, DRIVE_MATCHED_WIDTH);
    drawRecordedParts(map, dc);
    const int32_t candidate = candidateLine(map);
    if (validLine(map, map.shownLine) && map.shownLine != candidate)
        drawHighlighted(map, dc, static_cast<uint32_t>(map.shownLine), MAP_SHEET_COLOUR);
    if (validLine(map, candidate))
        drawHighlighted(map, dc, static_cast<uint32_t>(candidate), ROUTE_COLOUR);
    drawStretch(map, dc);
    drawLabels(map, dc, area);
    drawScaleBar(map, dc, area);
    drawLegend(map, dc);
}

void invalidateMapArea(const MapWindow& map) {
    const SIZE area = mapArea(map);
    const RECT rect = {0, 0, area.cx, area.cy};
    InvalidateRect(map.window, &rect, FALSE);
}

void redrawMap(MapWindow& map) {
    map.pictureStale = true;
    invalidateMapArea(map);
}

void paintMap(MapWindow& map) {
    PaintScope scope(map.window);
    const SIZE area = mapArea(map);
    // Until the scene is handed over there is nothing to draw: the map area is painted blank.
    if (map.sceneReady && map.pictureStale)
        renderMapPicture(map);
    if (!map.sceneReady || !map.pictureDc || !map.pictureDc->dc || !map.picture) {
        fillRect(scope.dc, {0, 0, area.cx, area.cy}, BACKGROUND_COLOUR);
        return;
    }
    const int dx = map.dragOffset.x, dy = map.dragOffset.y;
    // While dragging, the picture moves with the mouse; what it uncovers is background until
    // the drag pauses.
    if (dx != 0 || dy != 0) {
        if (dx > 0)
            fillRect(scope.dc, {0, 0, dx, area.cy}, BACKGROUND_COLOUR);
        if (dx < 0)
            fillRect(scope.dc, {area.cx + dx, 0, area.cx, area.cy}, BACKGROUND_COLOUR);
        if (dy > 0)
            fillRect(scope.dc, {0, 0, area.cx, dy}, BACKGROUND_COLOUR);
        if (dy < 0)
            fillRect(scope.dc, {0, area.cy + dy, area.cx, area.cy}, BACKGROUND_COLOUR);
    }
    SelectedObject bitmap(map.pictureDc->dc, map.picture.get());
    BitBlt(scope.dc, dx, dy, area.cx, area.cy, map.pictureDc->dc, 0, 0, SRCCOPY);
}

void paintStripBackground(MapWindow& map, HDC dc) {
    RECT client{};
    GetClientRect(map.window, &client);
    const SIZE area = mapArea(map);
    fillRect(dc, {0, area.cy, client.right, client.bottom}, BACKGROUND_COLOUR);
    OwnedPen pen(CreatePen(PS_SOLID, 1, SEPARATOR_COLOUR));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, 0, area.cy, nullptr);
    LineTo(dc, client.right, area.cy);
}

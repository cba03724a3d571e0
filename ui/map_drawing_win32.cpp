// The state map's picture: the state's area, its county and state lines, the roads, the
// search result, the sheet's rows, the candidate and its stretch, the scale bar and the
// legend, drawn into a picture of the map area that WM_PAINT shows.
#include "ui/map_drawing_win32.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "paint/map_decimation.h"
#include "paint/scale_bar.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "text/text_catalogue.h"
#include "ui/painting_win32.h"

namespace {

// Sizes in 96-dpi units.
constexpr int SCALE_BAR_MAX = 120;
constexpr int LEGEND_MARGIN = 8;  // from the map's corner
constexpr int LEGEND_LINE_HEIGHT = 18;
constexpr int LEGEND_SAMPLE_LENGTH = 32;  // long enough for a marker at each end
constexpr int LEGEND_PADDING = 6;
constexpr int STRETCH_LINE_WIDTH = 5;
constexpr double STRETCH_MARKER_RADIUS = 6;
constexpr double CANDIDATE_MARKER_RADIUS = 5;
// A candidate drawn smaller than this is ringed, so that it is seen at once.
constexpr int LOCATOR_BELOW = 24;
constexpr int LOCATOR_RADIUS = 18;

// A line `width` pixels wide is the one-pixel line drawn width x width times, shifted by a
// pixel each time: Wine draws a wide pen more than a hundred times slower than a thin one.
void drawRuns(HDC dc, const MapPolylines& runs, COLORREF colour, int width) {
    if (runs.runLengths.empty())
        return;
    OwnedPen pen(CreatePen(PS_SOLID, 1, colour));
    SelectedObject selected(dc, pen.get());
    const int passes = std::max(width, 1);
    const int first = -(passes - 1) / 2;
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    for (int dy = first; dy < first + passes; ++dy)
        for (int dx = first; dx < first + passes; ++dx) {
            SetViewportOrgEx(dc, origin.x + dx, origin.y + dy, nullptr);
            PolyPolyline(dc, reinterpret_cast<const POINT*>(runs.points.data()),
                         reinterpret_cast<const DWORD*>(runs.runLengths.data()),
                         static_cast<DWORD>(runs.runLengths.size()));
        }
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
}

// The lines a few hundred at a time, so that neither the runs nor what the system makes of
// them for one call grow with the state: Texas's roads would need some 20 MB at once.
constexpr size_t LINES_PER_BATCH = 256;

void drawLinesInBatches(MapWindow& map, HDC dc, std::span<const uint32_t> lines, COLORREF colour,
                        int width) {
    // A short stretch over pixels this colour has drawn already is left out.
    map.drawn.reset(map.view.width, map.view.height);
    for (size_t first = 0; first < lines.size(); first += LINES_PER_BATCH) {
        map.runs.clear();
        decimateLines(*map.scene.sections,
                      lines.subspan(first, std::min(LINES_PER_BATCH, lines.size() - first)),
                      map.view, map.runs, &map.drawn);
        drawRuns(dc, map.runs, colour, width);
    }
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
    drawRuns(dc, map.runs, MAP_RECORDED_COLOUR, px(map, 3));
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

void drawMarker(const MapWindow& map, HDC dc, ScreenPoint at, COLORREF fill = MARKER_COLOUR,
                COLORREF edge = ROUTE_COLOUR, double radius = CANDIDATE_MARKER_RADIUS) {
    const int r = px(map, radius);
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    SetDCBrushColor(dc, fill);
    SelectedObject brush(dc, GetStockObject(DC_BRUSH));
    OwnedPen pen(CreatePen(PS_SOLID, std::max(1, px(map, 1.5)), edge));
    SelectedObject selectedPen(dc, pen.get());
    Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
}

// The line drawn bold with a light halo under it, its ends marked, and ringed when it is small.
void drawHighlighted(MapWindow& map, HDC dc, uint32_t line, COLORREF colour) {
    const uint32_t one[] = {line};
    map.runs.clear();
    decimateLines(*map.scene.sections, one, map.view, map.runs);
    drawRuns(dc, map.runs, MAP_HALO_COLOUR, px(map, 6));
    drawRuns(dc, map.runs, colour, px(map, 4));
    const std::span<const PlanePoint> points = linePoints(*map.scene.sections, line);
    if (points.empty())
        return;
    const ScreenPoint first = planeToScreen(map.view, points.front());
    const ScreenPoint last = planeToScreen(map.view, points.back());
    const PlaneBox& box = map.scene.sections->boxes[line];
    const ScreenPoint a = planeToScreen(map.view, {box.minX, box.minY});
    const ScreenPoint b = planeToScreen(map.view, {box.maxX, box.maxY});
    if (std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) < px(map, LOCATOR_BELOW)) {
        const int r = px(map, LOCATOR_RADIUS);
        const int cx = static_cast<int>(std::lround((a.x + b.x) / 2));
        const int cy = static_cast<int>(std::lround((a.y + b.y) / 2));
        OwnedPen pen(CreatePen(PS_SOLID, px(map, 2), colour));
        SelectedObject selectedPen(dc, pen.get());
        SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    }
    drawMarker(map, dc, first);
    drawMarker(map, dc, last);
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
        // The stretch's points as a line of their own, so that the decimation clips them.
        MapLines part;
        part.points.assign(points.begin() + candidate.stretch->first,
                           points.begin() + candidate.stretch->last + 1);
        PlaneBox box;
        for (const PlanePoint& p : part.points) includePoint(box, p);
        part.lineStart = {0, static_cast<uint32_t>(part.points.size())};
        part.boxes = {box};
        part.bounds = box;
        map.runs.clear();
        decimateAllLines(part, map.view, map.runs);
        drawRuns(dc, map.runs, MAP_STRETCH_COLOUR, px(map, STRETCH_LINE_WIDTH));
        drawStretchMarker(map, dc, part.points.front());
        drawStretchMarker(map, dc, part.points.back());
    } else if (candidate.stretchStart && *candidate.stretchStart < points.size()) {
        drawStretchMarker(map, dc, points[*candidate.stretchStart]);
    }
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

void drawSample(HDC dc, int x, int y, int length, COLORREF colour, int width) {
    OwnedPen pen(CreatePen(PS_SOLID, width, colour));
    SelectedObject selected(dc, pen.get());
    MoveToEx(dc, x, y, nullptr);
    LineTo(dc, x + length, y);
}

// A legend sample's end markers: the stretch's, as drawStretchMarker draws them, and the
// candidate's, as drawHighlighted draws them.
enum class SampleMarkers { None, Candidate, Stretch };

void drawLegend(MapWindow& map, HDC dc) {
    const UiLanguage language = map.setup.look->language;
    struct Entry {
        TextId text;
        COLORREF colour;
        int width;
        SampleMarkers markers;
    };
    std::vector<Entry> entries = {
        {TextId::MapLegendRoads, MAP_ROAD_COLOUR, 1, SampleMarkers::None},
        {TextId::MapLegendResult, MAP_RESULT_COLOUR, 2, SampleMarkers::None},
        {TextId::MapLegendCandidate, ROUTE_COLOUR, 4, SampleMarkers::Candidate},
        {TextId::MapLegendSheet, MAP_SHEET_COLOUR, 3, SampleMarkers::None}};
    // A recorded drive and the stretch are named only while there is one on the map.
    if (!map.recordedParts.empty())
        entries.push_back({TextId::MapLegendRecorded, MAP_RECORDED_COLOUR, 3, SampleMarkers::None});
    if (candidateOf(map).stretch)
        entries.push_back({TextId::MapLegendStretch, MAP_STRETCH_COLOUR, STRETCH_LINE_WIDTH,
                           SampleMarkers::Stretch});
    const int line = px(map, LEGEND_LINE_HEIGHT), sample = px(map, LEGEND_SAMPLE_LENGTH);
    const int pad = px(map, LEGEND_PADDING), margin = px(map, LEGEND_MARGIN);
    int widest = 0;
    for (const Entry& e : entries)
        widest = std::max<int>(widest, textSize(map, dc, pick(e.text, language)).cx);
    const auto rows = static_cast<int>(entries.size());
    const RECT box = {margin, margin, margin + pad * 3 + sample + widest,
                      margin + pad * 2 + line * rows};
    map.legendBox = box;
    fillRect(dc, box, MAP_LEGEND_COLOUR);
    {
        OwnedPen pen(CreatePen(PS_SOLID, 1, SEPARATOR_COLOUR));
        SelectedObject selected(dc, pen.get());
        SelectedObject brush(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
    }
    for (int i = 0; i < rows; ++i) {
        const Entry& e = entries[static_cast<size_t>(i)];
        const int y = box.top + pad + i * line, middle = y + line / 2;
        const int width = e.width == 1 ? 1 : px(map, e.width);
        drawSample(dc, box.left + pad, middle, sample, e.colour, width);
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
    const ScaleBar bar = chooseScaleBar(milesPerPixel(map.view), px(map, SCALE_BAR_MAX));
    if (bar.pixels <= 0)
        return;
    const int x = px(map, 12), y = area.cy - px(map, 14);
    const int length = static_cast<int>(std::lround(bar.pixels));
    const int tick = px(map, 5);
    OwnedPen pen(CreatePen(PS_SOLID, px(map, 2), STATIC_TEXT_COLOUR));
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
    drawText(map, dc, x + length + px(map, 6), y - size.cy + px(map, 2), text);
}

}  // namespace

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
    drawRuns(dc, map.runs, SEPARATOR_COLOUR, 1);
    map.runs.clear();
    decimateAllLines(map.scene.stateRings, map.view, map.runs);
    drawRuns(dc, map.runs, MAP_STATE_EDGE_COLOUR, px(map, 1));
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
    map.runs.clear();
    decimateLines(*map.scene.sections, map.sheetLines, map.view, map.runs);
    drawRuns(dc, map.runs, MAP_SHEET_COLOUR, px(map, 3));
    drawRecordedParts(map, dc);
    const int32_t candidate = candidateLine(map);
    if (validLine(map, map.shownLine) && map.shownLine != candidate)
        drawHighlighted(map, dc, static_cast<uint32_t>(map.shownLine), MAP_SHEET_COLOUR);
    if (validLine(map, candidate))
        drawHighlighted(map, dc, static_cast<uint32_t>(candidate), ROUTE_COLOUR);
    drawStretch(map, dc);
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

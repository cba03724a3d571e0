// The state map's input: its views (fit, pan, zoom), picking a section or a stretch's points,
// the context menu, the mouse and the keys.
#include "ui/map_input_win32.h"

#include <windowsx.h>

#include <cmath>
#include <optional>

#include "paint/map_view.h"
#include "paint/section_picking.h"
#include "text/text_catalogue.h"
#include "ui/map_drawing_win32.h"
#include "ui/map_strip_win32.h"
#include "ui/popup_menu_win32.h"

namespace {

constexpr UINT MAP_MENU_ADD = 1;
constexpr UINT MAP_MENU_FIT_STATE = 2;
constexpr UINT MAP_MENU_FIT_SECTION = 3;
constexpr UINT MAP_MENU_WHOLE_SECTION = 4;
constexpr PopupMenuItem MAP_MENU_ITEMS[] = {{MAP_MENU_ADD, TextId::MapAdd},
                                            {MAP_MENU_FIT_STATE, TextId::MapFitState},
                                            {MAP_MENU_FIT_SECTION, TextId::MapFitSection},
                                            {MAP_MENU_WHOLE_SECTION, TextId::MapWholeSection}};

// Sizes in 96-dpi units.
constexpr int PICK_RADIUS = 6;
constexpr uint32_t STRETCH_BIG_STEP = 10;  // points a stretch's end moves with Shift
constexpr int PAN_STEP_DIVISOR = 8;        // an arrow key moves the map by this part of the window
constexpr double KEY_ZOOM_FACTOR = 1.5;
constexpr double WHEEL_ZOOM_FACTOR = 1.25;  // per notch

}  // namespace

// --- Views -----------------------------------------------------------------------------------

namespace {

void setView(MapWindow& map, const MapView& view) {
    map.view = view;
    redrawMap(map);
}

void fitState(MapWindow& map) {
    setView(map, fittedStateView(map, mapArea(map)));
}

}  // namespace

void fitLine(MapWindow& map, int32_t line) {
    if (validLine(map, line))
        fitBox(map, map.scene.sections->boxes[line],
               linePoints(*map.scene.sections, static_cast<uint32_t>(line)));
}

void fitBox(MapWindow& map, const PlaneBox& box, std::span<const PlanePoint> keptClear) {
    if (box.empty())
        return;
    const SIZE area = mapArea(map);
    setView(map, fittedClearView(map, area, box, keptClear, px(map, FIT_MARGIN * 3)));
}

// A line outside the view comes into it: moved to the middle when it fits at this scale,
// fitted otherwise.
void bringIntoView(MapWindow& map, int32_t line) {
    if (!validLine(map, line))
        return;
    const PlaneBox& box = map.scene.sections->boxes[line];
    if (box.empty() || !boxOutsideView(map.view, box))
        return;
    const ScreenPoint a = planeToScreen(map.view, {box.minX, box.minY});
    const ScreenPoint b = planeToScreen(map.view, {box.maxX, box.maxY});
    const double margin = 2.0 * px(map, FIT_MARGIN);
    if (std::fabs(b.x - a.x) + margin < map.view.width &&
        std::fabs(b.y - a.y) + margin < map.view.height)
        map.view = panMapView(map.view, map.view.width / 2.0 - (a.x + b.x) / 2,
                              map.view.height / 2.0 - (a.y + b.y) / 2);
    else
        fitLine(map, line);
}

namespace {

void zoomAt(MapWindow& map, double factor, ScreenPoint at) {
    setView(map, zoomMapView(map.view, factor, at));
}

ScreenPoint centreOf(const MapWindow& map) {
    return {map.view.width / 2.0, map.view.height / 2.0};
}

// --- Picking ---------------------------------------------------------------------------------

// Through the index once its thread has built it; until then by the scan, which answers the
// same.
PickHit pickAt(MapWindow& map, const PickSet& set, POINT at) {
    const ScreenPoint cursor{static_cast<double>(at.x), static_cast<double>(at.y)};
    if (!map.scene.pickIndex)
        return pickSectionByScan(*map.scene.sections, set, map.view, cursor, px(map, PICK_RADIUS));
    return pickSection(*map.scene.pickIndex, *map.scene.sections, set, map.view, cursor,
                       px(map, PICK_RADIUS));
}

void updateHover(MapWindow& map, POINT at) {
    PickHit hit = pickAt(map, map.resultPicks, at);
    if (hit.section == NO_SECTION)
        hit = pickAt(map, map.allPicks, at);
    map.hovered = hit.section;
    setStrip(map.hoverStrip, map.hoverText,
             hit.section == NO_SECTION
                 ? idleHoverText(map)
                 : hoverTextFor(map, hit.section,
                                {static_cast<double>(at.x), static_cast<double>(at.y)}));
}

// The result's section `section` becomes the candidate, unless it is already.
void pickResultSection(MapWindow& map, uint32_t section) {
    if (static_cast<int32_t>(section) != candidateLine(map) && map.setup.callbacks.pickSection)
        map.setup.callbacks.pickSection(map.setup.callbacks.context, section);
}

// The result's section under the point becomes the candidate; whether there was one.
bool pickResultAt(MapWindow& map, POINT at) {
    const PickHit hit = pickAt(map, map.resultPicks, at);
    if (hit.section == NO_SECTION)
        return false;
    pickResultSection(map, hit.section);
    return true;
}

// What a left click at `at` lands on: the candidate's line first, then the result, then any
// road of the state (the main window then lists it).
ClickHit clickAt(const MapWindow& map, POINT at) {
    const int32_t line = candidateLine(map);
    const std::span<const PlanePoint> candidate =
        validLine(map, line) ? linePoints(*map.scene.sections, static_cast<uint32_t>(line))
                             : std::span<const PlanePoint>{};
    const ScreenPoint cursor{static_cast<double>(at.x), static_cast<double>(at.y)};
    ClickHit hit = pickClick(map.scene.pickIndex.get(), *map.scene.sections, map.resultPicks,
                             candidate, map.view, cursor, px(map, PICK_RADIUS));
    if (!hit.candidatePoint && hit.section == NO_SECTION)
        hit = pickClick(map.scene.pickIndex.get(), *map.scene.sections, map.allPicks, candidate,
                        map.view, cursor, px(map, PICK_RADIUS));
    return hit;
}

bool isDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// What the map asks of the main window, which changes the candidate and has the map follow.
void chooseStretch(MapWindow& map, uint32_t a, uint32_t b) {
    if (map.setup.callbacks.chooseStretch)
        map.setup.callbacks.chooseStretch(map.setup.callbacks.context, a, b);
}

void startStretch(MapWindow& map, uint32_t point) {
    if (map.setup.callbacks.startStretch)
        map.setup.callbacks.startStretch(map.setup.callbacks.context, point);
}

// Back to the whole section: a stretch, or the first point of one, is dropped. Whether there
// was one.
bool dropStretch(MapWindow& map) {
    const CandidateChoice& candidate = candidateOf(map);
    const bool had = candidate.stretch || candidate.stretchStart;
    if (had && map.setup.callbacks.wholeSection)
        map.setup.callbacks.wholeSection(map.setup.callbacks.context);
    return had;
}

// A click on the candidate's point `point`: the first sets a new stretch's start, the second
// its end (the same point twice is no stretch: the whole section stays).
void clickStretchPoint(MapWindow& map, uint32_t point) {
    if (const std::optional<uint32_t> start = candidateOf(map).stretchStart)
        chooseStretch(map, *start, point);
    else
        startStretch(map, point);
}

// [ and ] move the stretch's start, with Ctrl its end, to the previous or next point (Shift:
// ten points), never past the other end or the section's ends.
void moveStretchEnd(MapWindow& map, bool forward) {
    const int32_t line = candidateLine(map);
    if (!validLine(map, line))
        return;
    const CandidateChoice& candidate = candidateOf(map);
    const auto count =
        static_cast<uint32_t>(linePoints(*map.scene.sections, static_cast<uint32_t>(line)).size());
    if (count < 2)
        return;
    const uint32_t step = isDown(VK_SHIFT) ? STRETCH_BIG_STEP : 1;
    const auto moved = [&](uint32_t from, uint32_t low, uint32_t high) {
        if (forward)
            return from + std::min(step, high - std::min(from, high));
        return from - std::min(step, from - std::min(from, low));
    };
    if (candidate.stretch) {
        const uint32_t first = candidate.stretch->first, last = candidate.stretch->last;
        if (isDown(VK_CONTROL))
            chooseStretch(map, first, moved(last, first + 1, count - 1));
        else
            chooseStretch(map, moved(first, 0, last - 1), last);
    } else if (candidate.stretchStart) {
        startStretch(map, moved(std::min(*candidate.stretchStart, count - 1), 0, count - 1));
    }
}

void addCandidate(MapWindow& map) {
    if (validLine(map, candidateLine(map)) && map.setup.callbacks.addCandidate)
        map.setup.callbacks.addCandidate(map.setup.callbacks.context);
}

void showMenu(MapWindow& map, POINT screen) {
    const UINT noCandidate[] = {MAP_MENU_ADD, MAP_MENU_FIT_SECTION, MAP_MENU_WHOLE_SECTION};
    const UINT noStretch[] = {MAP_MENU_WHOLE_SECTION};
    const bool present = validLine(map, candidateLine(map));
    const bool part = candidateOf(map).stretch || candidateOf(map).stretchStart;
    const UINT chosen = showPopupMenu(
        MAP_MENU_ITEMS, map.setup.look->language, screen, map.window,
        !present ? std::span<const UINT>(noCandidate)
                 : (part ? std::span<const UINT>{} : std::span<const UINT>(noStretch)));
    if (chosen == MAP_MENU_ADD)
        addCandidate(map);
    else if (chosen == MAP_MENU_FIT_STATE)
        fitState(map);
    else if (chosen == MAP_MENU_FIT_SECTION)
        fitLine(map, candidateLine(map));
    else if (chosen == MAP_MENU_WHOLE_SECTION)
        dropStretch(map);
}

}  // namespace

void onContextMenu(MapWindow& map, LPARAM lParam) {
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) {  // from the keyboard: at the middle of the map
        screen = {map.view.width / 2, map.view.height / 2};
        ClientToScreen(map.window, &screen);
    } else {
        // A right click on a section of the result makes it the candidate first, as a list
        // selects the row it is right-clicked on.
        POINT client = screen;
        ScreenToClient(map.window, &client);
        pickResultAt(map, client);
    }
    showMenu(map, screen);
}

// --- Mouse -----------------------------------------------------------------------------------

namespace {

bool inMapArea(const MapWindow& map, POINT at) {
    const SIZE area = mapArea(map);
    return at.x >= 0 && at.y >= 0 && at.x < area.cx && at.y < area.cy;
}

}  // namespace

void endDrag(MapWindow& map) {
    KillTimer(map.window, DRAG_PAUSE_TIMER);
    if (map.dragOffset.x != 0 || map.dragOffset.y != 0) {
        map.view = panMapView(map.view, map.dragOffset.x, map.dragOffset.y);
        map.downAt.x += map.dragOffset.x;
        map.downAt.y += map.dragOffset.y;
        map.dragOffset = {};
        redrawMap(map);
    }
}

void onButtonDown(MapWindow& map, POINT at) {
    SetFocus(map.window);
    if (!inMapArea(map, at))
        return;
    map.buttonDown = true;
    map.dragging = false;
    map.downAt = at;
    map.dragOffset = {};
    SetCapture(map.window);
}

void onMouseMove(MapWindow& map, POINT at) {
    if (map.buttonDown) {
        const int dx = at.x - map.downAt.x, dy = at.y - map.downAt.y;
        if (!map.dragging && (std::abs(dx) > GetSystemMetrics(SM_CXDRAG) ||
                              std::abs(dy) > GetSystemMetrics(SM_CYDRAG)))
            map.dragging = true;
        if (map.dragging) {
            map.dragOffset = {dx, dy};
            invalidateMapArea(map);
            SetTimer(map.window, DRAG_PAUSE_TIMER, DRAG_PAUSE_MS, nullptr);
        }
        return;
    }
    if (inMapArea(map, at))
        updateHover(map, at);
}

void onButtonUp(MapWindow& map, POINT at) {
    if (!map.buttonDown)
        return;
    map.buttonDown = false;
    ReleaseCapture();
    if (map.dragging) {
        map.dragging = false;
        map.dragOffset = {at.x - map.downAt.x, at.y - map.downAt.y};
        endDrag(map);
        return;
    }
    const ClickHit hit = clickAt(map, at);
    if (hit.candidatePoint)
        clickStretchPoint(map, *hit.candidatePoint);
    else if (hit.section != NO_SECTION)
        pickResultSection(map, hit.section);
}

void onDoubleClick(MapWindow& map, POINT at) {
    // On the candidate's line the candidate stays, though another result may lie nearer.
    if (!inMapArea(map, at))
        return;
    const ClickHit hit = clickAt(map, at);
    if (!hit.candidatePoint && hit.section == NO_SECTION)
        return;
    if (!hit.candidatePoint)
        pickResultSection(map, hit.section);
    // The double click's first click began a stretch that this one does not finish: the whole
    // section is added. A double click that ends a stretch adds the stretch.
    if (candidateOf(map).stretchStart)
        dropStretch(map);
    addCandidate(map);
}

void onWheel(MapWindow& map, WPARAM wParam, LPARAM lParam) {
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(map.window, &at);
    const double notches = GET_WHEEL_DELTA_WPARAM(wParam) / static_cast<double>(WHEEL_DELTA);
    if (!inMapArea(map, at))
        at = {map.view.width / 2, map.view.height / 2};
    zoomAt(map, std::pow(WHEEL_ZOOM_FACTOR, notches),
           {static_cast<double>(at.x), static_cast<double>(at.y)});
}

bool onSetCursor(const MapWindow& map) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(map.window, &at);
    if (!inMapArea(map, at))
        return false;
    const bool overResult = map.hovered != NO_SECTION &&
                            map.hovered < map.resultPicks.rank.size() &&
                            map.resultPicks.rank[map.hovered] != NO_SECTION;
    SetCursor(
        LoadCursorW(nullptr, map.dragging ? IDC_SIZEALL : (overResult ? IDC_HAND : IDC_ARROW)));
    return true;
}

// --- Keyboard --------------------------------------------------------------------------------

bool onKey(MapWindow& map, WPARAM key) {
    const double stepX = map.view.width / static_cast<double>(PAN_STEP_DIVISOR);
    const double stepY = map.view.height / static_cast<double>(PAN_STEP_DIVISOR);
    switch (key) {
        case VK_LEFT:
            setView(map, panMapView(map.view, stepX, 0));
            return true;
        case VK_RIGHT:
            setView(map, panMapView(map.view, -stepX, 0));
            return true;
        case VK_UP:
            setView(map, panMapView(map.view, 0, stepY));
            return true;
        case VK_DOWN:
            setView(map, panMapView(map.view, 0, -stepY));
            return true;
        case VK_ADD:
        case VK_OEM_PLUS:
            zoomAt(map, KEY_ZOOM_FACTOR, centreOf(map));
            return true;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            zoomAt(map, 1.0 / KEY_ZOOM_FACTOR, centreOf(map));
            return true;
        case VK_HOME:
            fitState(map);
            return true;
        case 'F':
            fitLine(map, candidateLine(map));
            return true;
        case VK_RETURN:
            addCandidate(map);
            return true;
        case 'M':
            if (isDown(VK_CONTROL) && map.setup.callbacks.showMainWindow) {
                map.setup.callbacks.showMainWindow(map.setup.callbacks.context);
                return true;
            }
            return false;
        case VK_ESCAPE:
            // The first Esc goes back to the whole section; one without a stretch closes.
            if (!dropStretch(map))
                DestroyWindow(map.window);
            return true;
        case VK_OEM_4:  // [
            moveStretchEnd(map, false);
            return true;
        case VK_OEM_6:  // ]
            moveStretchEnd(map, true);
            return true;
        case VK_APPS:
            onContextMenu(map, -1);
            return true;
        case VK_F10:
            if (isDown(VK_SHIFT)) {
                onContextMenu(map, -1);
                return true;
            }
            return false;
        default:
            return false;
    }
}

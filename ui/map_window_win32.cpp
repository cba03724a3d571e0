// The state map window: its object, class and place, its messages, loading a state's scene
// and following the main window.
#include "ui/map_first_place.h"
#include "ui/map_window_win32.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "catalog/state_table.h"
#include "platform/win32/win_text.h"
#include "text/text_catalogue.h"
#include "ui/map_drawing_win32.h"
#include "ui/map_input_win32.h"
#include "ui/map_scene_job_win32.h"
#include "ui/map_strip_win32.h"
#include "ui/map_window_state_win32.h"
#include "ui/map_window_testing_win32.h"
#include "ui/window_object_win32.h"

static_assert(sizeof(DevicePoint) == sizeof(POINT) && alignof(DevicePoint) == alignof(POINT),
              "decimated points go to PolyPolyline as they are");
static_assert(sizeof(uint32_t) == sizeof(DWORD));

namespace {

// Sizes in 96-dpi units.
constexpr int MAP_FIRST_WIDTH = 720;  // client area the map opens with, where it fits
constexpr int MAP_FIRST_HEIGHT = 560;
constexpr int MAP_MIN_WIDTH = 320;
constexpr int MAP_MIN_HEIGHT = 240;
constexpr int MAP_GAP = 8;  // between the main window and the map beside it

MapWindow* mapOf(HWND window) {
    if (!window || !IsWindow(window))
        return nullptr;
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != MAP_WINDOW_CLASS)
        return nullptr;
    return windowObject<MapWindow>(window);
}

// The lines of the sheet's rows of this state, in the sheet's order. A row is a copy of a
// section of the container, the same packed points: the rows are sorted by their points'
// address and found in one walk of the catalog, each at the first section that matches, so
// that a sheet of thousands of rows costs no walk of the catalog per row.
void refreshSheetLines(MapWindow& map) {
    map.sheetLines.clear();
    map.sheetParts.clear();
    map.recordedParts.clear();
    const MileageSheet& sheet = *map.setup.sheet;
    for (const SheetEntry& row : sheet)
        if (row.recorded && row.stateIndex == map.stateIndex)
            map.recordedParts.push_back(row.recorded);
    std::vector<std::pair<const uint8_t*, size_t>> rows;  // points, place in the sheet
    for (size_t r = 0; r < sheet.size(); ++r)
        if (sheet[r].stateIndex == map.stateIndex && !sheet[r].recorded)
            rows.emplace_back(sheet[r].section.packedPoints, r);
    if (rows.empty())
        return;
    std::sort(rows.begin(), rows.end());
    constexpr uint32_t NO_LINE = UINT32_MAX;
    std::vector<uint32_t> lineOf(rows.size(), NO_LINE);  // as rows
    const RoadCatalog& catalog = catalogOf(map);
    for (size_t i = 0; i < catalog.size(); ++i) {
        auto at = std::lower_bound(
            rows.begin(), rows.end(), catalog[i].packedPoints,
            [](const auto& row, const uint8_t* points) { return row.first < points; });
        for (; at != rows.end() && at->first == catalog[i].packedPoints; ++at) {
            uint32_t& line = lineOf[static_cast<size_t>(at - rows.begin())];
            if (line == NO_LINE && sheet[at->second].section.pointCount == catalog[i].pointCount)
                line = static_cast<uint32_t>(i);
        }
    }
    std::vector<std::pair<size_t, uint32_t>> found;  // place in the sheet, line
    for (size_t k = 0; k < rows.size(); ++k)
        if (lineOf[k] != NO_LINE)
            found.emplace_back(rows[k].second, lineOf[k]);
    std::sort(found.begin(), found.end());
    for (const auto& [place, line] : found) {
        if (const std::optional<SectionStretch>& stretch = sheet[place].stretch)
            map.sheetParts.push_back({line, stretch->first, stretch->last});
        else
            map.sheetLines.push_back(line);
    }
}

// The drives in the scene's plane, once the scene has come.
void refreshDriveLines(MapWindow& map) {
    map.driveLines = DriveLines{};
    map.driveShown = false;
    if (!map.sceneReady || !map.setup.drives)
        return;
    map.driveLines = driveLinesIn(*map.setup.drives, map.scene.plane);
    map.driveShown = driveLinesTouch(map.driveLines, sceneBox(map.scene));
}

// A recorded part has no line of the catalog: the view is fitted to its own points.
void fitRecordedPart(MapWindow& map, const RecordedCourse& part) {
    PlaneBox box;
    std::vector<PlanePoint> points;
    points.reserve(part.points.size());
    for (const CoursePoint& p : part.points) {
        points.push_back(toPlane(map.scene.plane, p.longitude, p.latitude));
        includePoint(box, points.back());
    }
    fitBox(map, box, points);
}

WideString titleFor(const MapWindow& map) {
    return WideString(pick(TextId::MapTitle, map.setup.look->language)) + u" \u2014 " +
           StateTable[static_cast<size_t>(map.stateIndex)].englishName;
}

void onSize(MapWindow& map) {
    const SIZE area = mapArea(map);
    map.view = resizeMapView(map.view, area.cx, area.cy);
    layoutStrips(map);
    redrawMap(map);
    InvalidateRect(map.window, nullptr, FALSE);
}

void onCreate(MapWindow& map) {
    map.font = OwnedFont(CreateFontW(-px(map, 15), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     CLEARTYPE_QUALITY, 0, L"Segoe UI"));
    createStrips(map);
}

// What the job of the last load has ready: the scene, fitted and drawn, then the pick index;
// or why there is no scene. A message of an earlier load finds another job and is dropped.
void takeFromJob(MapWindow& map, WPARAM generation) {
    if (!map.job || static_cast<WPARAM>(map.job->generation) != generation)
        return;
    SceneHandOver taken = takeFromSceneJob(*map.job, map.sceneReady);
    if (taken.failure) {
        map.sceneFailure = taken.failure;
        setStrip(map.hoverStrip, map.hoverText, idleHoverText(map));
    }
    if (taken.scene) {
        map.scene = std::move(*taken.scene);
        map.sceneReady = true;
        refreshDriveLines(map);  // before the fit, which keeps room for their legend rows
        const uint32_t lineCount = map.scene.sections->lineCount();
        map.everyLine.resize(lineCount);
        std::iota(map.everyLine.begin(), map.everyLine.end(), 0u);
        map.allPicks = makePickSet(lineCount, map.everyLine);
        const SIZE area = mapArea(map);
        map.view = fittedStateView(map, area);
        if (map.fitShownWhenReady && map.shownPart)
            fitRecordedPart(map, *map.shownPart);
        else if (map.fitShownWhenReady && validLine(map, map.shownLine))
            fitLine(map, map.shownLine);
        map.fitShownWhenReady = false;
        setStrip(map.hoverStrip, map.hoverText, idleHoverText(map));
        refreshCandidateText(map);
        redrawMap(map);
    }
    if (taken.pickIndex && map.sceneReady)
        map.scene.pickIndex = std::move(taken.pickIndex);
}

// The place and size the user gave the map, for the next time it opens in this run; not a
// minimised or maximised one.
void rememberPlace(const MapWindow& map) {
    if (!map.setup.lastPlace || IsIconic(map.window) || IsZoomed(map.window))
        return;
    RECT place{};
    if (GetWindowRect(map.window, &place))
        *map.setup.lastPlace = place;
}

LRESULT CALLBACK mapWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* setup = static_cast<const MapWindowSetup*>(create->lpCreateParams);
        if (!keepWindowObject<MapWindow>(window, [&] {
                auto map = std::make_unique<MapWindow>();
                map->setup = *setup;
                return map;
            }))
            return FALSE;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* map = windowObject<MapWindow>(window);
    if (!map)
        return DefWindowProcW(window, message, wParam, lParam);
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_CREATE:
            onCreate(*map);
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED)
                onSize(*map);
            return 0;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = {px(*map, MAP_MIN_WIDTH), px(*map, MAP_MIN_HEIGHT)};
            return 0;
        }
        case WM_ERASEBKGND:
            paintStripBackground(*map, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT:
            paintMap(*map);
            return 0;
        case WM_CTLCOLORSTATIC:
            return onColourStatic(reinterpret_cast<HDC>(wParam));
        case WM_LBUTTONDOWN:
            onButtonDown(*map, at);
            return 0;
        case WM_MOUSEMOVE:
            onMouseMove(*map, at);
            return 0;
        case WM_LBUTTONUP:
            onButtonUp(*map, at);
            return 0;
        case WM_LBUTTONDBLCLK:
            onDoubleClick(*map, at);
            return 0;
        case WM_CAPTURECHANGED:
            if (map->buttonDown && reinterpret_cast<HWND>(lParam) != window) {
                map->buttonDown = false;
                map->dragging = false;
                endDrag(*map);
            }
            return 0;
        case WM_TIMER:
            if (wParam == DRAG_PAUSE_TIMER)
                endDrag(*map);
            return 0;
        case WM_APP_SCENE_READY:
        case WM_APP_PICK_INDEX_READY:
        case WM_APP_SCENE_FAILED:
            takeFromJob(*map, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            onWheel(*map, wParam, lParam);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && onSetCursor(*map))
                return TRUE;
            break;
        case WM_CONTEXTMENU:
            onContextMenu(*map, lParam);
            return 0;
        case WM_KEYDOWN:
            if (onKey(*map, wParam))
                return 0;
            break;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F10 && onKey(*map, wParam))
                return 0;
            break;
        case WM_DESTROY:
            KillTimer(window, DRAG_PAUSE_TIMER);
            rememberPlace(*map);
            dropSceneJob(map->job);
            if (map->setup.callbacks.mapClosed)
                map->setup.callbacks.mapClosed(map->setup.callbacks.context);
            return 0;
        case WM_NCDESTROY:
            dropWindowObject<MapWindow>(window);
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerMapClass(HINSTANCE instance, HICON icon) {
    WNDCLASSW existing{};
    if (GetClassInfoW(instance, MAP_WINDOW_CLASS, &existing))
        return true;
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = mapWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = MAP_WINDOW_CLASS;
    return RegisterClassW(&windowClass) != 0;
}

// The first place (mapFirstPlace): beside the main window where the work area has room, else
// clear of its preview, Add section, sheet and Save; the place the user last gave the map in
// this run where there is one.
RECT firstPlace(const MapWindowSetup& setup) {
    if (setup.lastPlace && setup.lastPlace->right > setup.lastPlace->left)
        return *setup.lastPlace;
    RECT owner{};
    GetWindowRect(setup.owner, &owner);
    POINT client{};
    ClientToScreen(setup.owner, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(setup.owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const double scale = setup.look->dpiScale;
    const UINT dpi = static_cast<UINT>(std::lround(96 * scale));
    RECT outer = {0, 0, scaledBy(scale, MAP_FIRST_WIDTH),
                  scaledBy(scale, MAP_FIRST_HEIGHT + 2 * STRIP_LINE_HEIGHT + STRIP_PADDING)};
    AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    const PlaceRect kept = keptClientArea(scale);
    MapPlaceInputs in;
    in.owner = {owner.left, owner.top, owner.right, owner.bottom};
    in.keep = {client.x + kept.left, client.y + kept.top, client.x + kept.right,
               client.y + kept.bottom};
    in.work = {work.left, work.top, work.right, work.bottom};
    in.wantedWidth = outer.right - outer.left;
    in.wantedHeight = outer.bottom - outer.top;
    // The smallest the window may be dragged to, frame included.
    in.minWidth = scaledBy(scale, MAP_MIN_WIDTH);
    in.minHeight = scaledBy(scale, MAP_MIN_HEIGHT);
    in.gap = scaledBy(scale, MAP_GAP);
    const PlaceRect place = mapFirstPlace(in);
    return {place.left, place.top, place.right, place.bottom};
}

void takeResults(MapWindow& map, std::span<const uint32_t> results) {
    map.results.assign(results.begin(), results.end());
    map.resultPicks = makePickSet(map.loadedCount, map.results);
}

// The state's scene is built on a thread of its own (the last one's, if still building, stops
// and is freed there); what the main window shows is taken now, and the map is drawn when the
// scene comes (takeFromJob).
void loadState(MapWindow& map, const MapFollowed& followed) {
    map.stateIndex = std::clamp<int32_t>(map.setup.catalog->stateIndex, 0, STATE_COUNT - 1);
    map.shownLine = -1;
    map.shownPart.reset();
    map.fitShownWhenReady = false;
    map.hovered = NO_SECTION;
    map.sceneReady = false;
    map.sceneFailure.reset();
    map.everyLine.clear();
    map.allPicks = PickSet{};
    map.driveLines = DriveLines{};
    map.driveShown = false;
    map.loadedSections = catalogOf(map).data();
    map.loadedCount = static_cast<uint32_t>(catalogOf(map).size());
    std::shared_ptr<SceneJob> retired = dropSceneJob(map.job);
    map.job = startSceneJob(map.window, ++map.generation,
                            StateTable[static_cast<size_t>(map.stateIndex)].fipsCode,
                            catalogOf(map), std::move(map.scene), std::move(retired));
    map.scene = MapScene{};  // empty from here until the new one comes
    takeResults(map, followed.results);
    map.followedCandidate = candidateLine(map);
    refreshSheetLines(map);
    SetWindowTextW(map.window, winText(titleFor(map)));
    setStrip(map.hoverStrip, map.hoverText, idleHoverText(map));
    refreshCandidateText(map);
    redrawMap(map);
}

}  // namespace

HWND openMapWindow(HWND existing, const MapWindowSetup& setup, const MapFollowed& followed) {
    if (mapOf(existing)) {
        if (!IsWindowVisible(existing))
            ShowWindow(existing, SW_SHOW);
        if (IsIconic(existing))
            ShowWindow(existing, SW_RESTORE);
        SetForegroundWindow(existing);
        return existing;
    }
    if (!setup.look || !setup.catalog || !setup.sheet || !setup.candidate ||
        !registerMapClass(setup.look->instance, setup.look->appIcon))
        return nullptr;
    const RECT place = firstPlace(setup);
    HWND window =
        CreateWindowExW(0, MAP_WINDOW_CLASS, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, setup.owner,
                        nullptr, setup.look->instance, const_cast<MapWindowSetup*>(&setup));
    MapWindow* map = mapOf(window);
    if (!map)
        return nullptr;  // WM_NCCREATE could not make the object
    loadState(*map, followed);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    return window;
}

// The map draws from the main window's candidate as it is; what it keeps of it is only the
// line it last followed, so that a new candidate is brought into view once.
void mapFollow(HWND window, const MapFollowed& followed) {
    MapWindow* map = mapOf(window);
    if (!map)
        return;
    const RoadCatalog& catalog = catalogOf(*map);
    if (map->setup.catalog->stateIndex != map->stateIndex ||
        catalog.data() != map->loadedSections || catalog.size() != map->loadedCount) {
        loadState(*map, followed);
        return;
    }
    if (!std::equal(followed.results.begin(), followed.results.end(), map->results.begin(),
                    map->results.end()))
        takeResults(*map, followed.results);
    const int32_t line = candidateLine(*map);
    if (line != map->followedCandidate) {
        map->followedCandidate = line;
        map->shownLine = -1;
        bringIntoView(*map, line);
    }
    refreshCandidateText(*map);
    redrawMap(*map);
}

void mapSheetChanged(HWND window) {
    MapWindow* map = mapOf(window);
    if (!map)
        return;
    refreshSheetLines(*map);
    refreshDriveLines(*map);
    redrawMap(*map);
}

void mapShowSheetRow(HWND window, size_t row) {
    MapWindow* map = mapOf(window);
    if (!map || row >= map->setup.sheet->size())
        return;
    const SheetEntry& entry = (*map->setup.sheet)[row];
    const RoadCatalog& catalog = catalogOf(*map);
    if (entry.stateIndex != map->stateIndex)
        return;
    if (entry.recorded) {
        map->shownPart = entry.recorded;
        if (map->sceneReady)
            fitRecordedPart(*map, *entry.recorded);
        else
            map->fitShownWhenReady = true;
        return;
    }
    map->shownPart.reset();
    for (size_t i = 0; i < catalog.size(); ++i)
        if (catalog[i].packedPoints == entry.section.packedPoints &&
            catalog[i].pointCount == entry.section.pointCount) {
            map->shownLine = static_cast<int32_t>(i);
            if (map->sceneReady)
                fitLine(*map, map->shownLine);
            else
                map->fitShownWhenReady = true;
            return;
        }
}

void mapFollowOwnerVisibility(HWND window, bool ownerShown) {
    MapWindow* map = mapOf(window);
    if (!map)
        return;
    if (!ownerShown && IsWindowVisible(window)) {
        map->hiddenWithOwner = true;
        ShowWindow(window, SW_HIDE);
    } else if (ownerShown && map->hiddenWithOwner) {
        map->hiddenWithOwner = false;
        ShowWindow(window, SW_SHOWNA);
    }
}

MapView mapViewOf(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->view : MapView{};
}

const MapLines* mapSectionLinesOf(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->scene.sections.get() : nullptr;
}

bool mapSceneReady(HWND window) {
    const MapWindow* map = mapOf(window);
    return map && map->sceneReady;
}

bool mapPickIndexReady(HWND window) {
    const MapWindow* map = mapOf(window);
    return map && map->scene.pickIndex != nullptr;
}

WideString mapHoverText(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->hoverText : WideString();
}

WideString mapCandidateText(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->candidateText : WideString();
}

void drawMapPicture(HWND window) {
    if (MapWindow* map = mapOf(window)) {
        renderMapPicture(*map);
        invalidateMapArea(*map);
    }
}

uint64_t mapPictureRenders(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->pictureRenders : 0;
}

RECT mapLegendBox(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->legendBox : RECT{};
}

size_t mapCountyCount(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->scene.outlines.counties.size() : 0;
}

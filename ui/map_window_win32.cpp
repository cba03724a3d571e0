// The state map window: its object, placement, drawing, mouse and keyboard.
#include "ui/map_window_win32.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "catalog/county_lookup.h"
#include "catalog/outline_resource.h"
#include "catalog/point_decoder.h"
#include "catalog/state_table.h"
#include "paint/map_decimation.h"
#include "paint/map_lines.h"
#include "paint/map_view.h"
#include "paint/scale_bar.h"
#include "paint/section_picking.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "sheet/county_text.h"
#include "sheet/stretch_text.h"
#include "ui/control_messages_win32.h"
#include "ui/painting_win32.h"
#include "ui/popup_menu_win32.h"
#include "text/text_catalogue.h"
#include "ui/map_window_testing_win32.h"

static_assert(sizeof(DevicePoint) == sizeof(POINT) && alignof(DevicePoint) == alignof(POINT),
              "decimated points go to PolyPolyline as they are");
static_assert(sizeof(uint32_t) == sizeof(DWORD));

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
constexpr int MAP_FIRST_WIDTH = 720;  // client area the map opens with, where it fits
constexpr int MAP_FIRST_HEIGHT = 560;
constexpr int MAP_MIN_WIDTH = 320;
constexpr int MAP_MIN_HEIGHT = 240;
constexpr int MAP_GAP = 8;             // between the main window and the map beside it
constexpr int STRIP_LINE_HEIGHT = 20;  // one line of the status strip
constexpr int STRIP_PADDING = 6;
constexpr int FIT_MARGIN = 16;
constexpr int PICK_RADIUS = 6;
constexpr uint32_t STRETCH_BIG_STEP = 10;  // points a stretch's end moves with Shift
constexpr int PAN_STEP_DIVISOR = 8;        // an arrow key moves the map by this part of the window
constexpr double KEY_ZOOM_FACTOR = 1.5;
constexpr double WHEEL_ZOOM_FACTOR = 1.25;  // per notch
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

// Redraws the whole picture once a drag has paused this long.
constexpr UINT_PTR DRAG_PAUSE_TIMER = 1;
constexpr UINT DRAG_PAUSE_MS = 150;

// Posted to the map by the thread building a state's scene (wParam: the load's generation)
// when the scene is ready, and again when its pick index is.
constexpr UINT WM_APP_SCENE_READY = MAP_SCENE_READY_MESSAGE;
constexpr UINT WM_APP_PICK_INDEX_READY = MAP_SCENE_READY_MESSAGE + 1;

constexpr int HOVER_STRIP_ID = 1;
constexpr int CANDIDATE_STRIP_ID = 2;

// What the map of one state is drawn, picked and looked up from.
struct MapScene {
    StatePlane plane;
    // Shared with the thread that builds the pick index from it after the scene is handed over.
    std::shared_ptr<const MapLines> sections = std::make_shared<const MapLines>();
    MapLines stateRings;
    MapLines countyRings;
    StateOutlines outlines;
    CountyIndex counties;
    std::shared_ptr<const SectionPickIndex> pickIndex;  // null until built: picks scan
    double stateSqueeze = 1.0;
    WideString outlineProblem;  // why the state has no outlines; empty when it has them
};

// One state's scene built on a thread of its own, so that a state switch does not wait for
// it. The window and the thread share the job; whichever lets go last frees it, so neither
// waits for the other, and a job the window has let go of posts nothing more.
struct SceneJob {
    // Set before the thread starts and read by it alone after.
    uint64_t generation = 0;
    int32_t fipsCode = 0;
    UiLanguage language{};
    std::span<const uint8_t> outlineResource;
    // The state's sections without their names: their points lie in the catalog container,
    // which outlives every thread.
    RoadCatalog shapes;
    std::atomic<bool> abandoned{false};
    std::mutex lock;
    HWND window = nullptr;            // under lock; null once the window has let go
    std::unique_ptr<MapScene> scene;  // under lock: built and not yet taken
    std::shared_ptr<const SectionPickIndex> pickIndex;  // under lock
    // The last state's scene and job, freed by this job's thread: some 30 MB of Texas take the
    // window's thread milliseconds to give back.
    std::unique_ptr<MapScene> retiredScene;
    std::shared_ptr<SceneJob> retiredJob;
};

struct MapWindow {
    HWND window = nullptr;
    MapWindowSetup setup;
    int32_t stateIndex = -1;
    const RoadSection* loadedSections = nullptr;  // the catalog's storage the scene was built of
    uint32_t loadedCount = 0;                     // and its number of sections
    std::shared_ptr<SceneJob> job;                // the scene being built, or the last built
    uint64_t generation = 0;                      // of the last load
    bool sceneReady = false;
    bool fitShownWhenReady = false;  // "Show on map" came before the scene
    std::vector<uint32_t> results;
    PickSet resultPicks;
    PickSet allPicks;
    std::vector<uint32_t> everyLine;  // 0, 1, ... for every section
    int32_t candidate = -1;
    // The part of the candidate the main window will add, and its length; the first click of
    // a new one waits in stretchStart for the second.
    std::optional<SectionStretch> stretch;
    double stretchMiles = 0.0;
    std::optional<uint32_t> stretchStart;
    const SectionMeasure* measure = nullptr;  // the candidate's, owned by the main window
    std::vector<uint32_t> sheetLines;         // lines of the sheet's rows of this state
    int32_t shownLine = -1;                   // "Show on map" asked for this line
    MapScene scene;
    MapView view;
    OwnedFont font;
    HWND hoverStrip = nullptr;
    HWND candidateStrip = nullptr;
    WideString hoverText;
    WideString candidateText;
    uint32_t hovered = NO_SECTION;
    RECT legendBox{};  // where the legend was last drawn
    // The picture of the map area as last drawn, blitted by WM_PAINT, shifted while dragging.
    std::optional<MemoryDc> pictureDc;
    OwnedBitmap picture;
    SIZE pictureSize{};
    MapPolylines runs;  // reused by every drawing
    DrawnPixels drawn;  // what one colour has drawn of the picture so far
    // The left button: where it went down, and whether it has become a drag.
    bool buttonDown = false;
    bool dragging = false;
    POINT downAt{};
    POINT dragOffset{};
    bool hiddenWithOwner = false;
};

MapWindow* mapOf(HWND window) {
    if (!window || !IsWindow(window))
        return nullptr;
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != MAP_WINDOW_CLASS)
        return nullptr;
    return reinterpret_cast<MapWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

int px(const MapWindow& map, double units) {
    return scaledBy(map.setup.look->dpiScale, units);
}

int stripHeight(const MapWindow& map) {
    return px(map, 2 * STRIP_LINE_HEIGHT + STRIP_PADDING);
}

// The client area the map is drawn in, above the status strip.
SIZE mapArea(const MapWindow& map) {
    RECT client{};
    GetClientRect(map.window, &client);
    return {std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom - stripHeight(map), 1)};
}

const RoadCatalog& catalogOf(const MapWindow& map) {
    return map.setup.catalog->roads;
}

bool validLine(const MapWindow& map, int64_t line) {
    return line >= 0 && line < static_cast<int64_t>(map.scene.sections->lineCount());
}

// A section of the loaded catalog, drawn or not yet.
bool inCatalog(const MapWindow& map, int64_t line) {
    return line >= 0 && line < static_cast<int64_t>(map.loadedCount);
}

// --- The scene of a state -------------------------------------------------------------------

void readOutlines(MapScene& scene, const SceneJob& job) {
    const OutlineReadResult read =
        readStateOutlines(job.outlineResource, job.fipsCode, scene.outlines);
    if (read.ok()) {
        scene.outlineProblem.clear();
        return;
    }
    scene.outlines = StateOutlines{};
    WideString reason = pick(outlineFaultText(read.fault), job.language);
    if (read.fault != OutlineFault::Missing)
        reason += u" (" + decimalText(static_cast<uint32_t>(read.offset)) + u")";
    scene.outlineProblem = filledText(pick(TextId::MapNoOutlines, job.language), reason);
}

// Everything but the view, which the window fits to its size once it takes the scene.
std::unique_ptr<MapScene> buildScene(const SceneJob& job) {
    auto built = std::make_unique<MapScene>();
    MapScene& scene = *built;
    readOutlines(scene, job);
    scene.plane = statePlaneFor(scene.outlines, job.shapes);
    scene.sections = std::make_shared<const MapLines>(sectionLines(job.shapes, scene.plane));
    const auto rings = static_cast<uint32_t>(scene.outlines.rings.size());
    const uint32_t stateRings = std::min(scene.outlines.stateRingCount, rings);
    scene.stateRings = ringLines(scene.outlines, 0, stateRings, scene.plane);
    scene.countyRings = ringLines(scene.outlines, stateRings, rings - stateRings, scene.plane);
    scene.counties = buildCountyIndex(scene.outlines, scene.plane);
    PlaneBox whole = scene.sections->bounds;
    includeBox(whole, scene.stateRings.bounds);
    // The squeeze of the state fitted at any size.
    scene.stateSqueeze = fitMapView(scene.plane, whole, 1, 1, 0).squeeze;
    return built;
}

// Stores what `store` moves into the job and tells the window, unless it has let go.
template <typename Store>
bool handOver(SceneJob& job, UINT message, Store&& store) {
    const std::lock_guard<std::mutex> held(job.lock);
    if (!job.window)
        return false;
    store();
    PostMessageW(job.window, message, static_cast<WPARAM>(job.generation), 0);
    return true;
}

// The scene first, so that the map is drawn as soon as it can be, then the pick index from
// the same lines; until then a pick scans.
void runSceneJob(const std::shared_ptr<SceneJob>& job) {
    job->retiredScene.reset();
    job->retiredJob.reset();
    try {
        std::unique_ptr<MapScene> scene = buildScene(*job);
        RoadCatalog().swap(job->shapes);  // read by this thread alone, and no more
        const std::shared_ptr<const MapLines> lines = scene->sections;
        const double squeeze = scene->stateSqueeze;
        if (!handOver(*job, WM_APP_SCENE_READY, [&] { job->scene = std::move(scene); }) ||
            job->abandoned)
            return;
        auto index = std::make_shared<const SectionPickIndex>(buildPickIndex(*lines, squeeze));
        handOver(*job, WM_APP_PICK_INDEX_READY, [&] { job->pickIndex = std::move(index); });
    } catch (...) {
        // Out of memory on the way: the map stays empty, or picks go on scanning.
    }
}

// The window lets go of its job: a thread still building posts nothing more. Answers the job,
// for whoever frees it.
std::shared_ptr<SceneJob> dropJob(MapWindow& map) {
    if (!map.job)
        return nullptr;
    map.job->abandoned = true;
    {
        const std::lock_guard<std::mutex> held(map.job->lock);
        map.job->window = nullptr;
    }
    return std::move(map.job);
}

// The scene of the state now loaded, built on a new thread, which also frees the last one's.
void startSceneJob(MapWindow& map) {
    auto job = std::make_shared<SceneJob>();
    job->retiredJob = dropJob(map);
    job->retiredScene = std::make_unique<MapScene>(std::move(map.scene));
    map.scene = MapScene{};
    job->generation = ++map.generation;
    job->fipsCode = StateTable[static_cast<size_t>(map.stateIndex)].fipsCode;
    job->language = map.setup.look->language;
    job->outlineResource = platform::outlineResource();
    const RoadCatalog& catalog = catalogOf(map);
    job->shapes.reserve(catalog.size());
    for (const RoadSection& section : catalog)
        job->shapes.push_back(
            {{}, section.packedPoints, section.pointCount, section.sectionNumber});
    job->window = map.window;
    map.job = job;
    try {
        std::thread(runSceneJob, job).detach();
    } catch (...) {
        // No thread to be had: built here, handed over the same way.
        runSceneJob(job);
    }
}

PlaneBox stateBox(const MapWindow& map) {
    PlaneBox whole = map.scene.sections->bounds;
    includeBox(whole, map.scene.stateRings.bounds);
    return whole;
}

// The lines of the sheet's rows of this state, in the sheet's order. A row is a copy of a
// section of the container, the same packed points: the rows are sorted by their points'
// address and found in one walk of the catalog, each at the first section that matches, so
// that a sheet of thousands of rows costs no walk of the catalog per row.
void refreshSheetLines(MapWindow& map) {
    map.sheetLines.clear();
    const MileageSheet& sheet = *map.setup.sheet;
    std::vector<std::pair<const uint8_t*, size_t>> rows;  // points, place in the sheet
    for (size_t r = 0; r < sheet.size(); ++r)
        if (sheet[r].stateIndex == map.stateIndex)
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
    for (const auto& [place, line] : found) map.sheetLines.push_back(line);
}

std::span<const PlanePoint> linePoints(const MapLines& lines, uint32_t line) {
    return {lines.points.data() + lines.lineStart[line],
            lines.points.data() + lines.lineStart[line + 1]};
}

void setStrip(HWND strip, WideString& kept, const WideString& text) {
    if (kept == text)
        return;
    kept = text;
    SetWindowTextW(strip, winText(kept));
}

WideString idleHoverText(const MapWindow& map) {
    return map.scene.outlineProblem.empty()
               ? WideString(pick(TextId::MapHint, map.setup.look->language))
               : map.scene.outlineProblem;
}

void refreshCandidateText(MapWindow& map) {
    const UiLanguage language = map.setup.look->language;
    WideString text;
    if (!inCatalog(map, map.candidate)) {
        text = pick(TextId::MapNoCandidate, language);
    } else {
        const auto line = static_cast<uint32_t>(map.candidate);
        text = sectionLabel(catalogOf(map)[line]);
        if (map.stretch) {
            text += u" \u2014 " + stretchLengthText(language, map.stretchMiles, *map.stretch);
            setStrip(map.candidateStrip, map.candidateText, text);
            return;
        }
        if (map.stretchStart && map.measure && *map.stretchStart < map.measure->mileAt.size()) {
            text +=
                u" \u2014 " + filledText(pick(TextId::MapStretchStart, language),
                                         formatFixed(map.measure->mileAt[*map.stretchStart], 3));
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

// --- Drawing ---------------------------------------------------------------------------------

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
    if (!validLine(map, map.candidate))
        return;
    const std::span<const PlanePoint> points =
        linePoints(*map.scene.sections, static_cast<uint32_t>(map.candidate));
    if (map.stretch && map.stretch->last < points.size()) {
        // The stretch's points as a line of their own, so that the decimation clips them.
        MapLines part;
        part.points.assign(points.begin() + map.stretch->first,
                           points.begin() + map.stretch->last + 1);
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
    } else if (map.stretchStart && *map.stretchStart < points.size()) {
        drawStretchMarker(map, dc, points[*map.stretchStart]);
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
    // The stretch is named only while there is one on the map.
    if (map.stretch)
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

void renderPicture(MapWindow& map) {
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
    drawLinesInBatches(map, dc, map.everyLine, MAP_ROAD_COLOUR, 1);
    // A result of every section (no search text) lights up nothing: it would only hide the
    // roads under one colour.
    if (map.results.size() < map.scene.sections->lineCount()) {
        drawLinesInBatches(map, dc, map.results, MAP_RESULT_COLOUR, px(map, 2));
    }
    map.runs.clear();
    decimateLines(*map.scene.sections, map.sheetLines, map.view, map.runs);
    drawRuns(dc, map.runs, MAP_SHEET_COLOUR, px(map, 3));
    if (validLine(map, map.shownLine) && map.shownLine != map.candidate)
        drawHighlighted(map, dc, static_cast<uint32_t>(map.shownLine), MAP_SHEET_COLOUR);
    if (validLine(map, map.candidate))
        drawHighlighted(map, dc, static_cast<uint32_t>(map.candidate), ROUTE_COLOUR);
    drawStretch(map, dc);
    drawScaleBar(map, dc, area);
    drawLegend(map, dc);
}

void invalidateMap(const MapWindow& map) {
    const SIZE area = mapArea(map);
    const RECT rect = {0, 0, area.cx, area.cy};
    InvalidateRect(map.window, &rect, FALSE);
}

// Until the scene is handed over there is nothing to draw: the map area is painted blank.
void redraw(MapWindow& map) {
    if (map.sceneReady)
        renderPicture(map);
    invalidateMap(map);
}

void paint(MapWindow& map) {
    PaintScope scope(map.window);
    const SIZE area = mapArea(map);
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

// --- Views -----------------------------------------------------------------------------------

void setView(MapWindow& map, const MapView& view) {
    map.view = view;
    redraw(map);
}

void fitState(MapWindow& map) {
    const SIZE area = mapArea(map);
    setView(map, fitMapView(map.scene.plane, stateBox(map), area.cx, area.cy, px(map, FIT_MARGIN)));
}

void fitLine(MapWindow& map, int32_t line) {
    if (!validLine(map, line) || map.scene.sections->boxes[line].empty())
        return;
    const SIZE area = mapArea(map);
    setView(map, fitMapView(map.scene.plane, map.scene.sections->boxes[line], area.cx, area.cy,
                            px(map, FIT_MARGIN * 3)));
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

void zoomAt(MapWindow& map, double factor, ScreenPoint at) {
    setView(map, zoomMapView(map.view, factor, at));
}

ScreenPoint centreOf(const MapWindow& map) {
    return {map.view.width / 2.0, map.view.height / 2.0};
}

// --- The status strip and picking ------------------------------------------------------------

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

// The result's section under the point becomes the candidate; whether there was one.
bool pickResultAt(MapWindow& map, POINT at) {
    const PickHit hit = pickAt(map, map.resultPicks, at);
    if (hit.section == NO_SECTION)
        return false;
    if (static_cast<int32_t>(hit.section) != map.candidate && map.setup.callbacks.pickSection)
        map.setup.callbacks.pickSection(map.setup.callbacks.context, hit.section);
    return true;
}

bool isDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The candidate's point nearest a click on or near its line (within the pick radius of one of
// its steps); none for a click away from it.
std::optional<uint32_t> candidatePointAt(const MapWindow& map, POINT at) {
    if (!validLine(map, map.candidate))
        return std::nullopt;
    const std::span<const PlanePoint> points =
        linePoints(*map.scene.sections, static_cast<uint32_t>(map.candidate));
    const double x = at.x, y = at.y;
    double nearestPoint = INFINITY, nearestStep = INFINITY;
    uint32_t chosen = 0;
    ScreenPoint previous{};
    for (size_t i = 0; i < points.size(); ++i) {
        const ScreenPoint p = planeToScreen(map.view, points[i]);
        const double d = std::hypot(p.x - x, p.y - y);
        if (d < nearestPoint) {
            nearestPoint = d;
            chosen = static_cast<uint32_t>(i);
        }
        double step = d;
        if (i > 0) {
            const double dx = p.x - previous.x, dy = p.y - previous.y;
            const double squared = dx * dx + dy * dy;
            const double t =
                squared > 0 ? std::clamp(((x - previous.x) * dx + (y - previous.y) * dy) / squared,
                                         0.0, 1.0)
                            : 0.0;
            step = std::hypot(previous.x + t * dx - x, previous.y + t * dy - y);
        }
        nearestStep = std::min(nearestStep, step);
        previous = p;
    }
    if (!(nearestStep <= px(map, PICK_RADIUS)))
        return std::nullopt;
    return chosen;
}

void chooseStretch(MapWindow& map, uint32_t a, uint32_t b) {
    if (map.setup.callbacks.chooseStretch)
        map.setup.callbacks.chooseStretch(map.setup.callbacks.context, a, b);
}

// Back to the whole section: a stretch, or the first point of one, is dropped. Whether there
// was one.
bool dropStretch(MapWindow& map) {
    const bool had = map.stretch || map.stretchStart;
    map.stretchStart.reset();
    if (map.stretch && map.setup.callbacks.wholeSection)
        map.setup.callbacks.wholeSection(map.setup.callbacks.context);
    if (had) {
        refreshCandidateText(map);
        redraw(map);
    }
    return had;
}

// A click on the candidate's line: the first sets a new stretch's start, the second its end.
// Whether the click was on the line.
bool clickStretchPoint(MapWindow& map, POINT at) {
    const std::optional<uint32_t> point = candidatePointAt(map, at);
    if (!point)
        return false;
    if (map.stretchStart) {
        const uint32_t start = *map.stretchStart;
        map.stretchStart.reset();
        chooseStretch(map, start, *point);
        // The same point twice is no stretch: the whole section stays, as the main window says.
        refreshCandidateText(map);
        redraw(map);
        return true;
    }
    dropStretch(map);
    map.stretchStart = point;
    refreshCandidateText(map);
    redraw(map);
    return true;
}

// [ and ] move the stretch's start, with Ctrl its end, to the previous or next point (Shift:
// ten points), never past the other end or the section's ends.
void moveStretchEnd(MapWindow& map, bool forward) {
    if (!validLine(map, map.candidate))
        return;
    const auto count = static_cast<uint32_t>(
        linePoints(*map.scene.sections, static_cast<uint32_t>(map.candidate)).size());
    if (count < 2)
        return;
    const uint32_t step = isDown(VK_SHIFT) ? STRETCH_BIG_STEP : 1;
    const auto moved = [&](uint32_t from, uint32_t low, uint32_t high) {
        if (forward)
            return from + std::min(step, high - std::min(from, high));
        return from - std::min(step, from - std::min(from, low));
    };
    if (map.stretch) {
        const uint32_t first = map.stretch->first, last = map.stretch->last;
        if (isDown(VK_CONTROL))
            chooseStretch(map, first, moved(last, first + 1, count - 1));
        else
            chooseStretch(map, moved(first, 0, last - 1), last);
    } else if (map.stretchStart) {
        map.stretchStart = moved(std::min(*map.stretchStart, count - 1), 0, count - 1);
        refreshCandidateText(map);
        redraw(map);
    }
}

void addCandidate(MapWindow& map) {
    if (validLine(map, map.candidate) && map.setup.callbacks.addCandidate)
        map.setup.callbacks.addCandidate(map.setup.callbacks.context);
}

void showMenu(MapWindow& map, POINT screen) {
    const UINT noCandidate[] = {MAP_MENU_ADD, MAP_MENU_FIT_SECTION, MAP_MENU_WHOLE_SECTION};
    const UINT noStretch[] = {MAP_MENU_WHOLE_SECTION};
    const bool present = validLine(map, map.candidate);
    const bool part = map.stretch || map.stretchStart;
    const UINT chosen = showPopupMenu(
        MAP_MENU_ITEMS, map.setup.look->language, screen, map.window,
        !present ? std::span<const UINT>(noCandidate)
                 : (part ? std::span<const UINT>{} : std::span<const UINT>(noStretch)));
    if (chosen == MAP_MENU_ADD)
        addCandidate(map);
    else if (chosen == MAP_MENU_FIT_STATE)
        fitState(map);
    else if (chosen == MAP_MENU_FIT_SECTION)
        fitLine(map, map.candidate);
    else if (chosen == MAP_MENU_WHOLE_SECTION)
        dropStretch(map);
}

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

bool inMapArea(const MapWindow& map, POINT at) {
    const SIZE area = mapArea(map);
    return at.x >= 0 && at.y >= 0 && at.x < area.cx && at.y < area.cy;
}

void endDrag(MapWindow& map) {
    KillTimer(map.window, DRAG_PAUSE_TIMER);
    if (map.dragOffset.x != 0 || map.dragOffset.y != 0) {
        map.view = panMapView(map.view, map.dragOffset.x, map.dragOffset.y);
        map.downAt.x += map.dragOffset.x;
        map.downAt.y += map.dragOffset.y;
        map.dragOffset = {};
        redraw(map);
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
            invalidateMap(map);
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
    if (!clickStretchPoint(map, at))
        pickResultAt(map, at);
}

void onDoubleClick(MapWindow& map, POINT at) {
    // On the candidate's line the candidate stays, though another result may lie nearer.
    if (!inMapArea(map, at) || (!candidatePointAt(map, at) && !pickResultAt(map, at)))
        return;
    // The double click's first click began a stretch that this one does not finish: the whole
    // section is added. A double click that ends a stretch adds the stretch.
    if (map.stretchStart) {
        map.stretchStart.reset();
        refreshCandidateText(map);
        redraw(map);
    }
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
            fitLine(map, map.candidate);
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

// --- The window ------------------------------------------------------------------------------

void layoutStrips(MapWindow& map) {
    RECT client{};
    GetClientRect(map.window, &client);
    const int top = client.bottom - stripHeight(map) + px(map, STRIP_PADDING / 2.0);
    const int left = px(map, 8), width = std::max<int>(client.right - 2 * left, 1);
    const int line = px(map, STRIP_LINE_HEIGHT);
    MoveWindow(map.hoverStrip, left, top, width, line, TRUE);
    MoveWindow(map.candidateStrip, left, top + line, width, line, TRUE);
}

void onSize(MapWindow& map) {
    const SIZE area = mapArea(map);
    map.view = resizeMapView(map.view, area.cx, area.cy);
    layoutStrips(map);
    redraw(map);
    InvalidateRect(map.window, nullptr, FALSE);
}

HWND createStrip(MapWindow& map, int id) {
    HWND strip = CreateWindowExW(
        0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 0, 1,
        1, map.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), map.setup.look->instance,
        nullptr);
    setControlFont(strip, map.font.get());
    return strip;
}

WideString titleFor(const MapWindow& map) {
    return WideString(pick(TextId::MapTitle, map.setup.look->language)) + u" \u2014 " +
           StateTable[static_cast<size_t>(map.stateIndex)].englishName;
}

void onCreate(MapWindow& map) {
    map.font = OwnedFont(CreateFontW(-px(map, 15), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     CLEARTYPE_QUALITY, 0, L"Segoe UI"));
    map.hoverStrip = createStrip(map, HOVER_STRIP_ID);
    map.candidateStrip = createStrip(map, CANDIDATE_STRIP_ID);
}

LRESULT onColourStatic(HDC dc) {
    SetBkColor(dc, BACKGROUND_COLOUR);
    SetTextColor(dc, STATIC_TEXT_COLOUR);
    SetDCBrushColor(dc, BACKGROUND_COLOUR);
    return reinterpret_cast<LRESULT>(GetStockObject(DC_BRUSH));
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

// What the job of the last load has ready: the scene, fitted and drawn, then the pick index.
// A message of an earlier load finds another job and is dropped.
void takeFromJob(MapWindow& map, WPARAM generation) {
    if (!map.job || static_cast<WPARAM>(map.job->generation) != generation)
        return;
    std::unique_ptr<MapScene> scene;
    std::shared_ptr<const SectionPickIndex> index;
    {
        const std::lock_guard<std::mutex> held(map.job->lock);
        scene = std::move(map.job->scene);
        if (map.sceneReady || scene)
            index = std::move(map.job->pickIndex);
    }
    if (scene) {
        map.scene = std::move(*scene);
        map.sceneReady = true;
        const uint32_t lineCount = map.scene.sections->lineCount();
        map.everyLine.resize(lineCount);
        std::iota(map.everyLine.begin(), map.everyLine.end(), 0u);
        map.allPicks = makePickSet(lineCount, map.everyLine);
        const SIZE area = mapArea(map);
        map.view =
            fitMapView(map.scene.plane, stateBox(map), area.cx, area.cy, px(map, FIT_MARGIN));
        if (map.fitShownWhenReady && validLine(map, map.shownLine))
            fitLine(map, map.shownLine);
        map.fitShownWhenReady = false;
        setStrip(map.hoverStrip, map.hoverText, idleHoverText(map));
        refreshCandidateText(map);
        redraw(map);
    }
    if (index && map.sceneReady)
        map.scene.pickIndex = std::move(index);
}

LRESULT CALLBACK mapWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* map = static_cast<MapWindow*>(create->lpCreateParams);
        map->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(map));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* map = reinterpret_cast<MapWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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
            paint(*map);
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
            dropJob(*map);
            if (map->setup.callbacks.mapClosed)
                map->setup.callbacks.mapClosed(map->setup.callbacks.context);
            return 0;
        case WM_NCDESTROY: {
            // The object goes with its window.
            const std::unique_ptr<MapWindow> owned(map);
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            return DefWindowProcW(window, message, wParam, lParam);
        }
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

// The first place: beside the main window, right or left, where the work area has room; else
// over it at the work area's right edge. Never larger than the work area.
RECT firstPlace(const MapWindowSetup& setup) {
    RECT owner{};
    GetWindowRect(setup.owner, &owner);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(setup.owner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    const double scale = setup.look->dpiScale;
    RECT outer = {0, 0, scaledBy(scale, MAP_FIRST_WIDTH),
                  scaledBy(scale, MAP_FIRST_HEIGHT + 2 * STRIP_LINE_HEIGHT + STRIP_PADDING)};
    AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0,
                             static_cast<UINT>(std::lround(96 * scale)));
    const LONG workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const LONG width = std::min(outer.right - outer.left, workWidth);
    const LONG height = std::min(outer.bottom - outer.top, workHeight);
    const LONG gap = scaledBy(scale, MAP_GAP);
    LONG left;
    if (owner.right + gap + width <= work.right)
        left = owner.right + gap;
    else if (owner.left - gap - width >= work.left)
        left = owner.left - gap - width;
    else
        left = work.right - width;
    const LONG top = std::clamp<LONG>(owner.top, work.top, work.bottom - height);
    return {left, top, left + width, top + height};
}

void takeResults(MapWindow& map, std::span<const uint32_t> results) {
    map.results.assign(results.begin(), results.end());
    map.resultPicks = makePickSet(map.loadedCount, map.results);
}

void takeStretch(MapWindow& map, const MapFollowed& followed) {
    map.stretch = map.candidate >= 0 ? followed.stretch : std::nullopt;
    map.stretchMiles = followed.stretchMiles;
    map.measure = followed.measure;
}

bool sameStretch(const std::optional<SectionStretch>& a, const std::optional<SectionStretch>& b) {
    if (!a || !b)
        return !a && !b;
    return a->first == b->first && a->last == b->last;
}

// The state's scene is built on a thread of its own; what the main window shows is taken now,
// and the map is drawn when the scene comes (takeFromJob).
void loadState(MapWindow& map, const MapFollowed& followed) {
    map.stateIndex = std::clamp<int32_t>(map.setup.catalog->stateIndex, 0, STATE_COUNT - 1);
    map.shownLine = -1;
    map.fitShownWhenReady = false;
    map.hovered = NO_SECTION;
    map.sceneReady = false;
    map.everyLine.clear();
    map.allPicks = PickSet{};
    map.loadedSections = catalogOf(map).data();
    map.loadedCount = static_cast<uint32_t>(catalogOf(map).size());
    startSceneJob(map);  // map.scene is empty from here until the new one comes
    takeResults(map, followed.results);
    map.candidate = inCatalog(map, followed.candidate) ? followed.candidate : -1;
    map.stretchStart.reset();
    takeStretch(map, followed);
    refreshSheetLines(map);
    SetWindowTextW(map.window, winText(titleFor(map)));
    setStrip(map.hoverStrip, map.hoverText, idleHoverText(map));
    refreshCandidateText(map);
    redraw(map);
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
    if (!setup.look || !setup.catalog || !setup.sheet ||
        !registerMapClass(setup.look->instance, setup.look->appIcon))
        return nullptr;
    auto map = std::make_unique<MapWindow>();
    map->setup = setup;
    const RECT place = firstPlace(setup);
    MapWindow* object = map.get();
    HWND window =
        CreateWindowExW(0, MAP_WINDOW_CLASS, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                        place.top, place.right - place.left, place.bottom - place.top, setup.owner,
                        nullptr, setup.look->instance, object);
    if (!window)
        return nullptr;  // WM_NCCREATE failed before the window took the object
    map.release();       // the window owns it now; WM_NCDESTROY deletes it
    loadState(*object, followed);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    return window;
}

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
                    map->results.end())) {
        takeResults(*map, followed.results);
        redraw(*map);
    }
    const int32_t line = inCatalog(*map, followed.candidate) ? followed.candidate : -1;
    if (line == map->candidate) {
        if (sameStretch(map->stretch, followed.stretch))
            return;
        takeStretch(*map, followed);
        refreshCandidateText(*map);
        redraw(*map);
        return;
    }
    map->candidate = line;
    map->stretchStart.reset();
    takeStretch(*map, followed);
    map->shownLine = -1;
    bringIntoView(*map, line);
    refreshCandidateText(*map);
    redraw(*map);
}

void mapSheetChanged(HWND window) {
    MapWindow* map = mapOf(window);
    if (!map)
        return;
    refreshSheetLines(*map);
    redraw(*map);
}

void mapShowSheetRow(HWND window, size_t row) {
    MapWindow* map = mapOf(window);
    if (!map || row >= map->setup.sheet->size())
        return;
    const SheetEntry& entry = (*map->setup.sheet)[row];
    const RoadCatalog& catalog = catalogOf(*map);
    if (entry.stateIndex != map->stateIndex)
        return;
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
    if (MapWindow* map = mapOf(window))
        redraw(*map);
}

RECT mapLegendBox(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->legendBox : RECT{};
}

size_t mapCountyCount(HWND window) {
    const MapWindow* map = mapOf(window);
    return map ? map->scene.outlines.counties.size() : 0;
}

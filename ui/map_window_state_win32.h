#pragma once
// The state map window's own object, shared by the files of the window (its placement and
// messages, drawing, strip, input and scene job), with the few measures they all use. It
// refers to the main window's records through MapWindowSetup and keeps only what the map
// makes of them.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "paint/map_decimation.h"
#include "paint/map_drive_line.h"
#include "paint/map_scene.h"
#include "paint/map_view.h"
#include "paint/section_picking.h"
#include "platform/scaling.h"
#include "platform/win32/scope_objects.h"
#include "sheet/recorded_course.h"
#include "ui/map_scene_job_win32.h"
#include "ui/map_window_setup_win32.h"
#include "ui/wide_lines_win32.h"

// Sizes in 96-dpi units.
constexpr int STRIP_LINE_HEIGHT = 20;  // one line of the status strip
constexpr int STRIP_PADDING = 6;
constexpr int FIT_MARGIN = 16;

// Redraws the whole picture once a drag has paused this long.
constexpr UINT_PTR DRAG_PAUSE_TIMER = 1;
constexpr UINT DRAG_PAUSE_MS = 150;

struct MapWindow {
    HWND window = nullptr;
    MapWindowSetup setup;
    int32_t stateIndex = -1;
    const RoadSection* loadedSections = nullptr;  // the catalog's storage the scene was built of
    uint32_t loadedCount = 0;                     // and its number of sections
    std::shared_ptr<SceneJob> job;                // the scene being built, or the last built
    uint64_t generation = 0;                      // of the last load
    bool sceneReady = false;
    std::optional<TextId> sceneFailure;  // why the last load has no scene
    bool fitShownWhenReady = false;      // "Show on map" came before the scene
    std::vector<uint32_t> results;
    PickSet resultPicks;
    PickSet allPicks;
    std::vector<uint32_t> everyLine;   // 0, 1, ... for every section
    std::vector<uint32_t> unlitLines;  // those not in the result, made for each drawing
    // The candidate's line when the map last followed the main window, so that a new one is
    // brought into view once; the candidate itself is read from setup.candidate.
    int32_t followedCandidate = -1;
    std::vector<uint32_t> sheetLines;  // lines of the sheet's whole-section rows of this state
    std::vector<LinePart> sheetParts;  // and of its stretch rows, each the points it covers
    // The sheet's recorded parts of this state, drawn from their own points: no catalog line.
    std::vector<std::shared_ptr<const RecordedCourse>> recordedParts;
    // The drives of setup.drives in the scene's plane, and whether one comes into the state,
    // which the legend then names.
    DriveLines driveLines;
    bool driveShown = false;
    int32_t shownLine = -1;  // "Show on map" asked for this line
    // "Show on map" asked for this recorded part, which has no line: fitted to its points.
    std::shared_ptr<const RecordedCourse> shownPart;
    MapScene scene;
    MapView view;
    OwnedFont font;
    HWND hoverStrip = nullptr;
    HWND candidateStrip = nullptr;
    WideString hoverText;
    WideString candidateText;
    uint32_t hovered = NO_SECTION;
    RECT legendBox{};  // where the legend was last drawn
    // The picture of the map area as last drawn, blitted by WM_PAINT, shifted while dragging;
    // drawn anew by the first WM_PAINT after a change marked it stale.
    std::optional<MemoryDc> pictureDc;
    OwnedBitmap picture;
    SIZE pictureSize{};
    bool pictureStale = true;
    uint64_t pictureRenders = 0;  // how often the picture was drawn, for the tests
    MapPolylines runs;            // reused by every drawing
    DrawnPixels drawn;            // what one colour has drawn of the picture so far
    WideLineMasks wideMasks;      // where every line wider than a pixel is made
    // The left button: where it went down, and whether it has become a drag.
    bool buttonDown = false;
    bool dragging = false;
    POINT downAt{};
    POINT dragOffset{};
    bool hiddenWithOwner = false;
};

inline int px(const MapWindow& map, double units) {
    return scaledBy(map.setup.look->dpiScale, units);
}

inline int stripHeight(const MapWindow& map) {
    return px(map, 2 * STRIP_LINE_HEIGHT + STRIP_PADDING);
}

// The client area the map is drawn in, above the status strip.
inline SIZE mapArea(const MapWindow& map) {
    RECT client{};
    GetClientRect(map.window, &client);
    return {std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom - stripHeight(map), 1)};
}

inline const RoadCatalog& catalogOf(const MapWindow& map) {
    return map.setup.catalog->roads;
}

// A line of the scene, drawn or about to be.
inline bool validLine(const MapWindow& map, int64_t line) {
    return line >= 0 && line < static_cast<int64_t>(map.scene.sections->lineCount());
}

// A section of the loaded catalog, drawn or not yet.
inline bool inCatalog(const MapWindow& map, int64_t line) {
    return line >= 0 && line < static_cast<int64_t>(map.loadedCount);
}

inline std::span<const PlanePoint> linePoints(const MapLines& lines, uint32_t line) {
    return {lines.points.data() + lines.lineStart[line],
            lines.points.data() + lines.lineStart[line + 1]};
}

inline const CandidateChoice& candidateOf(const MapWindow& map) {
    return *map.setup.candidate;
}

// The candidate's line; -1 for none, and while the main window's catalog is another than the
// one the map loaded (between a state's load there and the map following it).
inline int32_t candidateLine(const MapWindow& map) {
    const int32_t line = candidateOf(map).index;
    const bool loaded =
        catalogOf(map).data() == map.loadedSections && catalogOf(map).size() == map.loadedCount;
    return loaded && inCatalog(map, line) ? line : -1;
}

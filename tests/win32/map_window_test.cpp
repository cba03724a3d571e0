// The state map in the real program's windows: opened by each way in, following the main
// window, picking and adding with the mouse, the keys, its texts and its sizes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <cstring>
#include <functional>
#include <cmath>
#include <optional>
#include <vector>

#include "catalog/outline_resource.h"
#include "catalog/state_table.h"
#include "ui/painting_win32.h"
#include "paint/map_view.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/resource_container.h"
#include "resources/resource_ids.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "sheet/sheet_row_text.h"
#include "sheet/stretch_text.h"
#include "tests/support/window_probe_win32.h"
#include "ui/control_ids.h"
#include "ui/open_job_win32.h"
#include "ui/tray_rules.h"
#include "ui/results_win32.h"
#include "ui/state_map_link_win32.h"
#include "tests/support/wide_print.h"
#include "tests/win32/main_window_fixture.h"
#include "tests/win32/popup_menu_probe.h"
#include "text/text_catalogue.h"
#include "ui/map_first_place.h"
#include "ui/map_window_testing_win32.h"
#include "ui/map_window_win32.h"

namespace {

using test_window::pump;

MainWindow& W() {
    return test_window::state();
}

int stateRow(const char16_t* postal) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (WideString(StateTable[i].postalCode) == postal)
            return i;
    return -1;
}

// The map's scene and pick index are built on a thread of their own after each load.
bool mapBuilt(HWND map) {
    return mapSceneReady(map) && mapPickIndexReady(map);
}

void selectState(const char16_t* postal) {
    SendMessageW(W().stateCombo, CB_SETCURSEL, static_cast<WPARAM>(stateRow(postal)), 0);
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_STATE_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(W().stateCombo));
}

// The state chosen in the main window, and the open map, if any, built for it.
void chooseState(const char16_t* postal) {
    selectState(postal);
    pump();
    if (W().mapWindow) {
        ASSERT_TRUE(test_window::pumpUntil([] { return mapBuilt(W().mapWindow); }));
    }
}

// The map opened on the main window's state and built.
HWND openMap() {
    openStateMap(W());
    HWND map = W().mapWindow;
    if (map) {
        EXPECT_TRUE(test_window::pumpUntil([map] { return mapBuilt(map); }));
    }
    return map;
}

void search(const wchar_t* text) {
    SetWindowTextW(W().results.searchEdit, text);  // EN_CHANGE refreshes the result
    pump();
}

void closeMap() {
    if (W().mapWindow)
        DestroyWindow(W().mapWindow);
    pump();
}

// The main window on Colorado with "I- 70" searched and no map open.
HWND coloradoI70() {
    HWND main = test_window::mainWindow();
    closeMap();
    chooseState(u"CO");
    search(L"I- 70");
    return main;
}

void setKeys(bool control, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
}

// A key going down in `window`, through the program's loop step.
void pressKey(HWND window, WPARAM key, bool control = false, bool shift = false) {
    setKeys(control, shift);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    pump();
    setKeys(false, false);
}

void mouse(HWND window, UINT message, POINT at, WPARAM buttons) {
    SendMessageW(window, message, buttons, MAKELPARAM(at.x, at.y));
    pump();
}

void click(HWND window, POINT at) {
    mouse(window, WM_LBUTTONDOWN, at, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, at, 0);
}

void doubleClick(HWND window, POINT at) {
    click(window, at);
    mouse(window, WM_LBUTTONDBLCLK, at, MK_LBUTTON);
    mouse(window, WM_LBUTTONUP, at, 0);
}

POINT toPoint(ScreenPoint s) {
    return {static_cast<LONG>(std::lround(s.x)), static_cast<LONG>(std::lround(s.y))};
}

// A point of the section's course on the map: its middle point.
POINT onSection(HWND map, uint32_t line) {
    const MapLines& lines = *mapSectionLinesOf(map);
    const uint32_t first = lines.lineStart[line], count = lines.lineStart[line + 1] - first;
    return toPoint(planeToScreen(mapViewOf(map), lines.points[first + count / 2]));
}

double distanceToSection(HWND map, uint32_t line, POINT at) {
    const MapLines& lines = *mapSectionLinesOf(map);
    const MapView view = mapViewOf(map);
    double best = 1e300;
    for (uint32_t i = lines.lineStart[line]; i + 1 < lines.lineStart[line + 1]; ++i) {
        const ScreenPoint a = planeToScreen(view, lines.points[i]);
        const ScreenPoint b = planeToScreen(view, lines.points[i + 1]);
        const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        double t = len > 0 ? ((at.x - a.x) * dx + (at.y - a.y) * dy) / len : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(a.x + t * dx - at.x, a.y + t * dy - at.y));
    }
    return best;
}

// The point of `line` nearest its middle that lies well clear of the line `other` (farther
// than the pick radius at any DPI) and inside the map's area; the middle point when none is.
POINT onSectionAwayFrom(HWND map, uint32_t line, uint32_t other) {
    const MapLines& lines = *mapSectionLinesOf(map);
    const MapView view = mapViewOf(map);
    const int64_t first = lines.lineStart[line], count = lines.lineStart[line + 1] - first;
    constexpr double CLEAR_PIXELS = 40.0;
    for (int64_t step = 0; step < count; ++step) {
        for (const int64_t i : {count / 2 + step, count / 2 - step}) {
            if (i < 0 || i >= count)
                continue;
            const POINT at = toPoint(planeToScreen(view, lines.points[first + i]));
            if (at.x > 20 && at.y > 20 && at.x < view.width - 20 && at.y < view.height - 20 &&
                (line == other || distanceToSection(map, other, at) > CLEAR_PIXELS))
                return at;
        }
    }
    return onSection(map, line);
}

// The result's longest section, the easiest to hit.
uint32_t longestResult() {
    uint32_t best = W().results.resultPositions.front();
    for (uint32_t p : W().results.resultPositions)
        if (W().catalog.roads[p].pointCount > W().catalog.roads[best].pointCount)
            best = p;
    return best;
}

// Pixels in exactly this colour of the map's client area, inside `only` when it is given,
// the legend left out otherwise.
int countMapPixels(HWND map, COLORREF colour, std::optional<RECT> only = std::nullopt) {
    const probe::ClientPicture picture = probe::clientPicture(map);
    if (picture.pixels.empty())
        return -1;
    int count = 0;
    const uint32_t wanted =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const RECT legend = mapLegendBox(map);
    for (LONG y = 0; y < picture.height; ++y)
        for (LONG x = 0; x < picture.width; ++x) {
            const POINT at = {x, y};
            if (only ? !PtInRect(&*only, at) : PtInRect(&legend, at))
                continue;
            if (picture.pixels[static_cast<size_t>(y) * picture.width + x] == wanted)
                ++count;
        }
    return count;
}

void repaint(HWND map) {
    RedrawWindow(map, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    pump();
}

std::wstring expectedTitle(const char16_t* stateName) {
    return test_window::wideView(WideString(pick(TextId::MapTitle, W().look.language)) +
                                 u" \u2014 " + stateName);
}

struct WayIn {
    const char* name;
    void (*open)();
};

void byCtrlM() {
    SetFocus(W().results.searchEdit);
    pressKey(W().results.searchEdit, 'M', true);
}

void byPreviewClick() {
    const POINT middle = {scaled(W().look, 383 + 185), scaled(W().look, 106 + 69)};
    PostMessageW(W().window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    PostMessageW(W().window, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    pump();
}

void bySheetMenuRow() {
    // "Show on map" of the sheet's first row.
    showSheetRowOnMap(W(), 0);
    pump();
}

TEST(MapWindow, OpensByEachWayInOnceAndClosesWithoutEndingTheProgram) {
    const WayIn ways[] = {{"Ctrl+M in the search box", byCtrlM},
                          {"a click on the preview panel", byPreviewClick},
                          {"Show on map of a sheet row", bySheetMenuRow}};
    HWND main = coloradoI70();
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().results.addButton));
    ASSERT_EQ(W().sheet.size(), 1u);
    for (const WayIn& way : ways) {
        SCOPED_TRACE(way.name);
        closeMap();
        ASSERT_EQ(W().mapWindow, nullptr);
        way.open();
        HWND map = W().mapWindow;
        ASSERT_TRUE(map && IsWindow(map));
        EXPECT_TRUE(IsWindowVisible(map));
        EXPECT_EQ(GetWindow(map, GW_OWNER), main);
        EXPECT_EQ(GetWindowLongW(map, GWL_STYLE) & WS_CHILD, 0);
        EXPECT_EQ(test_window::windowText(map), expectedTitle(u"Colorado"));
        // A second request brings the same map to the front.
        SetForegroundWindow(main);
        way.open();
        EXPECT_EQ(W().mapWindow, map);
        EXPECT_EQ(GetForegroundWindow(), map);
        pressKey(map, VK_ESCAPE);
        EXPECT_FALSE(IsWindow(map));
        EXPECT_EQ(W().mapWindow, nullptr);
        EXPECT_TRUE(IsWindow(main));
    }
    SendMessageW(main, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
}

TEST(MapWindow, PreviewPanelShowsAHandAndATooltip) {
    HWND main = coloradoI70();
    // The tooltip is the main window's own pop-up with one tool: the panel.
    HWND tip = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW &&
                GetWindow(window, GW_OWNER) == W().window) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tip));
    ASSERT_TRUE(tip);
    ASSERT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageW(tip, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(std::wstring(text),
              test_window::wideView(pick(TextId::MapPreviewTip, W().look.language)));
    EXPECT_EQ(tool.rect.left, scaled(W().look, 383));
    EXPECT_EQ(tool.rect.bottom, scaled(W().look, 106 + 138));
    // The hand over the panel, the arrow beside it.
    const struct {
        POINT client;
        LPCWSTR cursor;
    } places[] = {{{scaled(W().look, 500), scaled(W().look, 170)}, IDC_HAND},
                  {{scaled(W().look, 200), scaled(W().look, 300)}, IDC_ARROW}};
    for (const auto& place : places) {
        POINT screen = place.client;
        ClientToScreen(main, &screen);
        SetCursorPos(screen.x, screen.y);
        SetCursor(nullptr);
        SendMessageW(main, WM_SETCURSOR, reinterpret_cast<WPARAM>(main),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        if (place.cursor == IDC_HAND)
            EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
        else
            EXPECT_NE(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    }
}

TEST(MapWindow, FollowsTheStateTheResultAndTheCandidate) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const MapLines* lines = mapSectionLinesOf(map);
    EXPECT_EQ(lines->lineCount(), W().catalog.roads.size());
    EXPECT_FALSE(W().results.resultPositions.empty());
    // The candidate is the first result, named with its counties.
    const WideString label = sectionLabel(W().catalog.roads[W().results.candidate.index]);
    EXPECT_EQ(mapCandidateText(map).rfind(label, 0), 0u) << utf8(mapCandidateText(map));
    repaint(map);
    EXPECT_GT(countMapPixels(map, ROUTE_COLOUR), 20);
    EXPECT_GT(countMapPixels(map, MAP_RESULT_COLOUR), 50);
    EXPECT_GT(countMapPixels(map, MAP_ROAD_COLOUR), 200);

    // Zoomed in, then panned until the section lies off one side, and another section chosen
    // meanwhile: chosen again, it comes into view. Whether a box shows whole is told here by its
    // corners' pixels.
    const auto& positions = W().results.resultPositions;
    ASSERT_GT(positions.size(), 2u);
    auto extent = [&](uint32_t p) {
        const PlaneBox& box = lines->boxes[p];
        return std::max<int64_t>(int64_t{box.maxX} - box.minX, int64_t{box.maxY} - box.minY);
    };
    // The smallest of the results that is more than a point.
    uint32_t target = positions.front();
    for (uint32_t p : positions)
        if (extent(p) > 1000 && (extent(target) <= 1000 || extent(p) < extent(target)))
            target = p;
    auto rowOf = [&](uint32_t p) {
        return std::find(positions.begin(), positions.end(), p) - positions.begin();
    };
    auto choose = [&](ptrdiff_t listRow) {
        SendMessageW(W().results.resultList, LB_SETCURSEL, static_cast<WPARAM>(listRow), 0);
        SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(W().results.resultList));
        pump();
    };
    auto corners = [&](const PlaneBox& box) {
        const MapView view = mapViewOf(map);
        return std::pair{planeToScreen(view, {box.minX, box.maxY}),
                         planeToScreen(view, {box.maxX, box.minY})};
    };
    auto shownWhole = [&](const PlaneBox& box) {
        const MapView view = mapViewOf(map);
        const auto [northWest, southEast] = corners(box);
        return northWest.x >= 0 && northWest.y >= 0 && southEast.x <= view.width &&
               southEast.y <= view.height;
    };
    const PlaneBox& targetBox = lines->boxes[target];
    struct Pan {
        const char* what;
        WPARAM key;
    };
    for (const Pan pan :
         {Pan{"left", VK_LEFT}, Pan{"right", VK_RIGHT}, Pan{"up", VK_UP}, Pan{"down", VK_DOWN}}) {
        SCOPED_TRACE(pan.what);
        // Another section is the candidate; the whole state, then zoomed in at the section.
        choose(rowOf(target) == 0 ? 1 : 0);
        pressKey(map, VK_HOME);
        for (int i = 0; i < 3; ++i) {
            const auto [northWest, southEast] = corners(targetBox);
            POINT at = {static_cast<LONG>((northWest.x + southEast.x) / 2),
                        static_cast<LONG>((northWest.y + southEast.y) / 2)};
            ClientToScreen(map, &at);
            SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x, at.y));
            pump();
        }
        ASSERT_TRUE(shownWhole(targetBox));
        for (int i = 0; i < 200 && shownWhole(targetBox); ++i) pressKey(map, pan.key);
        ASSERT_FALSE(shownWhole(targetBox));
        // Off one edge only.
        const auto [northWest, southEast] = corners(targetBox);
        const MapView view = mapViewOf(map);
        EXPECT_EQ((northWest.x < 0) + (northWest.y < 0) + (southEast.x > view.width) +
                      (southEast.y > view.height),
                  1);
        choose(rowOf(target));
        EXPECT_EQ(W().results.candidate.index, static_cast<int32_t>(target));
        EXPECT_TRUE(shownWhole(targetBox));
        EXPECT_EQ(mapCandidateText(map).rfind(sectionLabel(W().catalog.roads[target]), 0), 0u);
    }

    // Another search recolours; another state is drawn fitted, with its name in the title.
    search(L"no such road at all");
    repaint(map);
    EXPECT_EQ(countMapPixels(map, MAP_RESULT_COLOUR), 0);
    EXPECT_EQ(mapCandidateText(map), WideString(pick(TextId::MapNoCandidate, W().look.language)));
    chooseState(u"UT");
    EXPECT_EQ(test_window::windowText(map), expectedTitle(u"Utah"));
    EXPECT_EQ(mapSectionLinesOf(map)->lineCount(), W().catalog.roads.size());
    const MapView fitted = mapViewOf(map);
    pressKey(map, VK_HOME);
    EXPECT_DOUBLE_EQ(mapViewOf(map).pixelsPerDegree, fitted.pixelsPerDegree);
    EXPECT_DOUBLE_EQ(mapViewOf(map).centreX, fitted.centreX);
    EXPECT_GT(mapCountyCount(map), 20u);  // Utah has 29
    closeMap();
}

// Utah's scene, built or still being built when Colorado is chosen again, never reaches the
// map: each load's scene is tagged, and the map draws Colorado's, line for line.
TEST(MapWindow, AStateSwitchDuringABuildShowsOnlyTheLastState) {
    coloradoI70();
    HWND map = openMap();
    ASSERT_TRUE(map);
    for (int round = 0; round < 4; ++round) {
        selectState(u"UT");
        if (round % 2 == 1) {
            // Utah's scene handed over and waiting in the queue, not yet taken: looked for
            // without handing any message on.
            MSG waiting;
            bool queued = false;
            for (const ULONGLONG end = GetTickCount64() + 10000;
                 !queued && GetTickCount64() < end;) {
                queued = PeekMessageW(&waiting, map, MAP_SCENE_READY_MESSAGE,
                                      MAP_SCENE_READY_MESSAGE, PM_NOREMOVE) != 0;
                if (!queued)
                    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_POSTMESSAGE);
            }
            ASSERT_TRUE(queued);
        }
        selectState(u"CO");
        EXPECT_FALSE(mapSceneReady(map));
        // Before the scene, nothing of a state is picked or fitted, and nothing breaks.
        mouse(map, WM_MOUSEMOVE, {50, 50}, 0);
        pressKey(map, 'F');
        ASSERT_TRUE(test_window::pumpUntil([map] { return mapBuilt(map); }));
        EXPECT_EQ(test_window::windowText(map), expectedTitle(u"Colorado"));
        const MapLines& lines = *mapSectionLinesOf(map);
        ASSERT_EQ(lines.lineCount(), W().catalog.roads.size());
        for (uint32_t line = 0; line < lines.lineCount(); line += 97)
            EXPECT_EQ(lines.lineStart[line + 1] - lines.lineStart[line],
                      W().catalog.roads[line].pointCount)
                << line;
        const WideString label = sectionLabel(W().catalog.roads[W().results.candidate.index]);
        EXPECT_EQ(mapCandidateText(map).rfind(label + u" \u2014 ", 0), 0u)
            << utf8(mapCandidateText(map));
    }
    repaint(map);
    EXPECT_GT(countMapPixels(map, MAP_RESULT_COLOUR), 50);
    closeMap();
}

TEST(MapWindow, ClickPicksAResultSectionAndDoubleClickAddsIt) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const uint32_t target = longestResult();
    pressKey(map, VK_HOME);
    // Clear of the candidate's own line, which keeps a click near it (as a stretch's end).
    const POINT at =
        onSectionAwayFrom(map, target, static_cast<uint32_t>(W().results.candidate.index));
    click(map, at);
    ASSERT_GE(W().results.candidate.index, 0);
    // The nearest section of the result: this one, or one drawn over it.
    EXPECT_LE(distanceToSection(map, static_cast<uint32_t>(W().results.candidate.index), at), 1.0);
    const int32_t picked = W().results.candidate.index;
    const int row = static_cast<int>(SendMessageW(W().results.resultList, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(SendMessageW(W().results.resultList, LB_GETITEMDATA, static_cast<WPARAM>(row), 0),
              picked);
    // A click far from every section of the result changes nothing.
    click(map, {2, mapViewOf(map).height - 2});
    EXPECT_EQ(W().results.candidate.index, picked);
    EXPECT_TRUE(W().sheet.empty());

    doubleClick(map, at);
    ASSERT_EQ(W().sheet.size(), 1u);
    EXPECT_EQ(W().sheet[0].section.packedPoints, W().catalog.roads[picked].packedPoints);
    // The sheet's colour is drawn once the candidate moves off the row.
    search(L"Pe\u00f1a");
    repaint(map);
    EXPECT_GT(countMapPixels(map, MAP_SHEET_COLOUR), 20);
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
    EXPECT_TRUE(W().sheet.empty());
    closeMap();
}

TEST(MapWindow, AClickOnAGreyRoadChoosesItThroughTheSearchBox) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    pressKey(map, VK_HOME);
    const std::vector<uint32_t> lit = W().results.resultPositions;
    // The longest road outside the result, clicked on its middle point.
    uint32_t grey = UINT32_MAX;
    for (uint32_t p = 0; p < W().catalog.roads.size(); ++p)
        if (std::find(lit.begin(), lit.end(), p) == lit.end() &&
            W().catalog.roads[p].name.find(u"I- 70") == WideString::npos &&
            (grey == UINT32_MAX ||
             W().catalog.roads[p].pointCount > W().catalog.roads[grey].pointCount))
            grey = p;
    ASSERT_NE(grey, UINT32_MAX);
    const POINT at = onSection(map, grey);
    click(map, at);
    pump();
    // The road under the click, this one or one drawn over it, is the candidate, its name is
    // searched for and its row selected.
    const int32_t picked = W().results.candidate.index;
    ASSERT_GE(picked, 0);
    EXPECT_LE(distanceToSection(map, static_cast<uint32_t>(picked), at), 1.0);
    EXPECT_EQ(std::find(lit.begin(), lit.end(), static_cast<uint32_t>(picked)), lit.end());
    EXPECT_EQ(test_window::windowText(W().results.searchEdit),
              winText(W().catalog.roads[picked].name));
    const int row = static_cast<int>(SendMessageW(W().results.resultList, LB_GETCURSEL, 0, 0));
    ASSERT_GE(row, 0);
    EXPECT_EQ(SendMessageW(W().results.resultList, LB_GETITEMDATA, static_cast<WPARAM>(row), 0),
              picked);
    closeMap();
}

// The longest section of the result made the candidate, the map opened and fitted to it.
HWND mapOnLongestCandidate() {
    coloradoI70();
    const uint32_t target = longestResult();
    const auto& rows = W().results.resultPositions;
    const auto row = static_cast<int>(std::find(rows.begin(), rows.end(), target) - rows.begin());
    SendMessageW(W().results.resultList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(W().results.resultList));
    pump();
    openMap();
    HWND map = W().mapWindow;
    if (map)
        pressKey(map, 'F');
    return map;
}

// Where point `k` of the candidate is drawn.
POINT candidatePoint(HWND map, uint32_t k) {
    const MapLines& lines = *mapSectionLinesOf(map);
    const uint32_t first = lines.lineStart[static_cast<uint32_t>(W().results.candidate.index)];
    return toPoint(planeToScreen(mapViewOf(map), lines.points[first + k]));
}

double pixelsBetween(POINT a, POINT b) {
    return std::hypot(static_cast<double>(a.x - b.x), static_cast<double>(a.y - b.y));
}

// The stretch's length over its own points, as a whole section's rule measures them.
double measuredOverItsPoints(const SectionStretch& stretch) {
    const auto& points = W().results.candidate.previewPoints;
    const std::vector<GeoPoint> part(points.begin() + stretch.first,
                                     points.begin() + stretch.last + 1);
    return routeLengthMiles(part);
}

// A start waiting for its end belongs to its candidate and to its click: a new candidate, or
// a double click that put the whole section on the sheet, leaves no start behind, and the
// next click only starts a stretch.
TEST(MapWindow, APendingStartEndsWithANewCandidateOrADoubleClick) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    ASSERT_GT(count, 40u);
    const size_t rowsBefore = W().sheet.size();
    doubleClick(map, candidatePoint(map, count / 4));
    ASSERT_EQ(W().sheet.size(), rowsBefore + 1);
    EXPECT_FALSE(W().sheet.back().stretch);
    // The row goes again, so that the sheet is as the other tests expect it.
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
    ASSERT_EQ(W().sheet.size(), rowsBefore);
    click(map, candidatePoint(map, 3 * count / 4));
    EXPECT_FALSE(W().results.candidate.stretch);
    pressKey(map, VK_ESCAPE);

    click(map, candidatePoint(map, count / 4));
    const auto& positions = W().results.resultPositions;
    const auto candidate = static_cast<uint32_t>(W().results.candidate.index);
    const auto other = std::find_if(positions.begin(), positions.end(), [&](uint32_t p) {
        return p != candidate && W().catalog.roads[p].pointCount > 4;
    });
    ASSERT_NE(other, positions.end());
    SendMessageW(W().results.resultList, LB_SETCURSEL,
                 static_cast<WPARAM>(other - positions.begin()), 0);
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(W().results.resultList));
    pump();
    ASSERT_EQ(W().results.candidate.index, static_cast<int32_t>(*other));
    const auto otherCount = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    click(map, candidatePoint(map, otherCount - 1));
    EXPECT_FALSE(W().results.candidate.stretch);
    // The click began a stretch of the new candidate.
    const WideString waiting(pick(TextId::MapStretchStart, W().look.language));
    EXPECT_NE(mapCandidateText(map).find(waiting.substr(0, waiting.find(u"%1"))), WideString::npos)
        << utf8(mapCandidateText(map));
    pressKey(map, VK_ESCAPE);

    // The same when the new candidate is picked on the map: a click on another result.
    pressKey(map, VK_HOME);
    const auto current = static_cast<uint32_t>(W().results.candidate.index);
    click(map, candidatePoint(map, 0));
    const auto away = std::find_if(positions.begin(), positions.end(), [&](uint32_t p) {
        return p != current && W().catalog.roads[p].pointCount > 4 &&
               distanceToSection(map, current, onSection(map, p)) > 30.0;
    });
    ASSERT_NE(away, positions.end());
    click(map, onSection(map, *away));
    ASSERT_NE(W().results.candidate.index, static_cast<int32_t>(current));
    const auto picked = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    click(map, candidatePoint(map, picked / 2));
    EXPECT_FALSE(W().results.candidate.stretch);
    closeMap();
}

TEST(MapWindow, TwoClicksOnTheCandidateChooseAStretchShownOnTheMapAndInBothLines) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    ASSERT_GT(count, 40u);
    const uint32_t early = count / 4, late = 3 * count / 4;
    const POINT a = candidatePoint(map, early), b = candidatePoint(map, late);
    struct Case {
        POINT first, second;
        const char* what;
    };
    const Case cases[] = {{a, b, "in stored order"}, {b, a, "reversed clicks"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(map, c.first);
        // One click is a start waiting for its end: still the whole section.
        EXPECT_FALSE(W().results.candidate.stretch);
        const WideString waiting(pick(TextId::MapStretchStart, W().look.language));
        EXPECT_NE(mapCandidateText(map).find(waiting.substr(0, waiting.find(u"%1"))),
                  WideString::npos);
        click(map, c.second);
        ASSERT_TRUE(W().results.candidate.stretch);
        const SectionStretch s = *W().results.candidate.stretch;
        EXPECT_LT(s.first, s.last);
        // The nearest points of the section to the clicks, drawn where the clicks were.
        EXPECT_LE(pixelsBetween(candidatePoint(map, s.first), a), 1.0);
        EXPECT_LE(pixelsBetween(candidatePoint(map, s.last), b), 1.0);
        const double miles = stretchMiles(W().results.candidate);
        EXPECT_EQ(miles, measuredOverItsPoints(s));  // bit for bit
        // The main window: its length on the length line, its place after the title; the
        // whole text in the map's strip.
        const WideString line = stretchLengthText(W().look.language, miles, s);
        EXPECT_EQ(probe::windowText(W().results.lengthLabel), milesText(miles));
        const WideString label = sectionLabel(W().catalog.roads[W().results.candidate.index]);
        EXPECT_EQ(probe::windowText(W().results.sectionTitle), label + stretchRowSuffix(s));
        EXPECT_NE(mapCandidateText(map).find(line), WideString::npos);
        repaint(map);
        EXPECT_GT(countMapPixels(map, MAP_STRETCH_COLOUR), 20);
        // Esc goes back to the whole section and leaves the map open.
        pressKey(map, VK_ESCAPE);
        EXPECT_FALSE(W().results.candidate.stretch);
        ASSERT_TRUE(IsWindow(map));
        EXPECT_EQ(probe::windowText(W().results.lengthLabel),
                  milesText(W().results.candidate.miles));
        EXPECT_EQ(probe::windowText(W().results.sectionTitle), label);
        repaint(map);
        EXPECT_EQ(countMapPixels(map, MAP_STRETCH_COLOUR), 0);
    }
    // The same point twice is no stretch.
    click(map, a);
    click(map, a);
    EXPECT_FALSE(W().results.candidate.stretch);
    // A click away from the candidate chooses nothing of it.
    click(map, {2, mapViewOf(map).height - 2});
    click(map, b);
    EXPECT_FALSE(W().results.candidate.stretch);
    pressKey(map, VK_ESCAPE);

    // "Whole section" in the right-click menu, as Esc.
    click(map, a);
    click(map, b);
    ASSERT_TRUE(W().results.candidate.stretch);
    test_menu::MenuProbe menu;
    menu.choose = 4;
    test_menu::arm(menu);
    SendMessageW(map, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(map), -1);
    pump();
    ASSERT_EQ(menu.items.size(), 4u);
    EXPECT_FALSE(menu.items[3].state & MFS_GRAYED);
    EXPECT_FALSE(W().results.candidate.stretch);

    // A new search clears the stretch.
    click(map, a);
    click(map, b);
    ASSERT_TRUE(W().results.candidate.stretch);
    search(L"I- 7");
    EXPECT_FALSE(W().results.candidate.stretch);
    closeMap();
}

TEST(MapWindow, BracketKeysMoveTheStretchsEnds) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    ASSERT_GT(count, 100u);
    struct Case {
        WPARAM key;
        bool control, shift;
        int firstMove, lastMove;
    };
    const Case cases[] = {{VK_OEM_4, false, false, -1, 0}, {VK_OEM_6, false, false, 1, 0},
                          {VK_OEM_4, false, true, -10, 0}, {VK_OEM_6, false, true, 10, 0},
                          {VK_OEM_4, true, false, 0, -1},  {VK_OEM_6, true, false, 0, 1},
                          {VK_OEM_4, true, true, 0, -10},  {VK_OEM_6, true, true, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " ctrl " << c.control << " shift " << c.shift);
        click(map, candidatePoint(map, count / 3));
        click(map, candidatePoint(map, 2 * count / 3));
        ASSERT_TRUE(W().results.candidate.stretch);
        const SectionStretch before = *W().results.candidate.stretch;
        pressKey(map, c.key, c.control, c.shift);
        ASSERT_TRUE(W().results.candidate.stretch);
        const SectionStretch after = *W().results.candidate.stretch;
        EXPECT_EQ(static_cast<int64_t>(after.first) - before.first, c.firstMove);
        EXPECT_EQ(static_cast<int64_t>(after.last) - before.last, c.lastMove);
        EXPECT_EQ(probe::windowText(W().results.lengthLabel),
                  milesText(stretchMiles(W().results.candidate)));
        EXPECT_NE(mapCandidateText(map).find(stretchLengthText(
                      W().look.language, stretchMiles(W().results.candidate), after)),
                  WideString::npos);
        pressKey(map, VK_ESCAPE);  // with a stretch: back to the whole section, map open
        ASSERT_TRUE(IsWindow(map));
    }
    // The start stops at the section's first point and never passes the end.
    click(map, candidatePoint(map, 0));
    click(map, candidatePoint(map, count - 1));
    ASSERT_TRUE(W().results.candidate.stretch);
    const SectionStretch whole = *W().results.candidate.stretch;
    // A click may take the drawn point next to an end, so ten points back or on reach the end.
    pressKey(map, VK_OEM_4, false, true);
    EXPECT_EQ(int64_t(W().results.candidate.stretch->first),
              std::max<int64_t>(int64_t(whole.first) - 10, 0));
    pressKey(map, VK_OEM_6, true, true);
    EXPECT_EQ(int64_t(W().results.candidate.stretch->last),
              std::min<int64_t>(int64_t(whole.last) + 10, int64_t(count) - 1));
    // A stretch of every point measures what the whole section does.
    if (whole.first == 0 && whole.last == count - 1) {
        EXPECT_EQ(stretchMiles(W().results.candidate), W().results.candidate.miles);
    }
    pressKey(map, VK_ESCAPE);
    closeMap();
}

// Moved toward each other, by one point or by ten, the ends stop one point apart: a stretch
// whose ends met would be gone, and Add would put the whole section on the sheet.
TEST(MapWindow, BracketKeysNeverLetTheStretchsEndsMeet) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    ASSERT_GT(count, 100u);
    struct Case {
        bool control, shift;  // without Ctrl ] moves the start on; with it [ moves the end back
    };
    const Case cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ctrl " << c.control << " shift " << c.shift);
        click(map, candidatePoint(map, count / 2));
        click(map, candidatePoint(map, count / 2 + count / 25));
        ASSERT_TRUE(W().results.candidate.stretch);
        const SectionStretch before = *W().results.candidate.stretch;
        for (uint32_t press = 0; press <= before.last - before.first; ++press) {
            pressKey(map, c.control ? VK_OEM_4 : VK_OEM_6, c.control, c.shift);
            ASSERT_TRUE(W().results.candidate.stretch) << press;
            ASSERT_LT(W().results.candidate.stretch->first, W().results.candidate.stretch->last);
        }
        const SectionStretch after = *W().results.candidate.stretch;
        EXPECT_EQ(after.last - after.first, 1u);
        EXPECT_EQ(c.control ? after.first : after.last, c.control ? before.first : before.last);
        EXPECT_NE(mapCandidateText(map).find(stretchLengthText(
                      W().look.language, stretchMiles(W().results.candidate), after)),
                  WideString::npos);
        pressKey(map, VK_ESCAPE);
        ASSERT_TRUE(IsWindow(map));
    }
    closeMap();
}

int textWidth(HFONT font, const WideString& text) {
    const WindowDc dc(nullptr);
    const SelectedObject selected(dc.dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc.dc, reinterpret_cast<const wchar_t*>(text.c_str()),
                          static_cast<int>(text.size()), &size);
    return size.cx;
}

// A recorded drive's part is drawn from its own points in a colour of its own, named in the
// legend while one is on the map; "Show on map" of it opens its state's map. A part of another
// state is not drawn.
TEST(MapWindow, RecordedPartsOfTheStateAreDrawnAndNamed) {
    constexpr int32_t COLORADO_ROW = 5;
    constexpr int32_t WYOMING_ROW = 50;
    coloradoI70();
    search(L"zzzz no such road");
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    repaint(map);
    const RECT without = mapLegendBox(map);
    EXPECT_EQ(countMapPixels(map, MAP_RECORDED_COLOUR), 0);
    // Across the middle of Colorado, west to east.
    std::vector<CoursePoint> across;
    for (int i = 0; i <= 400; ++i)
        across.push_back({-108000000 + i * 10000, 39000000 + (i % 2) * 500});
    W().sheet.push_back(recordedEntry(WYOMING_ROW, u"Recorded: elsewhere", across));
    followStateMapSheet(W());
    repaint(map);
    EXPECT_EQ(countMapPixels(map, MAP_RECORDED_COLOUR), 0);
    W().sheet.push_back(recordedEntry(COLORADO_ROW, u"Recorded: across", across));
    followStateMapSheet(W());
    repaint(map);
    EXPECT_GT(countMapPixels(map, MAP_RECORDED_COLOUR), 100);
    const RECT with = mapLegendBox(map);
    EXPECT_EQ(with.bottom - with.top, without.bottom - without.top + scaled(W().look, 18));
    closeMap();
    showSheetRowOnMap(W(), W().sheet.size() - 1);
    map = W().mapWindow;
    ASSERT_TRUE(map);
    ASSERT_TRUE(test_window::pumpUntil([map] { return mapBuilt(map); }));
    repaint(map);
    EXPECT_GT(countMapPixels(map, MAP_RECORDED_COLOUR), 100);
    W().sheet.clear();
    followStateMapSheet(W());
    closeMap();
}

TEST(MapWindow, LegendNamesTheChosenPartOnlyWhileThereIsOne) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    repaint(map);
    const RECT whole = mapLegendBox(map);
    ASSERT_GT(whole.bottom, whole.top);
    EXPECT_EQ(countMapPixels(map, MAP_STRETCH_COLOUR, whole), 0);
    click(map, candidatePoint(map, count / 4));
    click(map, candidatePoint(map, 3 * count / 4));
    ASSERT_TRUE(W().results.candidate.stretch);
    repaint(map);
    const RECT withPart = mapLegendBox(map);
    // One line more, at the bottom: the part's sample is its line with its two markers.
    const int line = scaled(W().look, 18);
    EXPECT_EQ(withPart.bottom - withPart.top, whole.bottom - whole.top + line);
    const RECT lastLine = {withPart.left, withPart.bottom - scaled(W().look, 6) - line,
                           withPart.right, withPart.bottom};
    const int lineWidth = scaled(W().look, 5), sample = scaled(W().look, 32);
    EXPECT_GT(countMapPixels(map, MAP_STRETCH_COLOUR, lastLine), lineWidth * sample / 3);
    EXPECT_GT(countMapPixels(map, MAP_HALO_COLOUR, lastLine), 2);  // the markers' fill
    // Every text of the legend fits inside it, measured with the map's font.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(map, 1), WM_GETFONT, 0, 0));
    ASSERT_TRUE(font);
    const int room = withPart.right - withPart.left - 3 * scaled(W().look, 6) - sample;
    for (TextId text :
         {TextId::MapLegendRoads, TextId::MapLegendResult, TextId::MapLegendCandidate,
          TextId::MapLegendSheet, TextId::MapLegendStretch, TextId::MapLegendRecorded})
        EXPECT_LE(textWidth(font, pick(text, W().look.language)), room)
            << utf8(pick(text, W().look.language));
    pressKey(map, VK_ESCAPE);
    repaint(map);
    const RECT after = mapLegendBox(map);
    EXPECT_EQ(after.bottom, whole.bottom);
    EXPECT_EQ(countMapPixels(map, MAP_STRETCH_COLOUR, after), 0);
    closeMap();
}

TEST(MapWindow, AddPutsTheStretchOnTheSheetWithItsPlace) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    const RoadSection& section = W().catalog.roads[W().results.candidate.index];
    struct Case {
        const char* how;
        void (*add)(HWND map);
    };
    const Case cases[] = {
        {"Enter on the map", [](HWND m) { pressKey(m, VK_RETURN); }},
        {"the Add button",
         [](HWND) {
             SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED),
                          reinterpret_cast<LPARAM>(W().results.addButton));
             pump();
         }},
        {"a double click ending it",
         [](HWND m) {
             doubleClick(
                 m,
                 candidatePoint(
                     m, 3 * static_cast<uint32_t>(W().results.candidate.previewPoints.size()) / 4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const size_t rows = W().sheet.size();
        click(map, candidatePoint(map, count / 4));
        if (std::string(c.how) != "a double click ending it")
            click(map, candidatePoint(map, 3 * count / 4));
        c.add(map);
        ASSERT_EQ(W().sheet.size(), rows + 1);
        const SheetEntry& entry = W().sheet.back();
        ASSERT_TRUE(entry.stretch);
        EXPECT_EQ(entry.section.packedPoints, section.packedPoints);
        EXPECT_EQ(entry.miles, measuredOverItsPoints(*entry.stretch));
        EXPECT_LT(entry.miles, W().results.candidate.miles);
        const std::vector<WideString> shown = probe::listRows(W().sheetPanel.list);
        ASSERT_EQ(shown.size(), W().sheet.size());
        EXPECT_EQ(shown.back(), sheetRowText(entry));
        EXPECT_NE(shown.back().find(formatFixed(entry.stretch->startMile, 3) + u"\u2013" +
                                    formatFixed(entry.stretch->endMile, 3)),
                  WideString::npos);
        EXPECT_NE(shown.back().find(formatFixed(entry.miles, 3) + u" mi"), WideString::npos);
        pressKey(map, VK_ESCAPE);
    }
    // Without a stretch the whole section goes in.
    pressKey(map, VK_RETURN);
    ASSERT_FALSE(W().sheet.empty());
    EXPECT_FALSE(W().sheet.back().stretch);
    EXPECT_EQ(W().sheet.back().miles, W().results.candidate.miles);
    while (!W().sheet.empty()) {
        SendMessageW(W().sheetPanel.list, LB_SETCURSEL, 0, 0);
        SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                     reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
        pump();
    }
    closeMap();
}

// A stretch on the sheet lights its own part of the section, not the whole: a tenth of the
// points draws far fewer of the sheet's pixels than the whole section does, at the same view
// and with no candidate drawn over them.
TEST(MapWindow, AStretchOnTheSheetLightsOnlyItsPart) {
    struct Case {
        const char* what;
        bool stretch;
    };
    const Case cases[] = {{"a stretch", true}, {"the whole section", false}};
    int sheetPixels[2] = {};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(cases[k].what);
        HWND map = mapOnLongestCandidate();
        ASSERT_TRUE(map);
        const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
        ASSERT_GT(count, 100u);
        if (cases[k].stretch) {
            click(map, candidatePoint(map, count / 3));
            click(map, candidatePoint(map, count / 3 + count / 10));
            ASSERT_TRUE(W().results.candidate.stretch);
        }
        pressKey(map, VK_RETURN);
        ASSERT_EQ(W().sheet.size(), 1u);
        ASSERT_EQ(W().sheet.back().stretch.has_value(), cases[k].stretch);
        const MapView view = mapViewOf(map);
        search(L"no road is named this");
        ASSERT_LT(W().results.candidate.index, 0);
        ASSERT_EQ(mapViewOf(map).centreX, view.centreX);
        ASSERT_EQ(mapViewOf(map).pixelsPerDegree, view.pixelsPerDegree);
        repaint(map);
        sheetPixels[k] = countMapPixels(map, MAP_SHEET_COLOUR);
        SendMessageW(W().sheetPanel.list, LB_SETCURSEL, 0, 0);
        SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                     reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
        pump();
        ASSERT_TRUE(W().sheet.empty());
        closeMap();
    }
    EXPECT_GT(sheetPixels[0], 0);
    EXPECT_GT(sheetPixels[1], 0);
    EXPECT_LT(sheetPixels[0] * 2, sheetPixels[1]) << sheetPixels[0] << " " << sheetPixels[1];
}

TEST(MapWindow, KeysPanZoomFitAddAndClose) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const MapView fitted = mapViewOf(map);
    const double stepX = fitted.width / 8.0 / (fitted.pixelsPerDegree * fitted.squeeze) * 1e6;
    const double stepY = fitted.height / 8.0 / fitted.pixelsPerDegree * 1e6;
    struct Case {
        WPARAM key;
        double dx, dy, zoom;  // the centre's move in microdegrees, the scale's factor
    };
    const Case cases[] = {{VK_RIGHT, stepX, 0, 1},      {VK_LEFT, -stepX, 0, 1},
                          {VK_UP, 0, stepY, 1},         {VK_DOWN, 0, -stepY, 1},
                          {VK_ADD, 0, 0, 1.5},          {VK_OEM_PLUS, 0, 0, 1.5},
                          {VK_SUBTRACT, 0, 0, 1 / 1.5}, {VK_OEM_MINUS, 0, 0, 1 / 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        pressKey(map, VK_HOME);
        pressKey(map, c.key);
        const MapView after = mapViewOf(map);
        EXPECT_NEAR(after.centreX - fitted.centreX, c.dx, 1.0);
        EXPECT_NEAR(after.centreY - fitted.centreY, c.dy, 1.0);
        EXPECT_NEAR(after.pixelsPerDegree / fitted.pixelsPerDegree, c.zoom, 1e-9);
    }
    // F fits the candidate, Home the state.
    pressKey(map, 'F');
    const MapView onCandidate = mapViewOf(map);
    EXPECT_GT(onCandidate.pixelsPerDegree, fitted.pixelsPerDegree);
    EXPECT_FALSE(
        boxOutsideView(onCandidate, mapSectionLinesOf(map)->boxes[W().results.candidate.index]));
    pressKey(map, VK_HOME);
    EXPECT_DOUBLE_EQ(mapViewOf(map).pixelsPerDegree, fitted.pixelsPerDegree);
    // Enter adds the candidate, as "Add section" does.
    pressKey(map, VK_RETURN);
    ASSERT_EQ(W().sheet.size(), 1u);
    EXPECT_EQ(W().sheet[0].section.packedPoints,
              W().catalog.roads[W().results.candidate.index].packedPoints);
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
    // Ctrl+M brings the main window back to the front; Esc closes the map.
    SetForegroundWindow(map);
    pressKey(map, 'M', true);
    EXPECT_EQ(GetForegroundWindow(), W().window);
    EXPECT_TRUE(IsWindow(map));
    pressKey(map, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(map));
}

// F fits the candidate as large as it can be, but never with a point of it under the legend,
// whichever way it runs: every section of the result is fitted in turn.
TEST(MapWindow, FitSectionKeepsTheLineOutFromUnderTheLegend) {
    coloradoI70();
    HWND map = openMap();
    ASSERT_TRUE(map);
    repaint(map);
    const RECT legend = mapLegendBox(map);
    ASSERT_GT(legend.right, legend.left);
    const MapLines& lines = *mapSectionLinesOf(map);
    const std::vector<uint32_t> positions = W().results.resultPositions;
    size_t fitted = 0;
    for (size_t row = 0; row < positions.size(); ++row) {
        SendMessageW(W().results.resultList, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(W().results.resultList));
        pump();
        const uint32_t line = positions[row];
        ASSERT_EQ(W().results.candidate.index, line);
        const MapView before = mapViewOf(map);
        pressKey(map, 'F');
        const MapView view = mapViewOf(map);
        fitted += view.pixelsPerDegree != before.pixelsPerDegree;
        for (uint32_t i = lines.lineStart[line]; i < lines.lineStart[line + 1]; ++i) {
            const POINT at = toPoint(planeToScreen(view, lines.points[i]));
            ASSERT_FALSE(PtInRect(&legend, at))
                << "section " << line << " has a point under the legend at " << at.x << ", "
                << at.y;
        }
    }
    // The fits were made, not the view left as it was.
    EXPECT_GT(fitted, positions.size() / 2);
    closeMap();
}

TEST(MapWindow, RightClickOffersAddFitStateAndFitSection) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const MapView fitted = mapViewOf(map);
    const uint32_t target = longestResult();
    const POINT at = onSection(map, target);
    POINT screen = at;
    ClientToScreen(map, &screen);
    struct Case {
        int choose;  // 1-based item; 0 dismisses
        const char* what;
    };
    const Case cases[] = {
        {0, "dismissed"}, {3, "Fit section"}, {2, "Fit state"}, {1, "Add section"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressKey(map, VK_HOME);
        test_menu::MenuProbe probe;
        probe.choose = c.choose;
        test_menu::arm(probe);
        SendMessageW(map, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(map),
                     MAKELPARAM(screen.x, screen.y));
        pump();
        ASSERT_TRUE(probe.seen);
        ASSERT_EQ(probe.items.size(), 4u);
        const TextId texts[] = {TextId::MapAdd, TextId::MapFitState, TextId::MapFitSection,
                                TextId::MapWholeSection};
        // Without a stretch there is nothing to go back from.
        EXPECT_TRUE(probe.items[3].state & MFS_GRAYED);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(probe.items[i].text,
                      test_window::wideView(pick(texts[i], W().look.language)));
        // The right click made the section under it the candidate (seen where the view stayed).
        const MapView after = mapViewOf(map);
        if (c.choose != 3) {
            EXPECT_LE(
                distanceToSection(map, static_cast<uint32_t>(W().results.candidate.index), at),
                1.0);
        }
        if (c.choose == 3) {
            EXPECT_GT(after.pixelsPerDegree, fitted.pixelsPerDegree);
        } else {
            EXPECT_DOUBLE_EQ(after.pixelsPerDegree, fitted.pixelsPerDegree);
        }
        EXPECT_EQ(W().sheet.size(), c.choose == 1 ? 1u : 0u);
    }
    SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(W().sheetPanel.removeButton));
    // Without a candidate, Add and Fit section are greyed.
    search(L"no such road at all");
    test_menu::MenuProbe probe;
    test_menu::arm(probe);
    SendMessageW(map, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(map), -1);
    pump();
    ASSERT_EQ(probe.items.size(), 4u);
    EXPECT_TRUE(probe.items[0].state & MFS_GRAYED);
    EXPECT_FALSE(probe.items[1].state & MFS_GRAYED);
    EXPECT_TRUE(probe.items[2].state & MFS_GRAYED);
    EXPECT_TRUE(probe.items[3].state & MFS_GRAYED);
    closeMap();
}

TEST(MapWindow, DragMovesThePictureAndWheelZoomsAtTheCursor) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const MapView before = mapViewOf(map);
    const POINT from = {before.width / 2, before.height / 2}, to = {from.x + 60, from.y + 30};
    mouse(map, WM_LBUTTONDOWN, from, MK_LBUTTON);
    mouse(map, WM_MOUSEMOVE, to, MK_LBUTTON);
    // While the drag goes on the drawn picture moves; the view changes when it ends.
    EXPECT_DOUBLE_EQ(mapViewOf(map).centreX, before.centreX);
    mouse(map, WM_LBUTTONUP, to, 0);
    const MapView after = mapViewOf(map);
    double x = 0, y = 0;
    screenToPlane(after, {static_cast<double>(to.x), static_cast<double>(to.y)}, x, y);
    double x0 = 0, y0 = 0;
    screenToPlane(before, {static_cast<double>(from.x), static_cast<double>(from.y)}, x0, y0);
    EXPECT_NEAR(x, x0, 1.0);  // the point grabbed stays under the mouse
    EXPECT_NEAR(y, y0, 1.0);
    EXPECT_EQ(W().results.candidate.index,
              W().results.resultPositions.front());  // a drag picks nothing

    // The wheel zooms about the point under the cursor.
    POINT screen = {before.width / 3, before.height / 3};
    const POINT client = screen;
    ClientToScreen(map, &screen);
    double px0 = 0, py0 = 0;
    screenToPlane(mapViewOf(map), {static_cast<double>(client.x), static_cast<double>(client.y)},
                  px0, py0);
    SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    pump();
    const MapView zoomed = mapViewOf(map);
    EXPECT_NEAR(zoomed.pixelsPerDegree / after.pixelsPerDegree, 1.25, 1e-9);
    double px1 = 0, py1 = 0;
    screenToPlane(zoomed, {static_cast<double>(client.x), static_cast<double>(client.y)}, px1, py1);
    EXPECT_NEAR(px1, px0, 1.0);
    EXPECT_NEAR(py1, py0, 1.0);
    closeMap();
}

TEST(MapWindow, StatusStripNamesTheSectionUnderTheCursorAndTheCandidatesCounties) {
    coloradoI70();
    search(L"Pe\u00f1a");
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const WideString candidate = mapCandidateText(map);
    const WideString label = sectionLabel(W().catalog.roads[W().results.candidate.index]);
    const char16_t* through = W().catalog.roads.empty() ? u"" : u"Denver";
    EXPECT_EQ(candidate.rfind(label + u" \u2014 ", 0), 0u) << utf8(candidate);
    EXPECT_NE(candidate.find(through), WideString::npos) << utf8(candidate);
    EXPECT_EQ(utf8(mapHoverText(map)), utf8(pick(TextId::MapHint, W().look.language)));
    // Over the section: its label, length and county.
    pressKey(map, 'F');
    const POINT at = onSection(map, static_cast<uint32_t>(W().results.candidate.index));
    mouse(map, WM_MOUSEMOVE, at, 0);
    const WideString hover = mapHoverText(map);
    EXPECT_EQ(hover.rfind(label + u" \u00b7 ", 0), 0u) << utf8(hover);
    EXPECT_NE(hover.find(u" mi \u00b7 "), WideString::npos) << utf8(hover);
    // Its county: one of the two the boulevard runs through.
    auto countyText = [](const char16_t* name) {
        WideString text = pick(TextId::MapOneCounty, W().look.language);
        return text.replace(text.find(u"%1"), 2, name);
    };
    EXPECT_TRUE(hover.ends_with(countyText(u"Adams")) || hover.ends_with(countyText(u"Denver")))
        << utf8(hover);
    closeMap();
}

// The candidate's strip names every county equivalent the section runs through, each as what
// it is, in the interface language.
TEST(MapWindow, StripNamesEveryCountyOfTheCandidateAsWhatItIs) {
    struct Case {
        const char16_t* state;
        const wchar_t* search;
        int32_t number;
        const char* english;
        const char* spanish;
        const char* french;
    };
    const Case cases[] = {
        {u"CO", L"Pe\u00f1a Blvd", 1271, "Through Denver and Adams counties",
         "Pasa por los condados de Denver y Adams", "Traverse les comtés de Denver et Adams"},
        {u"AK", L"Dalton Hwy", 165, "Through North Slope Borough and Yukon-Koyukuk Census Area",
         "Pasa por el borough de North Slope y el área censal de Yukon-Koyukuk",
         "Traverse le borough de North Slope et la région de recensement de Yukon-Koyukuk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        closeMap();
        chooseState(c.state);
        search(c.search);
        openMap();
        HWND map = W().mapWindow;
        ASSERT_TRUE(map);
        ASSERT_TRUE(test_window::pumpUntil([&] { return mapBuilt(map); }));
        const auto& positions = W().results.resultPositions;
        const auto row = std::find_if(positions.begin(), positions.end(), [&](uint32_t p) {
            return W().catalog.roads[p].sectionNumber == c.number;
        });
        ASSERT_NE(row, positions.end());
        SendMessageW(W().results.resultList, LB_SETCURSEL,
                     static_cast<WPARAM>(row - positions.begin()), 0);
        SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(W().results.resultList));
        pump();
        const UiLanguage language = W().look.language;
        const std::string expected = language == UiLanguage::Spanish  ? c.spanish
                                     : language == UiLanguage::French ? c.french
                                                                      : c.english;
        EXPECT_EQ(utf8(mapCandidateText(map)),
                  utf8(sectionLabel(W().catalog.roads[*row])) + " \u2014 " + expected);
    }
    closeMap();
}

// A grey road, outside the search, is named when hovered as any other.
TEST(MapWindow, HoveringARoadOutsideTheSearchNamesIt) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const auto& positions = W().results.resultPositions;
    // The longest section that is no result.
    std::optional<uint32_t> grey;
    for (uint32_t p = 0; p < W().catalog.roads.size(); ++p)
        if (std::find(positions.begin(), positions.end(), p) == positions.end() &&
            (!grey || W().catalog.roads[p].pointCount > W().catalog.roads[*grey].pointCount))
            grey = p;
    ASSERT_TRUE(grey);
    // Zoomed in at its middle, where no other road comes near.
    POINT at = onSection(map, *grey);
    for (int i = 0; i < 6; ++i) {
        POINT screen = at;
        ClientToScreen(map, &screen);
        SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                     MAKELPARAM(screen.x, screen.y));
        pump();
    }
    ASSERT_LT(distanceToSection(map, *grey, at), 2.0);
    mouse(map, WM_MOUSEMOVE, at, 0);
    // Named: a road outside the search (where two run together, either of them).
    const WideString hover = mapHoverText(map);
    std::optional<uint32_t> named;
    for (uint32_t p = 0; p < W().catalog.roads.size() && !named; ++p)
        if (hover.rfind(sectionLabel(W().catalog.roads[p]) + u" \u00b7 ", 0) == 0)
            named = p;
    ASSERT_TRUE(named) << utf8(hover);
    EXPECT_EQ(std::find(positions.begin(), positions.end(), *named), positions.end());
    EXPECT_LT(distanceToSection(map, *named, at), 10.0);
    closeMap();
}

TEST(MapWindow, HidesAndComesBackWithTheMainWindow) {
    HWND main = coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    ShowWindow(main, SW_HIDE);
    pump();
    EXPECT_FALSE(IsWindowVisible(map));
    ShowWindow(main, SW_SHOW);
    pump();
    EXPECT_TRUE(IsWindowVisible(map));
    // Closed, it stays closed when the main window comes back.
    closeMap();
    ShowWindow(main, SW_HIDE);
    ShowWindow(main, SW_SHOW);
    pump();
    EXPECT_EQ(W().mapWindow, nullptr);
}

// Minimised to the tray, the main window takes the map with it; however it is brought back,
// the map comes back with it. Under Wine a hidden, minimised window restored is sent no
// WM_SHOWWINDOW.
TEST(MapWindow, ComesBackWithTheMainWindowAfterAMinimise) {
    struct Case {
        const char* what;
        void (*bringBack)(HWND main);
    };
    const Case cases[] = {
        {"a click on the tray icon",
         [](HWND main) {
             SendMessageW(main, WM_APP_TRAY, 0, MAKELPARAM(NIN_SELECT, TRAY_ICON_ID));
         }},
        {"a second start",
         [](HWND) { EXPECT_TRUE(handOverToRunningCopy(W().look.language, nullptr, {})); }},
        {"a restore alone", [](HWND main) { ShowWindow(main, SW_RESTORE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND main = coloradoI70();
        openMap();
        HWND map = W().mapWindow;
        ASSERT_TRUE(map);
        ASSERT_TRUE(W().trayIconPresent);
        ShowWindow(main, SW_MINIMIZE);
        pump();
        ASSERT_FALSE(IsWindowVisible(main));
        EXPECT_FALSE(IsWindowVisible(map));
        c.bringBack(main);
        pump();
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_FALSE(IsIconic(main));
        EXPECT_TRUE(IsWindowVisible(map));
        closeMap();
    }
}

TEST(MapWindow, FirstPlaceAndSizesFollowTheSystemDpi) {
    HWND main = coloradoI70();
    W().mapPlace = RECT{};  // the first place, not one an earlier test left
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const std::string expected = testEnv("WAYLEDGER_EXPECT_DPI");
    if (!expected.empty()) {
        EXPECT_DOUBLE_EQ(W().look.dpiScale, std::stoi(expected) / 96.0);
    }
    RECT window{}, owner{}, client{};
    GetWindowRect(map, &window);
    GetWindowRect(main, &owner);
    GetClientRect(map, &client);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT work = monitor.rcWork;
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.right, work.right);
    EXPECT_LE(window.bottom, work.bottom);
    // Beside the main window, as wide as asked where there is room, else as wide as the room;
    // never over the preview, Add section, the sheet or Save.
    const PlaceRect kept = keptClientArea(W().look.dpiScale);
    POINT origin{};
    ClientToScreen(main, &origin);
    const RECT keptRect = {origin.x + kept.left, origin.y + kept.top, origin.x + kept.right,
                           origin.y + kept.bottom};
    RECT overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &window, &keptRect));
    if (window.left >= owner.right) {
        EXPECT_EQ(window.left, owner.right + scaled(W().look, 8));
        EXPECT_TRUE(client.right == scaled(W().look, 720) || window.right == work.right)
            << client.right;
    }
    // The map area ends above the two lines of the status strip.
    EXPECT_EQ(mapViewOf(map).height, client.bottom - scaled(W().look, 2 * 20 + 6));
    HWND hover = GetDlgItem(map, 1);
    RECT strip{};
    GetWindowRect(hover, &strip);
    EXPECT_EQ(strip.bottom - strip.top, scaled(W().look, 20));
    closeMap();
}

TEST(MapWindow, ThePlaceAndSizeTheUserGivesItLastForTheRun) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    RECT given{};
    GetWindowRect(map, &given);
    given.left += scaled(W().look, 10);
    given.top += scaled(W().look, 12);
    given.bottom -= scaled(W().look, 30);
    SetWindowPos(map, nullptr, given.left, given.top, given.right - given.left,
                 given.bottom - given.top, SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    GetWindowRect(map, &given);
    closeMap();
    openMap();
    map = W().mapWindow;
    ASSERT_TRUE(map);
    RECT reopened{};
    GetWindowRect(map, &reopened);
    EXPECT_TRUE(EqualRect(&reopened, &given))
        << reopened.left << "," << reopened.top << " " << reopened.right << "," << reopened.bottom;
    closeMap();
    W().mapPlace = RECT{};
}

// Widened from its smallest size, where the candidate's line ends in an ellipsis, the strip
// shows what a paint of it from scratch shows: nothing of the narrow line stays beside the new.
TEST(MapWindow, AResizeRepaintsTheStripWhole) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    std::vector<HWND> strips;
    for (HWND child = FindWindowExW(map, nullptr, L"STATIC", nullptr); child;
         child = FindWindowExW(map, child, L"STATIC", nullptr))
        strips.push_back(child);
    ASSERT_EQ(strips.size(), 2u);
    ASSERT_GT(mapCandidateText(map).size(), 30u) << utf8(mapCandidateText(map));
    RECT place{};
    GetWindowRect(map, &place);
    SetWindowPos(map, nullptr, 0, 0, 1, 1, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    pump();
    SetWindowPos(map, nullptr, 0, 0, scaled(W().look, 900), scaled(W().look, 600),
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    pump();
    for (HWND strip : strips) {
        const std::vector<uint32_t> widened = probe::clientPicture(strip).pixels;
        ASSERT_FALSE(widened.empty());
        RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        pump();
        EXPECT_TRUE(widened == probe::clientPicture(strip).pixels)
            << utf8(probe::windowText(strip));
    }
    SetWindowPos(map, nullptr, 0, 0, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    closeMap();
    W().mapPlace = RECT{};
}

TEST(MapWindow, TextsInTheInterfaceLanguage) {
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    struct Expected {
        const char* language;
        const wchar_t* title;
        const char* hintStart;
    };
    const Expected table[] = {{"en", L"Wayledger map \u2014 Colorado", "Click a highlighted"},
                              {"es", L"Mapa de Wayledger \u2014 Colorado", "Haz clic"},
                              {"fr", L"Carte Wayledger \u2014 Colorado", "Cliquez"}};
    for (const Expected& e : table) {
        if (test_window::language() != e.language)
            continue;
        EXPECT_EQ(test_window::windowText(map), e.title);
        EXPECT_EQ(utf8(mapHoverText(map)).rfind(e.hintStart, 0), 0u) << utf8(mapHoverText(map));
        EXPECT_EQ(test_window::windowText(GetDlgItem(map, 1)),
                  test_window::wideView(mapHoverText(map)));
    }
    closeMap();
}

// A copy of Wayledger.exe whose outlines say Colorado has four thousand million rings.
std::wstring damagedOutlineCopy() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring copy = std::wstring(folder) + L"wayledger-damaged-outlines.exe";
    if (!CopyFileW(test_window::exePath().c_str(), copy.c_str(), FALSE))
        return {};
    const HMODULE original = test_window::programResources();
    const HRSRC found = FindResourceW(original, MAKEINTRESOURCEW(OUTLINE_RESOURCE_ID), RT_RCDATA);
    if (!found)
        return {};
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(original, found)));
    std::vector<uint8_t> outlines(bytes, bytes + SizeofResource(original, found));
    const size_t entry = 8 + 12 * static_cast<size_t>(stateRow(u"CO"));
    uint32_t block = 0;
    std::memcpy(&block, outlines.data() + entry + 4, 4);
    const uint32_t rings = 0xFFFFFFF0u;
    std::memcpy(outlines.data() + block, &rings, 4);
    HANDLE update = BeginUpdateResourceW(copy.c_str(), FALSE);
    if (!update)
        return {};
    UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(OUTLINE_RESOURCE_ID),
                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), outlines.data(),
                    static_cast<DWORD>(outlines.size()));
    return EndUpdateResourceW(update, FALSE) ? copy : std::wstring();
}

TEST(MapWindow, DamagedOutlinesLeaveTheRoadsAndSaySo) {
    const std::wstring copy = damagedOutlineCopy();
    ASSERT_FALSE(copy.empty());
    const HMODULE damaged = LoadLibraryExW(
        copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(damaged);
    platform::setResourceModule(damaged);
    coloradoI70();
    openMap();
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    EXPECT_EQ(mapCountyCount(map), 0u);
    const WideString said = mapHoverText(map);
    const WideString fault = pick(outlineFaultText(OutlineFault::BadCount), W().look.language);
    EXPECT_NE(said.find(fault), WideString::npos) << utf8(said);
    repaint(map);
    EXPECT_GT(countMapPixels(map, MAP_ROAD_COLOUR), 200);  // the roads still draw
    EXPECT_GT(countMapPixels(map, MAP_RESULT_COLOUR), 50);
    EXPECT_EQ(countMapPixels(map, MAP_STATE_EDGE_COLOUR), 0);
    closeMap();
    platform::setResourceModule(test_window::programResources());
    FreeLibrary(damaged);
    DeleteFileW(copy.c_str());
    // Another state, read from the sound resource, has its outlines again.
    chooseState(u"UT");
    openMap();
    EXPECT_GT(mapCountyCount(W().mapWindow), 20u);
    closeMap();
}

// Every change the map is told of is drawn by the next paint, once, however many parts of the
// window it touched (a new candidate out of view moves the view and redraws); a paint without
// a change shows the picture as it is.
TEST(MapWindow, EachChangeIsDrawnOnceByTheNextPaint) {
    HWND map = mapOnLongestCandidate();
    ASSERT_TRUE(map);
    const auto count = static_cast<uint32_t>(W().results.candidate.previewPoints.size());
    ASSERT_GT(count, 40u);
    const POINT a = candidatePoint(map, count / 4), b = candidatePoint(map, 3 * count / 4);
    const POINT c = candidatePoint(map, count / 2);
    // Another result whose section lies out of the view fitted to the candidate.
    int32_t outOfView = -1;
    const auto& rows = W().results.resultPositions;
    for (size_t row = 0; row < rows.size() && outOfView < 0; ++row) {
        const PlaneBox& box = mapSectionLinesOf(map)->boxes[rows[row]];
        if (!box.empty() && boxOutsideView(mapViewOf(map), box))
            outOfView = static_cast<int32_t>(row);
    }
    ASSERT_GE(outOfView, 0);
    repaint(map);
    struct Case {
        const char* what;
        std::function<void()> act;
        uint64_t renders;
    };
    const Case cases[] = {
        {"a paint without a change", [] {}, 0},
        {"a stretch's first click", [&] { click(map, a); }, 1},
        {"its second click", [&] { click(map, b); }, 1},
        {"a first click replacing the stretch", [&] { click(map, c); }, 1},
        {"Esc back to the whole section", [&] { pressKey(map, VK_ESCAPE); }, 1},
        {"a result out of view chosen in the list",
         [&] {
             SendMessageW(W().results.resultList, LB_SETCURSEL, static_cast<WPARAM>(outOfView), 0);
             SendMessageW(W().window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(W().results.resultList));
             pump();
         },
         1},
        {"a new search text", [] { search(L"US 6"); }, 1},
    };
    for (const Case& k : cases) {
        const uint64_t before = mapPictureRenders(map);
        k.act();
        repaint(map);
        repaint(map);
        EXPECT_EQ(mapPictureRenders(map) - before, k.renders) << k.what;
    }
    EXPECT_FALSE(W().results.candidate.stretch);
    closeMap();
}

// The scene builds of the test below, each held until it is no longer wanted or let go.
struct HeldBuilds {
    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    int stoppedEarly = 0;
    bool letGo = false;
};
HeldBuilds* heldBuilds = nullptr;

std::unique_ptr<MapScene> heldBuild(const RoadCatalog& shapes, std::span<const uint8_t> outlines,
                                    int32_t fipsCode, const std::atomic<bool>& stop) {
    HeldBuilds& held = *heldBuilds;
    std::unique_lock<std::mutex> guard(held.lock);
    ++held.started;
    held.changed.notify_all();
    // The stop flag is the job's own: the wait looks at it again every few milliseconds.
    while (!held.letGo && !stop) held.changed.wait_for(guard, std::chrono::milliseconds(5));
    if (stop) {
        ++held.stoppedEarly;
        return nullptr;
    }
    guard.unlock();
    return buildMapScene(shapes, outlines, fipsCode, stop);
}

// Running through the states with the map open: every build but the last is told to stop,
// while it is still running, and only the last state is drawn.
TEST(MapWindow, AStateSwitchStopsTheBuildNoLongerWanted) {
    coloradoI70();
    HeldBuilds held;
    heldBuilds = &held;
    const auto real = buildSceneForMap;
    buildSceneForMap = heldBuild;
    openStateMap(W());
    HWND map = W().mapWindow;
    ASSERT_TRUE(map);
    const char16_t* const states[] = {u"UT", u"WY", u"NM", u"KS"};
    for (const char16_t* state : states) selectState(state);
    const auto stopped = [&] {
        const std::lock_guard<std::mutex> guard(held.lock);
        return held.started == 5 && held.stoppedEarly == 4;
    };
    EXPECT_TRUE(test_window::pumpUntil(stopped));
    {
        const std::lock_guard<std::mutex> guard(held.lock);
        held.letGo = true;
    }
    held.changed.notify_all();
    EXPECT_TRUE(test_window::pumpUntil([map] { return mapBuilt(map); }));
    EXPECT_EQ(test_window::windowText(map), expectedTitle(u"Kansas"));
    EXPECT_EQ(mapSectionLinesOf(map)->lineCount(), W().catalog.roads.size());
    closeMap();
    buildSceneForMap = real;
    heldBuilds = nullptr;
}

std::unique_ptr<MapScene> outOfMemoryBuild(const RoadCatalog&, std::span<const uint8_t>, int32_t,
                                           const std::atomic<bool>&) {
    throw std::bad_alloc();
}

std::unique_ptr<MapScene> faultyBuild(const RoadCatalog&, std::span<const uint8_t>, int32_t,
                                      const std::atomic<bool>&) {
    throw std::runtime_error("fault");
}

// A scene that could not be built leaves the map blank and says why in its strip; the next
// state's build, sound, says the hint again.
TEST(MapWindow, AFailedBuildSaysWhyInTheStrip) {
    struct Case {
        decltype(buildSceneForMap) build;
        TextId reason;
    };
    const Case cases[] = {{outOfMemoryBuild, TextId::MapOutOfMemory},
                          {faultyBuild, TextId::MapBuildFault}};
    const auto real = buildSceneForMap;
    const UiLanguage language = W().look.language;
    for (const Case& c : cases) {
        coloradoI70();
        buildSceneForMap = c.build;
        openStateMap(W());
        HWND map = W().mapWindow;
        ASSERT_TRUE(map);
        const WideString said =
            filledText(pick(TextId::MapSceneFailed, language), pick(c.reason, language));
        EXPECT_TRUE(test_window::pumpUntil([&] { return mapHoverText(map) == said; }))
            << utf8(mapHoverText(map));
        EXPECT_FALSE(mapSceneReady(map));
        buildSceneForMap = real;
        chooseState(u"UT");
        EXPECT_TRUE(mapBuilt(map));
        EXPECT_EQ(mapHoverText(map), pick(TextId::MapHint, language));
        closeMap();
    }
}

}  // namespace

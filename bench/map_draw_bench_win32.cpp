// The state map under Wine on the SYNTHETIC full-scale Texas, in the real map window opened from
// the real main window: the whole picture drawn at the fitted view, a pan step and a zoom step
// at several zooms (each a key press: the new view, the whole picture drawn, the window
// painted), and one frame of a drag (the drawn picture blitted at the mouse). Measured side by
// side, interleaved, with the baseline they are held to: one bare PolyPolyline of all of
// Texas's points, projected beforehand at the fitted view, into the same window. Also the
// private memory the open map adds to the main window alone, and what the open map adds to a
// state switch California -> Texas (reloadCatalog) against the same switch with it closed,
// with the time until the map has drawn the new state and until its pick index is built. And
// the whole picture with the search lighting none, about 5,000 and about 10,000 rows, at the
// first size and nearly full screen, against the same bare PolyPolyline into a picture of the
// same size, the kind of target the map draws into.
// Usage: map_draw_bench.exe <module whose RCDATA 2 is the container> [rounds]
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "bench/private_memory_win32.h"
#include "bench/bench_results.h"
#include "bench/full_scale.h"
#include "paint/map_lines.h"
#include "paint/map_view.h"
#include "platform/win32/scope_objects.h"
#include "platform/platform.h"
#include "platform/win32/resource_container.h"
#include "ui/main_window_win32.h"
#include "ui/map_window_testing_win32.h"
#include "ui/results_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/window_state_win32.h"

namespace {

int stateIndexOf(int32_t fipsCode) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (StateTable[i].fipsCode == fipsCode)
            return i;
    return -1;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps until `ready` holds, waking for every message; false after `seconds`.
template <typename Ready>
bool pumpUntil(Ready&& ready, double seconds) {
    const double end = nowSeconds() + seconds;
    while (!ready()) {
        if (nowSeconds() > end)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        pumpMessages();
    }
    return true;
}

bool mapBuilt(HWND map) {
    return map && mapSceneReady(map) && mapPickIndexReady(map);
}

// A key press in the map, handled and painted.
void press(HWND map, WPARAM key) {
    SendMessageW(map, WM_KEYDOWN, key, 1);
    UpdateWindow(map);
    GdiFlush();
}

struct Baseline {
    std::vector<POINT> points;
    std::vector<DWORD> counts;
};

// Every point of every section at the view, rounded to the pixel, one run per section.
Baseline projectAll(const MapLines& lines, const MapView& view) {
    Baseline base;
    base.points.reserve(lines.points.size());
    for (uint32_t line = 0; line < lines.lineCount(); ++line) {
        const uint32_t first = lines.lineStart[line], end = lines.lineStart[line + 1];
        if (end - first < 2)
            continue;
        for (uint32_t i = first; i < end; ++i) {
            const ScreenPoint s = planeToScreen(view, lines.points[i]);
            base.points.push_back(
                {static_cast<LONG>(std::lround(s.x)), static_cast<LONG>(std::lround(s.y))});
        }
        base.counts.push_back(end - first);
    }
    return base;
}

// The same PolyPolyline into a picture of `size`, the kind of target the map draws into.
struct OffscreenTarget {
    OffscreenTarget(HWND window, SIZE size) : screen(window), dc(screen.dc) {
        bitmap = OwnedBitmap(CreateCompatibleBitmap(screen.dc, size.cx, size.cy));
    }
    WindowDc screen;
    MemoryDc dc;
    OwnedBitmap bitmap;
};

void drawBaselineOffscreen(OffscreenTarget& target, const Baseline& base) {
    SelectedObject selected(target.dc.dc, target.bitmap.get());
    PolyPolyline(target.dc.dc, base.points.data(), base.counts.data(),
                 static_cast<DWORD>(base.counts.size()));
    GdiFlush();
}

// The map window's client area made `width` x `height` above its strip, and fitted to it.
void sizeMapArea(HWND map, int width, int height) {
    RECT client{};
    GetClientRect(map, &client);
    const int strip = client.bottom - mapViewOf(map).height;
    RECT outer = {0, 0, width, height + strip};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(map, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(map, GWL_EXSTYLE)));
    SetWindowPos(map, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    press(map, VK_HOME);
}

void drawBaseline(HWND map, const Baseline& base) {
    const HDC dc = GetDC(map);
    PolyPolyline(dc, base.points.data(), base.counts.data(),
                 static_cast<DWORD>(base.counts.size()));
    GdiFlush();
    ReleaseDC(map, dc);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_draw_bench.exe <module with the container> [rounds]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(3, _wtoi(argv[2])) : 15;
    HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "map_draw_bench: cannot load the catalog module\n");
        return 1;
    }
    platform::setResourceModule(module);
    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheet;
    prepareProcess(look, GetModuleHandleW(nullptr));
    HWND main = createMainWindow(look, catalog, sheet);
    if (!main) {
        std::fprintf(stderr, "map_draw_bench: no main window\n");
        return 1;
    }
    ShowWindow(main, SW_SHOW);
    MainWindow& w = *mainWindowOf(main);
    catalog.stateIndex = stateIndexOf(FULL_MOST_SECTIONS_FIPS);
    reloadCatalog(w);
    pumpMessages();
    if (catalog.roads.size() != FULL_MOST_SECTIONS) {
        std::fprintf(stderr,
                     "map_draw_bench: %zu sections in Texas; not the full-scale container?\n",
                     catalog.roads.size());
        return 1;
    }
    // The main window alone, settled; then the map opened on the same state.
    Sleep(300);
    pumpMessages();
    const double mainAlone = privateMegabytes();
    openStateMap(w);
    HWND map = w.mapWindow;
    if (!map) {
        std::fprintf(stderr, "map_draw_bench: no map window\n");
        return 1;
    }
    if (!pumpUntil([&] { return mapBuilt(map); }, 30.0)) {
        std::fprintf(stderr, "map_draw_bench: the map was not built\n");
        return 1;
    }
    UpdateWindow(map);
    // The map's own memory, read after a pan and zoom at each zoom of the run and before the
    // baseline's projected points (12 MB of the benchmark's own) exist.
    for (int z = 0; z < 8; ++z) press(map, VK_ADD);
    press(map, VK_LEFT);
    press(map, VK_HOME);
    pumpMessages();
    Sleep(300);
    pumpMessages();
    const double withMap = privateMegabytes();
    // The same nearly full screen, where the picture is four times larger.
    const MapView first = mapViewOf(map);
    sizeMapArea(map, 1892, 1107);
    for (int z = 0; z < 8; ++z) press(map, VK_ADD);
    press(map, VK_LEFT);
    press(map, VK_HOME);
    pumpMessages();
    Sleep(300);
    pumpMessages();
    const double withMapFull = privateMegabytes();
    sizeMapArea(map, first.width, first.height);
    const MapLines& lines = *mapSectionLinesOf(map);
    const MapView fitted = mapViewOf(map);
    const Baseline base = projectAll(lines, fitted);
    const std::string note = "TX SYNTHETIC, " + std::to_string(lines.lineCount()) + " sections, " +
                             std::to_string(lines.points.size()) + " points, map " +
                             std::to_string(fitted.width) + "x" + std::to_string(fitted.height);

    Samples baseline{"wine.map.baseline_ms", note};
    Samples draw{"wine.map.draw_fitted_ms", note};
    // Pan and zoom steps at the fitted view and zoomed in 1.5^4 (about 5x) and 1.5^8 (about 26x)
    // about the middle, where Texas's roads are densest on screen and sparsest.
    const int zooms[] = {0, 4, 8};
    std::vector<Samples> pans, zoomSteps;
    for (int z : zooms) {
        pans.push_back({"wine.map.pan_z" + std::to_string(z) + "_ms", note});
        zoomSteps.push_back({"wine.map.zoom_z" + std::to_string(z) + "_ms", note});
    }
    Samples dragFrame{"wine.map.drag_frame_ms", note};
    for (int r = 0; r < rounds; ++r) {
        baseline.add(secondsOf([&] { drawBaseline(map, base); }));
        press(map, VK_HOME);
        draw.add(secondsOf([&] {
            drawMapPicture(map);
            UpdateWindow(map);
            GdiFlush();
        }));
        for (size_t z = 0; z < std::size(zooms); ++z) {
            press(map, VK_HOME);
            for (int i = 0; i < zooms[z]; ++i) press(map, VK_ADD);
            // Right and back, so the view stays where the zoom put it.
            pans[z].add(secondsOf([&] { press(map, r % 2 ? VK_RIGHT : VK_LEFT); }));
            zoomSteps[z].add(secondsOf([&] { press(map, VK_ADD); }));
        }
        press(map, VK_HOME);
        const LPARAM from = MAKELPARAM(fitted.width / 2, fitted.height / 2);
        SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, from);
        SendMessageW(map, WM_MOUSEMOVE, MK_LBUTTON,
                     MAKELPARAM(fitted.width / 2 + 20, fitted.height / 2));
        UpdateWindow(map);
        dragFrame.add(secondsOf([&] {
            SendMessageW(map, WM_MOUSEMOVE, MK_LBUTTON,
                         MAKELPARAM(fitted.width / 2 + 40, fitted.height / 2 + 10));
            UpdateWindow(map);
            GdiFlush();
        }));
        SendMessageW(map, WM_LBUTTONUP, 0,
                     MAKELPARAM(fitted.width / 2 + 40, fitted.height / 2 + 10));
        pumpMessages();
    }

    // The picture with the search lighting none, about 5,000 and about 10,000 rows, at the first
    // size and at nearly the whole screen, each against the bare PolyPolyline of all the
    // state's points at the same view into a picture of the same size (the kind of target the
    // map draws into), in turns, round by round. The search is typed into the real search box.
    struct Lit {
        const wchar_t* text;
        const char* key;
    };
    const Lit lits[] = {{L"", "none"}, {L"us ", "us"}, {L"hwy", "hwy"}};
    struct AreaSize {
        int width, height;
        const char* key;
    };
    const AreaSize sizes[] = {{fitted.width, fitted.height, "first"}, {1892, 1107, "full"}};
    std::vector<Samples> litDraws, litFloors;
    for (const AreaSize& size : sizes) {
        sizeMapArea(map, size.width, size.height);
        const MapView view = mapViewOf(map);
        const Baseline sized = projectAll(lines, view);
        OffscreenTarget target(map, {view.width, view.height});
        const std::string area = std::to_string(view.width) + "x" + std::to_string(view.height);
        for (const Lit& lit : lits) {
            SetWindowTextW(w.results.searchEdit, lit.text);  // EN_CHANGE: results, then the map
            pumpMessages();
            press(map, VK_HOME);
            // A result of every section (the empty search) lights nothing.
            const size_t rows = w.results.resultPositions.size();
            const size_t litRows = rows < lines.lineCount() ? rows : 0;
            const std::string litNote = "TX SYNTHETIC, map " + area + ", search \"" +
                                        std::string(lit.text, lit.text + wcslen(lit.text)) +
                                        "\" lighting " + std::to_string(litRows) + " rows";
            const std::string stem = std::string("wine.map.lit_") + lit.key + "_" + size.key;
            litDraws.push_back({stem + "_draw_ms", litNote});
            litFloors.push_back(
                {stem + "_floor_ms", litNote + ", the bare PolyPolyline off screen"});
            for (int r = 0; r < rounds; ++r) {
                litFloors.back().add(secondsOf([&] { drawBaselineOffscreen(target, sized); }));
                litDraws.back().add(secondsOf([&] {
                    drawMapPicture(map);
                    UpdateWindow(map);
                    GdiFlush();
                }));
            }
        }
    }
    SetWindowTextW(w.results.searchEdit, L"");
    pumpMessages();
    sizeMapArea(map, sizes[0].width, sizes[0].height);

    // The state switch with the map open and with it closed, in turns: from California, the
    // main window settled (and the open map built) before each timed switch.
    const int texas = catalog.stateIndex;
    const int california = stateIndexOf(6);
    const std::string switchNote = "CA -> TX SYNTHETIC, the search text empty";
    Samples switchClosed{"wine.map.switch_closed_ms", switchNote};
    Samples switchOpen{"wine.map.switch_open_ms", switchNote};
    Samples untilDrawn{"wine.map.switch_until_drawn_ms", switchNote + ", the map open"};
    Samples untilIndex{"wine.map.switch_until_pick_index_ms", switchNote + ", the map open"};
    // Private memory on Texas with the map closed, settled after each closed switch, and the
    // most seen while a switch with it open runs until its new scene and index are built: what
    // the map holds at once while the old state's scene goes and the new one's comes.
    double aloneOnTexas = std::nan(""), peakDuringSwitch = 0.0;
    for (int r = 0; r <= 2 * rounds; ++r) {
        const bool open = r % 2 == 1;
        if (!open && w.mapWindow)
            DestroyWindow(w.mapWindow);
        catalog.stateIndex = california;
        reloadCatalog(w);
        followStateMap(w);
        if (open && !w.mapWindow)
            openStateMap(w);
        if (!pumpUntil([&] { return !open || mapBuilt(w.mapWindow); }, 30.0)) {
            std::fprintf(stderr, "map_draw_bench: the map of CA was not built\n");
            return 1;
        }
        UpdateWindow(main);
        if (w.mapWindow)
            UpdateWindow(w.mapWindow);
        GdiFlush();
        catalog.stateIndex = texas;
        const double start = nowSeconds();
        // As the state list does it: the main window's side, then the open map told.
        reloadCatalog(w);
        followStateMap(w);
        const double switched = nowSeconds() - start;
        if (!open) {
            pumpMessages();
            const double alone = privateMegabytes();
            if (!(alone >= aloneOnTexas))
                aloneOnTexas = alone;
            // Round 0 warms up.
            if (r > 0)
                switchClosed.add(switched);
            continue;
        }
        switchOpen.add(switched);
        HWND shown = w.mapWindow;
        peakDuringSwitch = std::max(peakDuringSwitch, privateMegabytes());
        const bool drawn = pumpUntil(
            [&] {
                peakDuringSwitch = std::max(peakDuringSwitch, privateMegabytes());
                return mapSceneReady(shown);
            },
            30.0);
        UpdateWindow(shown);
        GdiFlush();
        untilDrawn.add(nowSeconds() - start);
        const bool built = pumpUntil(
            [&] {
                peakDuringSwitch = std::max(peakDuringSwitch, privateMegabytes());
                return mapBuilt(shown);
            },
            30.0);
        untilIndex.add(nowSeconds() - start);
        if (!drawn || !built) {
            std::fprintf(stderr, "map_draw_bench: the map of TX was not built\n");
            return 1;
        }
    }
    baseline.print();
    draw.print();
    for (const Samples& s : pans) s.print();
    for (const Samples& s : zoomSteps) s.print();
    dragFrame.print();
    for (size_t i = 0; i < litDraws.size(); ++i) {
        litFloors[i].print();
        litDraws[i].print();
    }
    switchClosed.print();
    switchOpen.print();
    untilDrawn.print();
    untilIndex.print();
    printResult("wine.map.private_main_alone_mb", mainAlone, "MB", note);
    printResult("wine.map.private_with_map_mb", withMap, "MB", note);
    printResult("wine.map.private_added_mb", withMap - mainAlone, "MB", note);
    const std::string fullNote = "TX SYNTHETIC, map 1892x1107";
    printResult("wine.map.private_with_map_full_mb", withMapFull, "MB", fullNote);
    printResult("wine.map.private_added_full_mb", withMapFull - mainAlone, "MB", fullNote);
    printResult("wine.map.switch_peak_added_mb", peakDuringSwitch - aloneOnTexas, "MB",
                switchNote + ", the most over the main window alone on TX while the map builds");
    return 0;
}

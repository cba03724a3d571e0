/*
 * Hands mapFirstPlace a made-up screen, a main window on it and the map's wanted and smallest
 * sizes, and checks the rectangle that comes back. inputsFor scales these from 96-dpi units to
 * pixels, so no real window has to be opened. The first test tries tight screens and holds only
 * the limits: inside the work area, off the part to keep in sight, no smaller than the minimum.
 * The other two pin the choice itself, where the room beside the main window is ample and where it
 * is short.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scaling.h"
#include "ui/control_layout.h"
#include "ui/map_first_place.h"

namespace {

// The map's sizes as the window asks for them, frame included, in 96-dpi units: a 720x560 map
// over a two-line strip, a 320x240 smallest client area, and a frame of 8 and a caption of 31.
constexpr int FRAME = 8;
constexpr int CAPTION = 31;
constexpr int MAP_WIDTH = 720 + 2 * FRAME;
constexpr int MAP_HEIGHT = 560 + 46 + 2 * FRAME + CAPTION;
constexpr int MAP_MIN_WIDTH = 320 + 2 * FRAME;
constexpr int MAP_MIN_HEIGHT = 240 + 2 * FRAME + CAPTION;

enum class OwnerAt { LeftEdge, Centre, RightEdge, TopLeftOffset };

// Width, height and taskbar are already in pixels; only window sizes are multiplied by the scale,
// which is dpi / 96, so 1.5 at 144 dpi.
struct Screen {
    const char* what;
    int32_t width, height;
    int32_t taskbar;  // at the bottom
    double scale;
};

MapPlaceInputs inputsFor(const Screen& screen, OwnerAt at) {
    MapPlaceInputs in;
    in.work = {0, 0, screen.width, screen.height - screen.taskbar};
    const int32_t ownerWidth = scaledBy(screen.scale, MAIN_CLIENT_WIDTH + 2 * FRAME);
    const int32_t ownerHeight = scaledBy(screen.scale, MAIN_CLIENT_HEIGHT + 2 * FRAME + CAPTION);
    int32_t left = 0, top = 0;
    switch (at) {
        case OwnerAt::LeftEdge:
            break;
        case OwnerAt::Centre:
            left = (in.work.width() - ownerWidth) / 2;
            // A main window taller than the work area would give a negative top here and put its
            // caption off the screen, so it is held at 0.
            top = std::max((in.work.height() - ownerHeight) / 2, 0);
            break;
        case OwnerAt::RightEdge:
            left = in.work.right - ownerWidth;
            break;
        case OwnerAt::TopLeftOffset:
            left = scaledBy(screen.scale, 60);
            top = scaledBy(screen.scale, 40);
            break;
    }
    in.owner = {left, top, left + ownerWidth, top + ownerHeight};
    const PlaceRect kept = keptClientArea(screen.scale);
    // The kept area is measured from the client area's corner, but the inputs are in screen
    // pixels. At scale 1 the client area starts 8 pixels right of the window's corner and 39 below
    // it (frame 8 and caption 31).
    const int32_t clientLeft = left + scaledBy(screen.scale, FRAME);
    const int32_t clientTop = top + scaledBy(screen.scale, FRAME + CAPTION);
    in.keep = {clientLeft + kept.left, clientTop + kept.top, clientLeft + kept.right,
               clientTop + kept.bottom};
    in.wantedWidth = scaledBy(screen.scale, MAP_WIDTH);
    in.wantedHeight = scaledBy(screen.scale, MAP_HEIGHT);
    in.minWidth = scaledBy(screen.scale, MAP_MIN_WIDTH);
    in.minHeight = scaledBy(screen.scale, MAP_MIN_HEIGHT);
    in.gap = scaledBy(screen.scale, 8);
    return in;
}

TEST(MapFirstPlace, LeavesThePreviewAddSectionTheSheetAndSaveInSight) {
    // At 1600x1000 the work area is 940 pixels high while the map asks for 653 * 1.5, about 979,
    // so there it has to give up height.
    const Screen screens[] = {{"1366x768 at 96 dpi", 1366, 768, 40, 1.0},
                              {"1600x1000 at 144 dpi", 1600, 1000, 60, 1.5},
                              {"1366x768 at 96 dpi, no taskbar", 1366, 768, 0, 1.0},
                              {"1920x1080 at 144 dpi", 1920, 1080, 60, 1.5}};
    const OwnerAt places[] = {OwnerAt::LeftEdge, OwnerAt::Centre, OwnerAt::RightEdge,
                              OwnerAt::TopLeftOffset};
    for (const Screen& screen : screens) {
        for (OwnerAt at : places) {
            const MapPlaceInputs in = inputsFor(screen, at);
            const PlaceRect map = mapFirstPlace(in);
            const std::string where =
                std::string(screen.what) + ", owner at " + std::to_string(static_cast<int>(at));
            EXPECT_FALSE(map.overlaps(in.keep)) << where;
            EXPECT_GE(map.left, in.work.left) << where;
            EXPECT_GE(map.top, in.work.top) << where;
            EXPECT_LE(map.right, in.work.right) << where;
            EXPECT_LE(map.bottom, in.work.bottom) << where;
            EXPECT_GE(map.width(), in.minWidth) << where;
            EXPECT_GE(map.height(), in.minHeight) << where;
        }
    }
}

TEST(MapFirstPlace, TakesTheWantedSizeBesideTheMainWindowWhereThereIsRoom) {
    struct Case {
        const char* what;
        Screen screen;
        OwnerAt at;
        bool toTheRight;
    };
    const Case cases[] = {
        {"room on the right", {"1920x1080", 1920, 1080, 40, 1.0}, OwnerAt::LeftEdge, true},
        {"room on the left only", {"1920x1080", 1920, 1080, 40, 1.0}, OwnerAt::RightEdge, false},
    };
    for (const Case& c : cases) {
        const MapPlaceInputs in = inputsFor(c.screen, c.at);
        const PlaceRect map = mapFirstPlace(in);
        EXPECT_FALSE(map.overlaps(in.owner)) << c.what;
        EXPECT_EQ(map.width(), in.wantedWidth) << c.what;
        EXPECT_EQ(map.height(), in.wantedHeight) << c.what;
        // The two do not overlap, so comparing their left edges is enough to tell which side the
        // map went to.
        EXPECT_EQ(map.left > in.owner.left, c.toTheRight) << c.what;
    }
}

TEST(MapFirstPlace, GoesBesideTheMainWindowNarrowerBeforeGoingOverIt) {
    // 1366x768 at 96 dpi with the main window at the left: 550 pixels are free on the right,
    // fewer than the map asks for but more than its smallest.
    const MapPlaceInputs in = inputsFor({"1366x768", 1366, 768, 40, 1.0}, OwnerAt::LeftEdge);
    const PlaceRect map = mapFirstPlace(in);
    EXPECT_FALSE(map.overlaps(in.owner));
    // The 550 free pixels lie between the smallest width, 336, and the wanted one, 736.
    EXPECT_LT(map.width(), in.wantedWidth);
    EXPECT_EQ(map.right, in.work.right);
}

}  // namespace

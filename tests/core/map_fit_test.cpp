#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/outline_resource.h"
#include "catalog/state_table.h"
#include "paint/map_fit.h"
#include "paint/map_lines.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "tests/support/catalog_file.h"
#include "tests/support/test_catalog.h"

namespace {

constexpr double FIT_MARGIN = 16;
constexpr int LEGEND_ROWS = 7;  // every row, the stretch's too
// A generous width for a legend text: the window measures it in its font, about 6-7 pixels a
// character at 96 dpi.
constexpr int PIXELS_PER_CHARACTER = 8;
constexpr int LONGEST_LEGEND_TEXT = 26;  // "Resultado de la búsqueda" and the like
constexpr int SCALE_TEXT_WIDTH = 48;     // "500 mi"
constexpr int TEXT_HEIGHT = 16;

std::string narrow(const char16_t* code) {
    return std::string(code, code + std::char_traits<char16_t>::length(code));
}

struct Overlays {
    ScreenBox legend;
    ScreenBox scaleBar;
};

Overlays overlaysAt(double scale, int32_t height) {
    return {mapLegendBox(scale, scaledBy(scale, LONGEST_LEGEND_TEXT * PIXELS_PER_CHARACTER),
                         LEGEND_ROWS),
            mapScaleBarBox(scale, height, scaledBy(scale, SCALE_TEXT_WIDTH),
                           scaledBy(scale, TEXT_HEIGHT))};
}

TEST(MapFit, KeepsEveryStatesOutlineFromUnderTheLegendAndTheScaleBar) {
    if (builtOutlines().empty() || realCatalog().empty())
        GTEST_SKIP() << "no outline resource or no catalog in this build";
    struct Size {
        const char* what;
        int32_t width, height;  // 96-dpi units
    };
    const Size sizes[] = {{"first size", 720, 560},
                          {"wide and low", 900, 300},
                          {"narrow and tall", 340, 620},
                          {"smallest", 320, 194}};
    const double scales[] = {1.0, 1.5};
    int movedForRoom = 0;
    for (int state = 0; state < STATE_COUNT; ++state) {
        StateOutlines outlines;
        ASSERT_TRUE(readStateOutlines(builtOutlines(), StateTable[state].fipsCode, outlines).ok());
        const RoadCatalog catalog = realStateCatalog(state);
        const StatePlane plane = statePlaneFor(outlines, catalog);
        const MapLines rings = ringLines(outlines, 0, outlines.stateRingCount, plane);
        ASSERT_FALSE(rings.points.empty()) << narrow(StateTable[state].postalCode);
        PlaneBox box = sectionLines(catalog, plane).bounds;
        includeBox(box, rings.bounds);
        for (const Size& size : sizes) {
            for (double scale : scales) {
                const int32_t w = scaledBy(scale, size.width), h = scaledBy(scale, size.height);
                const Overlays o = overlaysAt(scale, h);
                const ScreenBox covered[] = {o.legend, o.scaleBar};
                const double margin = scaledBy(scale, FIT_MARGIN);
                const MapView view =
                    fitMapViewClear(plane, box, rings.points, w, h, margin, covered);
                const std::string where = narrow(StateTable[state].postalCode) + ", " + size.what +
                                          ", scale " + std::to_string(scale);
                EXPECT_FALSE(anyPointCovered(view, rings.points, covered)) << where;
                // The whole state stays in the window, inside the margin.
                for (PlanePoint p : rings.points) {
                    const ScreenPoint s = planeToScreen(view, p);
                    ASSERT_TRUE(s.x >= margin - 1 && s.x <= w - margin + 1 && s.y >= margin - 1 &&
                                s.y <= h - margin + 1)
                        << where << " at " << s.x << ", " << s.y;
                }
                const MapView plain = fitMapView(plane, box, w, h, margin);
                if (view.pixelsPerDegree < plain.pixelsPerDegree)
                    ++movedForRoom;
            }
        }
    }
    // The plain fit covers some states (Hawaii's Kauai, Colorado's corner): the table would
    // prove nothing if the overlays never came near an outline.
    EXPECT_GT(movedForRoom, 0);
}

// Synthetic states in a 400x300 window with a legend box at the top left.
TEST(MapFit, ShrinksOrMovesOnlyWhenTheOutlineIsCovered) {
    constexpr int32_t D = 1'000'000;
    const ScreenBox covered[] = {{8, 8, 180, 140}};
    struct Case {
        const char* what;
        std::vector<PlanePoint> outline;
        bool keepsThePlainFit;
    };
    const Case cases[] = {
        // A diamond leaves its box's corners empty: the legend covers nothing of it.
        {"diamond", {{0, D}, {D, 2 * D}, {2 * D, D}, {D, 0}, {0, D}}, true},
        // A square fills its box: the plain fit puts its top left corner under the legend.
        {"square", {{0, 0}, {0, 2 * D}, {2 * D, 2 * D}, {2 * D, 0}, {0, 0}}, false},
    };
    for (const Case& c : cases) {
        PlaneBox box;
        for (PlanePoint p : c.outline) includePoint(box, p);
        const MapView plain = fitMapView({}, box, 400, 300, 16);
        const MapView fitted = fitMapViewClear({}, box, c.outline, 400, 300, 16, covered);
        EXPECT_FALSE(anyPointCovered(fitted, c.outline, covered)) << c.what;
        EXPECT_EQ(fitted.pixelsPerDegree == plain.pixelsPerDegree &&
                      fitted.centreX == plain.centreX && fitted.centreY == plain.centreY,
                  c.keepsThePlainFit)
            << c.what;
    }
}

}  // namespace

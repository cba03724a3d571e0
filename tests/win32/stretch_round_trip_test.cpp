// A part of a long section, chosen on the real map with the mouse and the keys, added, saved
// through the Save button into the private prefix's Documents, opened again from there and
// reported: the row that comes back is the part that went out.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/point_decoder.h"
#include "paint/map_view.h"
#include "platform/win32/win_text.h"
#include "sheet/number_text.h"
#include "sheet/section_label.h"
#include "sheet/sheet_row_text.h"
#include "sheet/stretch_text.h"
#include "tests/support/test_env.h"
#include "tests/support/wide_print.h"
#include "tests/win32/main_window_fixture.h"
#include "ui/control_ids.h"
#include "ui/map_window_testing_win32.h"
#include "ui/open_job_win32.h"
#include "ui/results_win32.h"
#include "ui/state_map_link_win32.h"

namespace {

using test_window::pump;
using test_window::pumpUntil;
using test_window::state;

void command(int id, HWND control) {
    SendMessageW(state().window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    pump();
}

// Where point `k` of the candidate is drawn on the map.
POINT candidatePoint(HWND map, uint32_t k) {
    const MapLines& lines = *mapSectionLinesOf(map);
    const uint32_t first = lines.lineStart[static_cast<uint32_t>(state().results.candidate.index)];
    const ScreenPoint at = planeToScreen(mapViewOf(map), lines.points[first + k]);
    return {static_cast<LONG>(std::lround(at.x)), static_cast<LONG>(std::lround(at.y))};
}

void click(HWND window, POINT at) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    pump();
}

void pressKey(HWND window, WPARAM key, bool control, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = control ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    pump();
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Ctrl+C on the sheet list, as the keyboard gives it: the mileage report on the clipboard.
std::wstring copiedReport() {
    test_window::pressControlCOnSheet();
    return test_window::clipboardText();
}

std::wstring statusText() {
    return test_window::windowText(state().status.edit);
}

// As the file writes it.
std::string coordinate(double degrees) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", degrees);
    return text;
}

class StretchRoundTrip : public ::testing::Test {
  protected:
    void TearDown() override { test_window::destroyMainWindow(); }
};

TEST_F(StretchRoundTrip, APartOfDaltonHwyIsSavedOpenedAgainAndReported) {
    ASSERT_TRUE(test_window::freshMainWindow());
    if (state().catalog.roads.empty())
        GTEST_SKIP() << "no catalog";
    ASSERT_TRUE(test_window::daltonCandidate());
    const RoadSection section = state().catalog.roads[state().results.candidate.index];
    ASSERT_EQ(section.pointCount, 6536u);
    openStateMap(state());
    HWND map = state().mapWindow;
    ASSERT_TRUE(map);
    // Its scene and pick index are built on a thread of their own.
    ASSERT_TRUE(pumpUntil([map] { return mapSceneReady(map) && mapPickIndexReady(map); }));
    pressKey(map, 'F', false, false);  // fitted to the section

    // Two clicks on its line, then the end one point on and the start ten points back.
    const uint32_t count = section.pointCount;
    click(map, candidatePoint(map, count / 5));
    click(map, candidatePoint(map, 2 * count / 3));
    ASSERT_TRUE(state().results.candidate.stretch);
    const SectionStretch clicked = *state().results.candidate.stretch;
    pressKey(map, VK_OEM_6, true, false);
    pressKey(map, VK_OEM_4, false, true);
    ASSERT_TRUE(state().results.candidate.stretch);
    const SectionStretch chosen = *state().results.candidate.stretch;
    EXPECT_EQ(chosen.first, clicked.first - 10);
    EXPECT_EQ(chosen.last, clicked.last + 1);
    pressKey(map, VK_RETURN, false, false);  // added from the map
    ASSERT_EQ(state().sheet.size(), 1u);
    const SheetEntry added = state().sheet[0];
    ASSERT_TRUE(added.stretch);
    EXPECT_EQ(added.stretch->first, chosen.first);
    EXPECT_EQ(added.stretch->last, chosen.last);
    const std::wstring rowText = winText(sheetRowText(added));
    const std::wstring reportBefore = copiedReport();
    // The report names the part with its miles along the section, and its length.
    const std::wstring place = winText(u"  (" + stretchPlaceText(state().look.language, chosen) +
                                       u")\t" + formatFixed(added.miles, 3) + u"\r\n");
    EXPECT_NE(reportBefore.find(winText(sectionLabel(section)) + place), std::wstring::npos)
        << utf8(WideString(reinterpret_cast<const char16_t*>(reportBefore.c_str())));
    EXPECT_NE(reportBefore.find(winText(formatFixed(chosen.startMile, 3))), std::wstring::npos);
    EXPECT_NE(reportBefore.find(winText(formatFixed(chosen.endMile, 3))), std::wstring::npos);

    // Saved by the button into Documents: the status shows the file's path.
    DestroyWindow(map);
    pump();
    command(ID_SAVE_BUTTON, state().sheetPanel.saveButton);
    ASSERT_TRUE(pumpUntil([] { return !state().saving; }));
    const std::filesystem::path saved(statusText());
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved.string();
    EXPECT_EQ(saved.parent_path().filename().wstring(), L"Documents");

    // The row removed, the file opened again as a drop or a second start hands it over.
    SendMessageW(state().sheetPanel.list, LB_SETCURSEL, 0, 0);
    command(ID_REMOVE_BUTTON, state().sheetPanel.removeButton);
    ASSERT_TRUE(state().sheet.empty());
    queueSheetOpen(state(), saved.u16string());
    ASSERT_TRUE(pumpUntil([] { return !state().opening && state().openQueue.empty(); }));
    ASSERT_EQ(state().sheet.size(), 1u);
    const std::wstring opened = statusText();
    EXPECT_EQ(opened.rfind(L"1 ", 0), 0u)
        << utf8(WideString(reinterpret_cast<const char16_t*>(opened.c_str())));
    EXPECT_NE(opened.find(saved.filename().wstring()), std::wstring::npos);
    const SheetEntry& back = state().sheet[0];
    ASSERT_TRUE(back.stretch);
    EXPECT_EQ(back.stateIndex, added.stateIndex);
    EXPECT_EQ(back.section.packedPoints, section.packedPoints);
    EXPECT_EQ(back.section.pointCount, section.pointCount);
    EXPECT_EQ(back.stretch->first, chosen.first);
    EXPECT_EQ(back.stretch->last, chosen.last);
    // The same bits, not only the same three decimals.
    EXPECT_EQ(std::memcmp(&back.miles, &added.miles, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&back.stretch->startMile, &chosen.startMile, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&back.stretch->endMile, &chosen.endMile, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&back.stretch->sectionMiles, &chosen.sectionMiles, sizeof(double)), 0);
    EXPECT_EQ(winText(sheetRowText(back)), rowText);
    EXPECT_EQ(copiedReport(), reportBefore);

    // The run that checks the file against the schema and reads it back with GDAL keeps it,
    // with the part's point count and end points as the catalog has them.
    const std::string keep = testEnv("WAYLEDGER_GPX_KEEP");
    if (!keep.empty()) {
        std::filesystem::copy_file(saved, std::filesystem::path(keep),
                                   std::filesystem::copy_options::overwrite_existing);
        const std::vector<GeoPoint> points = decodePoints(section);
        const GeoPoint& a = points[chosen.first];
        const GeoPoint& b = points[chosen.last];
        std::ofstream expected(std::filesystem::path(keep + ".expected"), std::ios::binary);
        expected << (chosen.last - chosen.first + 1) << ' ' << coordinate(a.longitude) << ' '
                 << coordinate(a.latitude) << ' ' << coordinate(b.longitude) << ' '
                 << coordinate(b.latitude) << '\n';
    }
    std::error_code ignored;
    std::filesystem::remove(saved, ignored);
}

}  // namespace

// Recorded drives opened in the real main window, with the state lines of the built program:
// a drive across a state line becomes one row per state part with the status that tells it,
// saved and opened again it is the same; a damaged sheet is never read as a recording, and a
// refused or stopped recording leaves the sheet as it was.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "catalog/catalog_loader.h"
#include "catalog/unnamed_road.h"
#include "drive/recorded_drive_text.h"
#include "gpx/saved_sheet_text.h"
#include "matching/road_networks.h"
#include "platform/platform.h"
#include "platform/win32/scope_objects.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/sheet_row_text.h"
#include "tests/support/logger_gpx.h"
#include "tests/support/made_track.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/section_routes.h"
#include "tests/support/wide_print.h"
#include "tests/win32/main_window_fixture.h"
#include "paint/map_overlays.h"
#include "paint/map_view.h"
#include "tests/support/window_probe_win32.h"
#include "ui/map_window_testing_win32.h"
#include "ui/open_job_testing_win32.h"
#include "ui/open_job_win32.h"
#include "ui/painting_win32.h"
#include "ui/state_map_link_win32.h"

namespace {

using test_window::freshMainWindow;
using test_window::language;
using test_window::pumpUntil;
using test_window::state;

constexpr int COLORADO = 5;
constexpr int WYOMING = 50;

// The layout of a Windows logger's files: CR LF line ends, an elevation in every point.
constexpr LoggerLayout WINDOWS_LOGGER{true, true};

// North from Colorado into Wyoming and back, 20 miles each way at 25 m/s: 2,576 points.
const MadeTrack& northParkDrive() {
    static const MadeTrack track = [] {
        MadeTrackPlan plan;
        plan.route = thereAndBack(straightRoute({-106.2, 40.85}, 0.0, 20.0, 0.05));
        plan.noiseMetres = 3.0;
        return makeTrack(plan);
    }();
    return track;
}

WideString fileWith(const ScratchFolder& folder, const char* name, const std::string& bytes) {
    const fs::path path = folder.path / name;
    writeBytes(path, bytes);
    return path.u16string();
}

void dropFile(const WideString& path) {
    const size_t units = path.size() + 2;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<char16_t*>(reinterpret_cast<char*>(drop) + sizeof(DROPFILES));
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(char16_t));
    GlobalUnlock(memory);
    SendMessageW(state().window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

bool openingDone() {
    return pumpUntil([] { return !state().opening && state().openQueue.empty(); });
}

std::string status() {
    return utf8(
        reinterpret_cast<const char16_t*>(test_window::windowText(state().status.edit).c_str()));
}

std::vector<std::string> listRows() {
    std::vector<std::string> rows;
    for (const WideString& row : probe::listRows(state().sheetPanel.list))
        rows.push_back(utf8(row));
    return rows;
}

std::string miles(double value) {
    return utf8(formatFixed(value, 3));
}

// "Recorded drive: " in the window's language.
std::string drivePrefix() {
    return language() == "es"   ? "Trayecto grabado: "
           : language() == "fr" ? "Trajet enregistr\u00e9\u00a0: "
                                : "Recorded drive: ";
}

std::string recordedPrefix() {
    return language() == "es"   ? "Grabado: "
           : language() == "fr" ? "Enregistr\u00e9\u00a0: "
                                : "Recorded: ";
}

class RecordingOpen : public ::testing::Test {
  protected:
    void TearDown() override { test_window::destroyMainWindow(); }
};

TEST_F(RecordingOpen, ADriveAcrossAStateLineBecomesOneRowPerStatePartAndReopensTheSame) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MadeTrack& track = northParkDrive();
    dropFile(fileWith(folder, "north-park.gpx", loggerGpx(track, "North Park", WINDOWS_LOGGER)));
    ASSERT_TRUE(openingDone());

    const MileageSheet& sheet = state().sheet;
    ASSERT_EQ(sheet.size(), 3u) << status();
    const int states[] = {COLORADO, WYOMING, COLORADO};
    double total = 0.0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        EXPECT_EQ(sheet[i].stateIndex, states[i]) << i;
        ASSERT_TRUE(sheet[i].recorded) << i;
        EXPECT_EQ(utf8(sheet[i].recorded->title),
                  recordedPrefix() + "North Park " + fixDateText(track.points[0].timeMillis));
        total += sheet[i].miles;
    }
    EXPECT_NEAR(total, track.trueMiles, track.trueMiles * 0.005);
    std::vector<std::string> texts;
    for (const SheetEntry& row : sheet) texts.push_back(utf8(sheetRowText(row)));
    EXPECT_EQ(listRows(), texts);
    EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), winText(milesText(total)));
    // The status names the drive's miles, the two states in the order driven with theirs, the
    // points as the file holds them and no gaps.
    const std::string told = status();
    EXPECT_EQ(told.find(drivePrefix() + miles(total) + " mi"), 0u) << told;
    EXPECT_NE(told.find("(CO " + miles(sheet[0].miles + sheet[2].miles) + ", WY " +
                        miles(sheet[1].miles) + ")"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find(utf8(groupedNumber(track.points.size(), platform::thousandsSeparator()))),
              std::string::npos)
        << told;

    // Saved and opened again: the same rows, miles and total, and saved again the same bytes.
    const MileageSheet first = sheet;
    const std::string saved = writtenGpx(first);
    dropFile(fileWith(folder, "saved.gpx", saved));
    ASSERT_TRUE(openingDone());
    ASSERT_EQ(sheet.size(), 6u) << status();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet[3 + i].miles, first[i].miles) << i;
        EXPECT_EQ(sheet[3 + i].stateIndex, first[i].stateIndex) << i;
    }
    EXPECT_EQ(writtenGpx(MileageSheet(sheet.begin() + 3, sheet.end())), saved);
}

// North on I-25 over the Wyoming line from Colorado, six miles on each side, a point a second
// with 5 m of noise, its I-25 sections being the true route.
const MadeTrack& interstateIntoWyoming() {
    static const MadeTrack track = [] {
        const RoadNetworks networks(platform::catalogContainer());
        RoadCatalog colorado, wyoming;
        const WideView unnamed = pick(UNNAMED_ROAD_TEXT, UiLanguage::English);
        loadStateCatalog(platform::catalogContainer(), COLORADO, unnamed, colorado, nullptr);
        loadStateCatalog(platform::catalogContainer(), WYOMING, unnamed, wyoming, nullptr);
        const StateLineCrossing crossing = roadAcrossStateLine(
            networks.network(COLORADO), colorado, networks.network(WYOMING), wyoming, u"I- 25", 6);
        MadeTrackPlan plan;
        plan.route = crossing.before;
        plan.route.insert(plan.route.end(), crossing.after.begin(), crossing.after.end());
        plan.noiseMetres = 5.0;
        return plan.route.empty() ? MadeTrack{} : makeTrack(plan);
    }();
    return track;
}

// A fresh main window (the catalog is read with it) with the I-25 drive into Wyoming dropped
// on it and opened.
void openInterstateDrive(const ScratchFolder& folder) {
    ASSERT_TRUE(freshMainWindow());
    const MadeTrack& track = interstateIntoWyoming();
    ASSERT_FALSE(track.points.empty()) << "no I-25 sections meeting at the Wyoming line";
    dropFile(fileWith(folder, "i25.gpx", loggerGpx(track, "Cheyenne", WINDOWS_LOGGER)));
    ASSERT_TRUE(openingDone());
}

TEST_F(RecordingOpen, AMatchedDriveAcrossAStateLineGivesStretchesInBothStatesSummingToTheTotal) {
    ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(openInterstateDrive(folder));
    const MadeTrack& track = interstateIntoWyoming();

    const MileageSheet& sheet = state().sheet;
    ASSERT_FALSE(sheet.empty()) << status();
    double total = 0.0, colorado = 0.0, wyoming = 0.0;
    for (size_t i = 0; i < sheet.size(); ++i) {
        // Every row a stretch of I-25 (the drive never leaves it), as the map makes them.
        EXPECT_FALSE(sheet[i].recorded) << i;
        EXPECT_TRUE(sheet[i].stretch) << i;
        EXPECT_EQ(utf8(sheet[i].section.name), "I- 25") << i;
        total += sheet[i].miles;
        (sheet[i].stateIndex == COLORADO ? colorado : wyoming) += sheet[i].miles;
        EXPECT_TRUE(sheet[i].stateIndex == COLORADO || sheet[i].stateIndex == WYOMING) << i;
    }
    // Driven north: Colorado first, and about six miles on each side.
    EXPECT_EQ(sheet.front().stateIndex, COLORADO);
    EXPECT_EQ(sheet.back().stateIndex, WYOMING);
    EXPECT_GT(colorado, 5.0);
    EXPECT_GT(wyoming, 5.0);
    EXPECT_NEAR(total, track.trueMiles, track.trueMiles * 0.005);
    std::vector<std::string> texts;
    for (const SheetEntry& row : sheet) texts.push_back(utf8(sheetRowText(row)));
    EXPECT_EQ(listRows(), texts);
    EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), winText(milesText(total)));
    // The status: the drive's miles in two states, all of it on catalog roads, and its rows.
    const UiLanguage lang = state().look.language;
    const std::string told = status();
    EXPECT_EQ(told.find(utf8(formatFixed(total, 1)) + utf8(pick(TextId::MatchMilesIn, lang)) + "2" +
                        utf8(pick(TextId::MatchStateMany, lang)) + "100" +
                        utf8(pick(TextId::MatchOnCatalogRoads, lang)) +
                        utf8(decimalText(static_cast<uint32_t>(sheet.size())))),
              0u)
        << told;
}

TEST_F(RecordingOpen, AMatchedSheetSavedAndOpenedAgainHasTheSameRowsAndBytes) {
    ScratchFolder folder;
    ASSERT_NO_FATAL_FAILURE(openInterstateDrive(folder));
    const MileageSheet first = state().sheet;
    ASSERT_FALSE(first.empty()) << status();
    const std::vector<std::string> firstTexts = listRows();

    const std::string saved = writtenGpx(first);
    dropFile(fileWith(folder, "saved.gpx", saved));
    ASSERT_TRUE(openingDone());
    const MileageSheet& sheet = state().sheet;
    ASSERT_EQ(sheet.size(), 2 * first.size()) << status();
    const std::vector<std::string> texts = listRows();
    for (size_t i = 0; i < first.size(); ++i) {
        const SheetEntry& again = sheet[first.size() + i];
        EXPECT_EQ(again.stateIndex, first[i].stateIndex) << i;
        EXPECT_EQ(again.miles, first[i].miles) << i;
        EXPECT_EQ(again.section.sectionNumber, first[i].section.sectionNumber) << i;
        ASSERT_EQ(again.stretch.has_value(), first[i].stretch.has_value()) << i;
        if (again.stretch) {
            EXPECT_EQ(again.stretch->first, first[i].stretch->first) << i;
            EXPECT_EQ(again.stretch->last, first[i].stretch->last) << i;
        }
        EXPECT_EQ(texts[first.size() + i], firstTexts[i]) << i;
    }
    EXPECT_EQ(writtenGpx(MileageSheet(sheet.begin() + first.size(), sheet.end())), saved);
    // A saved sheet holds rows, not the drive: the map keeps the one drive that was opened.
    EXPECT_EQ(state().drives.size(), 1u);
}

// The map of `stateRow`, chosen in the main window, open and built.
HWND mapOfState(int stateRow) {
    SendMessageW(state().stateCombo, CB_SETCURSEL, static_cast<WPARAM>(stateRow), 0);
    SendMessageW(state().window, WM_COMMAND, MAKEWPARAM(ID_STATE_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(state().stateCombo));
    openStateMap(state());
    HWND map = state().mapWindow;
    if (map && !pumpUntil([map] { return mapSceneReady(map) && mapPickIndexReady(map); }))
        return nullptr;
    return map;
}

void repaint(HWND map) {
    RedrawWindow(map, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_window::pump();
}

POINT onMap(HWND map, DrivePoint p) {
    const ScreenPoint s = geoToScreen(mapViewOf(map), {p.longitude * 1e-6, p.latitude * 1e-6});
    return {static_cast<LONG>(std::lround(s.x)), static_cast<LONG>(std::lround(s.y))};
}

// Zoomed in by wheel notches at the point, as a user brings a drive up close.
void zoomAt(HWND map, DrivePoint p, int notches) {
    for (int i = 0; i < notches; ++i) {
        POINT at = onMap(map, p);
        ClientToScreen(map, &at);
        SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(at.x, at.y));
        test_window::pump();
    }
}

// A point of the map area well inside it and clear of the legend, where nothing but the map's
// lines is drawn.
bool clearOnMap(HWND map, POINT at) {
    const MapView view = mapViewOf(map);
    const RECT legend = mapLegendBox(map);
    return at.x > 12 && at.y > 12 && at.x < view.width - 12 && at.y < view.height - 12 &&
           !PtInRect(&legend, at);
}

// The legend grows by its two rows for the drive; on the map, every point of what the drive
// was matched to is lit in the matched colour with the drive's own band beside it, over the
// state line into Wyoming too; and a drive whose match lies off its line shows the band bare
// where the drive went and the matched part away from it.
TEST_F(RecordingOpen, AMatchedDriveIsDrawnOnTheMapWithWhatItMatchedLitOverItsOwnLine) {
    ASSERT_TRUE(freshMainWindow());
    const MadeTrack& track = interstateIntoWyoming();
    ASSERT_FALSE(track.points.empty()) << "no I-25 sections meeting at the Wyoming line";
    HWND map = mapOfState(COLORADO);
    ASSERT_TRUE(map);
    repaint(map);
    const RECT without = mapLegendBox(map);
    probe::ClientPicture picture = probe::clientPicture(map);
    EXPECT_EQ(picture.count(MAP_DRIVE_COLOUR), 0u) << "the drive's colour before any drive";

    ScratchFolder folder;
    dropFile(fileWith(folder, "i25.gpx", loggerGpx(track, "Cheyenne")));
    ASSERT_TRUE(openingDone());
    ASSERT_EQ(state().drives.size(), 1u) << status();
    const MapDrive& drive = *state().drives.front();
    ASSERT_GT(drive.line.size(), 2u);
    ASSERT_FALSE(drive.matched.empty());
    repaint(map);
    const RECT with = mapLegendBox(map);
    const int row = scaled(state().look, MAP_LEGEND_LINE_HEIGHT);
    EXPECT_EQ(with.bottom - with.top, without.bottom - without.top + 2 * row);
    // The two rows are the last: their samples in the drive's and the matched colour.
    picture = probe::clientPicture(map);
    const int pad = scaled(state().look, MAP_LEGEND_PADDING);
    const int sampleMiddle = with.left + pad + scaled(state().look, MAP_LEGEND_SAMPLE_LENGTH) / 2;
    const LONG lastRow = with.bottom - pad - row / 2;
    EXPECT_TRUE(picture.colourNear({sampleMiddle, lastRow - row}, MAP_DRIVE_COLOUR, 1));
    EXPECT_TRUE(picture.colourNear({sampleMiddle, lastRow}, MAP_MATCHED_COLOUR, 1));

    zoomAt(map, drive.line[drive.line.size() / 2], 9);
    repaint(map);
    picture = probe::clientPicture(map);
    const int band = scaled(state().look, 7) / 2 + 1;
    int checked = 0, lit = 0, withBand = 0, inWyoming = 0;
    for (const std::vector<DrivePoint>& part : drive.matched)
        for (const DrivePoint& p : part) {
            const POINT at = onMap(map, p);
            if (!clearOnMap(map, at))
                continue;
            ++checked;
            lit += picture.colourNear(at, MAP_MATCHED_COLOUR, 1);
            withBand += picture.colourNear(at, MAP_DRIVE_COLOUR, band);
            inWyoming += p.latitude > 41'000'000;
        }
    // County names are written over every line and may hide a point here and there.
    EXPECT_GT(checked, 10);
    EXPECT_GT(inWyoming, 0);
    EXPECT_GE(lit, checked * 9 / 10);
    EXPECT_GE(withBand, checked * 9 / 10);
    int onLine = 0, lineChecked = 0;
    for (const DrivePoint& p : drive.line) {
        const POINT at = onMap(map, p);
        if (!clearOnMap(map, at))
            continue;
        ++lineChecked;
        onLine += picture.colourNear(at, MAP_DRIVE_COLOUR, 1) ||
                  picture.colourNear(at, MAP_MATCHED_COLOUR, 1);
    }
    EXPECT_GT(lineChecked, 10);
    EXPECT_GE(onLine, lineChecked * 9 / 10);

    // A wrong match: a drive ten miles east of I-25 matched to a line two miles east of it.
    auto wrong = std::make_shared<MapDrive>();
    const DrivePoint middle = drive.line[drive.line.size() / 2];
    for (int i = -20; i <= 20; ++i)
        wrong->line.push_back({middle.longitude + 190'000, middle.latitude + i * 2'000});
    wrong->matched.emplace_back();
    for (const DrivePoint& p : wrong->line)
        wrong->matched.back().push_back({p.longitude + 40'000, p.latitude});
    state().drives.push_back(wrong);
    followStateMapSheet(state());
    const DrivePoint wrongMiddle = wrong->line[20];
    repaint(map);
    picture = probe::clientPicture(map);
    const double apart = std::fabs(onMap(map, wrong->matched[0][20]).x - onMap(map, wrongMiddle).x);
    ASSERT_GT(apart, 3.0 * band) << "the view is too far out to tell the two apart";
    int bare = 0, away = 0, wrongChecked = 0;
    for (size_t i = 5; i + 5 < wrong->line.size(); ++i) {
        const POINT own = onMap(map, wrong->line[i]);
        const POINT matched = onMap(map, wrong->matched[0][i]);
        if (!clearOnMap(map, own) || !clearOnMap(map, matched))
            continue;
        ++wrongChecked;
        bare += picture.colourNear(own, MAP_DRIVE_COLOUR, 0) &&
                !picture.colourNear(own, MAP_MATCHED_COLOUR, band);
        away += picture.colourNear(matched, MAP_MATCHED_COLOUR, 0) &&
                !picture.colourNear(matched, MAP_DRIVE_COLOUR, band);
    }
    EXPECT_GT(wrongChecked, 5);
    EXPECT_GE(bare, wrongChecked * 9 / 10);
    EXPECT_GE(away, wrongChecked * 9 / 10);
    DestroyWindow(map);
    test_window::pump();
}

// "Show on map" of a recorded part, which lies on no section: the map of its state, fitted to
// the part's own points.
TEST_F(RecordingOpen, ShowOnMapOfARecordedPartFitsTheMapToIt) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    dropFile(fileWith(folder, "north-park.gpx", loggerGpx(northParkDrive(), "North Park")));
    ASSERT_TRUE(openingDone());
    ASSERT_EQ(state().sheet.size(), 3u) << status();
    const SheetEntry& part = state().sheet[1];  // the Wyoming part
    ASSERT_TRUE(part.recorded);
    ASSERT_EQ(part.stateIndex, WYOMING);
    showSheetRowOnMap(state(), 1);
    HWND map = state().mapWindow;
    ASSERT_TRUE(map);
    ASSERT_TRUE(pumpUntil([map] { return mapSceneReady(map); }));
    const MapView view = mapViewOf(map);
    double top = 1e300, bottom = -1e300;
    for (const CoursePoint& p : part.recorded->points) {
        const ScreenPoint s = geoToScreen(view, {p.longitude * 1e-6, p.latitude * 1e-6});
        EXPECT_TRUE(s.x >= 0 && s.y >= 0 && s.x <= view.width && s.y <= view.height);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    // Driven north and back: fitted, the part spans most of the map's height.
    EXPECT_GT(bottom - top, view.height / 2.0);
    DestroyWindow(map);
    test_window::pump();
}

TEST_F(RecordingOpen, RefusedFilesLeaveTheSheetAsItWas) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const MadeTrack& track = northParkDrive();
    dropFile(fileWith(folder, "drive.gpx", loggerGpx(track, "Drive", WINDOWS_LOGGER)));
    ASSERT_TRUE(openingDone());
    const MileageSheet before = state().sheet;
    ASSERT_FALSE(before.empty());
    // A sheet Wayledger wrote whose track another program renamed: a changed sheet, with the
    // sheet's reason, never a recording with other miles.
    std::string renamed = writtenGpx(before);
    renamed.replace(renamed.find("<name>CO / "), 11, "<name>My drive ");
    const std::string csvHeader = "date,time,latitude,longitude\r\n";
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        std::string reason;  // in the status line after the file's name
    };
    const Case cases[] = {
        {"a saved sheet renamed by another program", "renamed.gpx", renamed,
         utf8(pick(TextId::NotWayledger, state().look.language))},
        {"a latitude past the pole", "pole.csv",
         csvHeader + "2015-07-02,10:00:00,40.1,-105.2\r\n2015-07-02,10:00:01,90.5,-105.2\r\n",
         utf8(pick(TextId::RecordingOutOfRange, state().look.language))},
        {"waypoints only", "points.gpx",
         "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"x\" "
         "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"40\" lon=\"-105\"/></gpx>",
         utf8(pick(TextId::RecordingNoDrive, state().look.language))},
        {"a document type", "doctype.gpx",
         "<?xml version=\"1.0\"?><!DOCTYPE gpx [<!ENTITY a \"b\">]><gpx/>",
         utf8(pick(TextId::RecordingDoctype, state().look.language))},
    };
    for (const Case& c : cases) {
        dropFile(fileWith(folder, c.file, c.bytes));
        ASSERT_TRUE(openingDone()) << c.what;
        const std::string told = status();
        const std::string notOpened = utf8(pick(TextId::NotOpened, state().look.language));
        EXPECT_EQ(told.find(notOpened + c.file), 0u) << c.what << ": " << told;
        EXPECT_NE(told.find(c.reason), std::string::npos) << c.what << ": " << told;
        EXPECT_EQ(state().sheet.size(), before.size()) << c.what;
        EXPECT_EQ(state().drives.size(), 1u) << c.what << ": no drive for the map";
    }
}

// The system read of the open job, held after its first chunk until the test lets it go, or
// ending the file there as if it had been cut off while it was read.
struct HeldChunks {
    static inline BOOL (*systemRead)(HANDLE, void*, DWORD, DWORD*) = nullptr;
    static inline std::atomic<int> chunks{0};
    static inline HANDLE release = nullptr;
    static inline bool cutAfterFirst = false;
    OwnedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    explicit HeldChunks(bool cut) {
        systemRead = readFileForOpen;
        chunks = 0;
        release = event.get();
        cutAfterFirst = cut;
        readFileForOpen = [](HANDLE file, void* buffer, DWORD capacity, DWORD* count) -> BOOL {
            if (chunks++ == 1) {
                if (cutAfterFirst) {
                    *count = 0;
                    return TRUE;
                }
                WaitForSingleObject(release, 20000);
            }
            return systemRead(file, buffer, capacity, count);
        };
    }
    ~HeldChunks() {
        SetEvent(event.get());
        readFileForOpen = systemRead;
    }
};

// A long drive: five copies of the one there and back, over 1 MB of GPX.
std::string longDrive() {
    MadeTrackPlan plan;
    std::vector<GeoPoint> route;
    for (int i = 0; i < 5; ++i) {
        const std::vector<GeoPoint> leg =
            thereAndBack(straightRoute({-106.2, 40.85}, 0.0, 20.0, 0.05));
        route.insert(route.end(), leg.begin(), leg.end());
    }
    plan.route = route;
    return loggerGpx(makeTrack(plan), "Long", WINDOWS_LOGGER);
}

TEST_F(RecordingOpen, ALongReadShowsProgressAndEscapeStopsIt) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const WideString path = fileWith(folder, "long.gpx", longDrive());
    HeldChunks held(false);
    dropFile(path);
    // Held after its first chunk: the status tells how far the read is, the window answers.
    ASSERT_TRUE(pumpUntil([] { return status().find('%') != std::string::npos; })) << status();
    EXPECT_NE(status().find(utf8(openingText(state().look.language, u"long.gpx"))),
              std::string::npos)
        << status();
    EXPECT_TRUE(state().opening);
    SetFocus(state().results.searchEdit);
    PostMessageW(state().results.searchEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(state().results.searchEdit, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001));
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status(), utf8(openingStoppedText(state().look.language, u"long.gpx")));
    SetEvent(held.event.get());
    EXPECT_TRUE(state().sheet.empty());
}

// The match of the open job, held once it has matched its first block of points until the
// test lets it go or the user stops it.
struct HeldMatch {
    static inline DriveMatch (*systemMatch)(const RoadNetworks&, const StateLines*,
                                            std::span<const RecordedPoint>,
                                            const std::function<bool(size_t)>&) = nullptr;
    static inline HANDLE release = nullptr;
    static inline std::atomic<bool> held{false};
    OwnedHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    HeldMatch() {
        systemMatch = matchDriveForOpen;
        release = event.get();
        held = false;
        matchDriveForOpen = [](const RoadNetworks& networks, const StateLines* lines,
                               std::span<const RecordedPoint> points,
                               const std::function<bool(size_t)>& keepGoing) {
            return systemMatch(networks, lines, points, [&](size_t done) {
                if (done > 0 && !held.exchange(true))
                    while (keepGoing(done) && WaitForSingleObject(release, 10) == WAIT_TIMEOUT) {
                    }
                return keepGoing(done);
            });
        };
    }
    ~HeldMatch() {
        SetEvent(event.get());
        matchDriveForOpen = systemMatch;
    }
};

TEST_F(RecordingOpen, AMatchShowsProgressAndEscapeStopsItLeavingTheSheetAsItWas) {
    ASSERT_TRUE(freshMainWindow());  // the catalog is read with the window
    const MadeTrack& track = interstateIntoWyoming();
    ASSERT_FALSE(track.points.empty()) << "no I-25 sections meeting at the Wyoming line";
    ScratchFolder folder;
    dropFile(fileWith(folder, "north-park.gpx",
                      loggerGpx(northParkDrive(), "North Park", WINDOWS_LOGGER)));
    ASSERT_TRUE(openingDone());
    ASSERT_FALSE(state().sheet.empty()) << status();
    const std::vector<std::string> before = listRows();
    const auto total = test_window::windowText(state().sheetPanel.totalLabel);

    HeldMatch hold;
    dropFile(fileWith(folder, "i25.gpx", loggerGpx(track, "Cheyenne", WINDOWS_LOGGER)));
    // Held part way: the status tells how far the match is, the window answers.
    const WideString matchedWord = pick(TextId::MatchProgress, state().look.language);
    const std::string told = utf8(matchedWord.substr(matchedWord.find(u"%1") + 2));
    ASSERT_TRUE(pumpUntil([&] { return status().find(told) != std::string::npos; })) << status();
    EXPECT_TRUE(state().opening);
    EXPECT_TRUE(HeldMatch::held);
    SetFocus(state().results.searchEdit);
    PostMessageW(state().results.searchEdit, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageW(state().results.searchEdit, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001));
    ASSERT_TRUE(openingDone());
    EXPECT_EQ(status(), utf8(openingStoppedText(state().look.language, u"i25.gpx")));
    EXPECT_EQ(listRows(), before);
    EXPECT_EQ(test_window::windowText(state().sheetPanel.totalLabel), total);
    EXPECT_EQ(state().drives.size(), 1u);  // the first drive's, none of the stopped one
}

TEST_F(RecordingOpen, AFileCutOffWhileItIsReadIsRefused) {
    ASSERT_TRUE(freshMainWindow());
    ScratchFolder folder;
    const WideString path = fileWith(folder, "cut.gpx", longDrive());
    HeldChunks held(true);
    dropFile(path);
    ASSERT_TRUE(openingDone());
    EXPECT_NE(status().find(utf8(pick(TextId::RecordingChangedWhileRead, state().look.language))),
              std::string::npos)
        << status();
    EXPECT_TRUE(state().sheet.empty());
}

}  // namespace

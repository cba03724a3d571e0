// Drives the running Wayledger.exe from outside, step by step, as a user would, and checks
// what its window shows against the catalog inside the same executable.
#include <windows.h>
#include <shlobj.h>
#include <psapi.h>
#include <dlgs.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/byte_order.h"
#include "catalog/container_reader.h"
#include "catalog/point_decoder.h"
#include "catalog/road_catalog.h"
#include "catalog/unnamed_road.h"
#include "drive/recorded_point.h"
#include "gpx/gpx_writer.h"
#include "gpx/partial_file.h"
#include "gpx/save_to_documents.h"
#include "gpx/saved_sheet_text.h"
#include "matching/road_networks.h"
#include "platform/platform.h"
#include "platform/scaling.h"
#include "platform/win32/resource_container.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "sheet/mileage_sheet.h"
#include "sheet/number_text.h"
#include "sheet/route_length.h"
#include "sheet/section_label.h"
#include "sheet/section_stretch.h"
#include "ui/control_ids.h"
#include "tests/acceptance/window_driver.h"
#include "tests/support/logger_gpx.h"
#include "tests/support/made_track.h"
#include "tests/support/section_routes.h"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
    std::printf("%s - %s\n", ok ? "ok" : "not ok", what.c_str());
    std::fflush(stdout);
    ok ? ++passed : ++failed;
}

std::string utf8(WideView text) {
    return wideToUtf8(text);
}

struct Options {
    std::string scenario;
    std::wstring shots;  // folder for screenshots (Windows path)
    std::map<std::string, std::string> values;
    std::string value(const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
};

// The catalog the program carries, read from its executable with the real resource calls.
struct ProgramCatalog {
    std::span<const uint8_t> container;
    RoadCatalog state(int index) const {
        RoadCatalog sections;
        if (!readStateBlock(container, StateTable[index].fipsCode,
                            pick(UNNAMED_ROAD_TEXT, UiLanguage::English), sections))
            sections.clear();
        return sections;
    }
};

// The program under test, as the runner names it.
WideString programPath() {
    const std::string exe = std::getenv("WAYLEDGER_EXE") ? std::getenv("WAYLEDGER_EXE") : "";
    return utf8ToWide(exe.data(), exe.size());
}

ProgramCatalog openProgramCatalog() {
    const WideString path = programPath();
    HMODULE module = LoadLibraryExW(winText(path), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return {module ? platform::resourceContainer(module) : std::span<const uint8_t>{}};
}

double lengthOf(const RoadSection& section) {
    return routeLengthMiles(decodePoints(section));
}

void shot(const Options& options, const wchar_t* name) {
    if (options.shots.empty())
        return;
    const std::wstring path = options.shots + L"\\" + name + L".bmp";
    check(saveScreenshot(path),
          "screenshot " + utf8(WideString(reinterpret_cast<const char16_t*>(name))));
}

WideString documentsFolder() {
    WideString path;
    platform::documentsFolder(path);
    return path;
}

std::string readFile(const WideString& path) {
    std::ifstream in(reinterpret_cast<const wchar_t*>(path.c_str()), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string fixed6(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

struct ExpectedTrack {
    std::string name;
    RoadSection section;
};

// The saved document holds one track per row, in order, with every point of its section.
void checkGpxFile(const WideString& path, const std::vector<ExpectedTrack>& tracks) {
    const std::string text = readFile(path);
    check(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\"", 0) == 0,
          "the file starts as a GPX 1.1 document");
    size_t at = 0;
    for (size_t t = 0; t < tracks.size(); ++t) {
        const std::string start = "<trk><name>" + tracks[t].name + "</name><trkseg>\n";
        const size_t found = text.find(start, at);
        check(found != std::string::npos,
              "track " + std::to_string(t + 1) + " is named " + tracks[t].name);
        if (found == std::string::npos)
            return;
        at = found + start.size();
        const std::vector<GeoPoint> points = decodePoints(tracks[t].section);
        bool allPoints = true;
        for (const GeoPoint& p : points) {
            const std::string line =
                "<trkpt lat=\"" + fixed6(p.latitude) + "\" lon=\"" + fixed6(p.longitude) + "\"/>\n";
            if (text.compare(at, line.size(), line) != 0) {
                allPoints = false;
                break;
            }
            at += line.size();
        }
        check(allPoints, "track " + std::to_string(t + 1) + " holds all " +
                             std::to_string(points.size()) + " points in order, with full stops");
        check(text.compare(at, 16, "</trkseg></trk>\n") == 0,
              "track " + std::to_string(t + 1) + " ends");
        at += 16;
    }
    check(text.compare(at, std::string::npos, "</gpx>\n") == 0,
          "no other tracks; the document ends");
}

bool noPartialFiles(const WideString& folder) {
    const WideString pattern = folder + u"\\*.partial";
    return !FileSearch(winText(pattern));
}

constexpr COLORREF ROUTE_COLOUR = RGB(66, 44, 70);
constexpr COLORREF MARKER_COLOUR = RGB(191, 122, 74);

RECT previewRect(double scale) {
    auto s = [&](double v) { return scaledBy(scale, v); };
    return RECT{s(383), s(106), s(753), s(244)};
}

// Start: Alabama, its sections, the first one chosen and drawn, an empty sheet.
void checkStart(const WayledgerWindow& w, const ProgramCatalog& catalog, const Options& options) {
    HWND combo = w.control(ID_STATE_COMBO);
    check(SendMessageW(combo, CB_GETCURSEL, 0, 0) == 0, "Alabama is selected at start");
    const RoadCatalog alabama = catalog.state(0);
    const std::vector<WideString> rows = listRows(w.control(ID_RESULT_LIST));
    check(!alabama.empty() && rows.size() == alabama.size(),
          "all " + std::to_string(alabama.size()) + " Alabama sections are listed");
    bool sameRows = rows.size() == alabama.size();
    for (size_t i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i] == sectionLabel(alabama[i]);
    check(sameRows, "the rows are the sections' labels in catalog order");
    check(listSelection(w.control(ID_RESULT_LIST)) == 0, "the first row is selected");
    if (!alabama.empty()) {
        check(windowText(w.control(ID_SECTION_TITLE)) == sectionLabel(alabama[0]),
              "the first section is the candidate: " + utf8(sectionLabel(alabama[0])));
        check(windowText(w.control(ID_LENGTH_LABEL)) == milesText(lengthOf(alabama[0])),
              "its length reads " + utf8(milesText(lengthOf(alabama[0]))));
    }
    const double scale = std::stod(options.value("scale").empty() ? "1" : options.value("scale"));
    check(countClientPixels(w.main, previewRect(scale), ROUTE_COLOUR) > 20,
          "the preview draws the route");
    check(countClientPixels(w.main, previewRect(scale), MARKER_COLOUR) > 10,
          "the preview draws its markers");
    check(windowText(w.control(ID_TOTAL_LABEL)) == milesText(0.0),
          "the total reads " + utf8(milesText(0.0)));
    check(!IsWindowEnabled(w.control(ID_REMOVE_BUTTON)), "Remove is disabled");
    check(!IsWindowEnabled(w.control(ID_SAVE_BUTTON)), "Save is disabled");
    const std::string utc = options.value("utc");
    if (!utc.empty()) {
        const std::string clock = utf8(windowText(w.control(ID_CLOCK_LABEL)));
        check(clock.size() > utc.size() &&
                  clock.compare(clock.size() - utc.size(), utc.size(), utc) == 0 &&
                  clock.find(':') < clock.size() - utc.size(),
              "the clock line shows the time and " + utc + ": " + clock);
    }
}

int findState(const char16_t* postal) {
    for (int i = 0; i < STATE_COUNT; ++i)
        if (WideString(StateTable[i].postalCode) == postal)
            return i;
    return -1;
}

struct SheetRow {
    int state;
    RoadSection section;
    double miles;
};

// Choose a state, type part of a name in another case and without accents, pick and add.
std::vector<SheetRow> buildSheet(const WayledgerWindow& w, const ProgramCatalog& catalog) {
    std::vector<SheetRow> added;
    const int colorado = findState(u"CO");
    chooseComboItem(w, ID_STATE_COMBO, colorado);
    const RoadCatalog co = catalog.state(colorado);
    check(listRows(w.control(ID_RESULT_LIST)).size() == co.size(),
          "choosing Colorado lists its sections");

    typeText(w.control(ID_SEARCH_EDIT), u"PENA");
    const std::vector<WideString> rows = listRows(w.control(ID_RESULT_LIST));
    bool allPena = rows.size() == 4;
    for (const WideString& row : rows) allPena = allPena && row.rfind(u"Peña Blvd  #", 0) == 0;
    check(allPena, "typing PENA narrows the list to the four Peña Blvd sections");
    if (rows.size() < 3)
        return added;

    HWND results = w.control(ID_RESULT_LIST);
    const WideString lengthBefore = windowText(w.control(ID_LENGTH_LABEL));
    chooseListRow(w, ID_RESULT_LIST, 1);
    const RoadSection& picked = co[listItemData(results, 1)];
    check(windowText(w.control(ID_SECTION_TITLE)) == sectionLabel(picked),
          "picking the second row makes it the candidate");
    check(windowText(w.control(ID_LENGTH_LABEL)) == milesText(lengthOf(picked)) &&
              windowText(w.control(ID_LENGTH_LABEL)) != lengthBefore,
          "its length changes to " + utf8(milesText(lengthOf(picked))));
    clickButton(w.control(ID_ADD_BUTTON));
    added.push_back({colorado, picked, lengthOf(picked)});

    const RoadSection& doubled = co[listItemData(results, 2)];
    doubleClickListRow(results, 2);
    added.push_back({colorado, doubled, lengthOf(doubled)});
    check(listRows(w.control(ID_SHEET_LIST)).size() == 2, "a double click adds the row it hits");

    const int alabama = findState(u"AL");
    chooseComboItem(w, ID_STATE_COMBO, alabama);
    clearEdit(w.control(ID_SEARCH_EDIT));
    const RoadCatalog al = catalog.state(alabama);
    check(listRows(results).size() == al.size(),
          "after clearing the search all Alabama sections are listed");
    chooseListRow(w, ID_RESULT_LIST, 3);
    const RoadSection& third = al[listItemData(results, 3)];
    clickButton(w.control(ID_ADD_BUTTON));
    added.push_back({alabama, third, lengthOf(third)});

    const std::vector<WideString> sheet = listRows(w.control(ID_SHEET_LIST));
    bool codes = sheet.size() == 3;
    for (size_t i = 0; codes && i < 3; ++i)
        codes = sheet[i].rfind(WideString(StateTable[added[i].state].postalCode) + u"   ", 0) == 0;
    check(codes, "the sheet rows begin with their own postal codes");
    double total = 0.0;
    for (const SheetRow& row : added) total += row.miles;
    check(windowText(w.control(ID_TOTAL_LABEL)) == milesText(total),
          "the total is the sum of the unrounded lengths: " + utf8(milesText(total)));
    check(IsWindowEnabled(w.control(ID_SAVE_BUTTON)), "Save is enabled");
    return added;
}

void removeMiddleRow(const WayledgerWindow& w, std::vector<SheetRow>& added) {
    HWND sheet = w.control(ID_SHEET_LIST);
    const std::vector<WideString> before = listRows(sheet);
    chooseListRow(w, ID_SHEET_LIST, 1);
    check(IsWindowEnabled(w.control(ID_REMOVE_BUTTON)), "selecting a sheet row enables Remove");
    clickButton(w.control(ID_REMOVE_BUTTON));
    const std::vector<WideString> after = listRows(sheet);
    check(after.size() == 2 && after[0] == before[0] && after[1] == before[2],
          "removing the middle row moves the row below up");
    check(listSelection(sheet) == 1, "the row that moved up is selected");
    added.erase(added.begin() + 1);
}

WideString saveAndWait(const WayledgerWindow& w) {
    const WideString before = windowText(w.control(ID_STATUS_TEXT));
    clickButton(w.control(ID_SAVE_BUTTON));
    WideString status = windowText(w.control(ID_STATUS_TEXT));
    waitUntil(60000, [&] {
        status = windowText(w.control(ID_STATUS_TEXT));
        return status != before && status.find(u'…') == WideString::npos;
    });
    return status;
}

std::vector<ExpectedTrack> expectedTracks(const std::vector<SheetRow>& rows) {
    std::vector<ExpectedTrack> tracks;
    for (const SheetRow& row : rows) {
        std::string name =
            utf8(WideString(StateTable[row.state].postalCode) + u" / " + sectionLabel(row.section));
        tracks.push_back({name, row.section});
    }
    return tracks;
}

void saveAndCheck(const WayledgerWindow& w, const std::vector<SheetRow>& rows) {
    const WideString status = saveAndWait(w);
    const WideString documents = documentsFolder();
    check(status.rfind(documents + u"\\Wayledger-", 0) == 0 && status.size() > 4 &&
              status.compare(status.size() - 4, 4, u".gpx") == 0,
          "the status box shows the full path: " + utf8(status));
    check(GetFileAttributesW(winText(status)) != INVALID_FILE_ATTRIBUTES,
          "the file exists in Documents");
    checkGpxFile(status, expectedTracks(rows));
    check(noPartialFiles(documents), "no .partial file is left");
    std::printf("saved: %s\n", utf8(status).c_str());
    if (FILE* record = _wfopen(L"last-saved.txt", L"wb")) {
        const std::string path = utf8(status);
        std::fwrite(path.data(), 1, path.size(), record);
        std::fclose(record);
    }
}

bool exitFromTray(const WayledgerWindow& w) {
    return pickTrayMenuItem(w, 1);
}

void scenarioWorkflow(const WayledgerWindow& w, const ProgramCatalog& catalog,
                      const Options& options) {
    checkStart(w, catalog, options);
    shot(options, L"01-start");
    std::vector<SheetRow> rows = buildSheet(w, catalog);
    shot(options, L"02-sheet");
    if (rows.size() == 3)
        removeMiddleRow(w, rows);
    saveAndCheck(w, rows);
    shot(options, L"03-saved");
    SendMessageW(w.main, WM_CLOSE, 0, 0);
    check(waitUntil(5000, [&] { return !IsWindowVisible(w.main); }), "closing hides the window");
}

void scenarioRestoreAndExit(const WayledgerWindow& w, const ProgramCatalog&, const Options&) {
    check(IsWindowVisible(w.main), "a second start restored the window");
    check(exitFromTray(w), "the tray menu opens and Exit is chosen");
}

struct LanguageTexts {
    const char16_t* add;
    const char16_t* remove;
    const char16_t* save;
};

LanguageTexts textsFor(const std::string& language) {
    if (language == "es")
        return {u"Añadir tramo", u"Quitar", u"Guardar GPX en Documentos"};
    if (language == "fr")
        return {u"Ajouter le tronçon", u"Retirer", u"Enregistrer dans Documents"};
    return {u"Add section", u"Remove", u"Save GPX to Documents"};
}

std::vector<SheetRow> addOneColoradoRow(const WayledgerWindow& w, const ProgramCatalog& catalog,
                                        const char16_t* query) {
    const int colorado = findState(u"CO");
    chooseComboItem(w, ID_STATE_COMBO, colorado);
    typeText(w.control(ID_SEARCH_EDIT), query);
    const RoadCatalog co = catalog.state(colorado);
    HWND results = w.control(ID_RESULT_LIST);
    check(listRows(results).size() == 4, "the search finds the four Peña Blvd sections");
    if (listRows(results).empty())
        return {};
    const RoadSection& section = co[listItemData(results, 0)];
    clickButton(w.control(ID_ADD_BUTTON));
    return {{colorado, section, lengthOf(section)}};
}

void scenarioLanguage(const WayledgerWindow& w, const ProgramCatalog& catalog,
                      const Options& options) {
    const std::string language = options.value("lang");
    const LanguageTexts texts = textsFor(language);
    check(windowText(w.control(ID_ADD_BUTTON)) == texts.add,
          "the Add button reads " + utf8(texts.add));
    check(windowText(w.control(ID_REMOVE_BUTTON)) == texts.remove,
          "the Remove button reads " + utf8(texts.remove));
    check(windowText(w.control(ID_SAVE_BUTTON)) == texts.save,
          "the Save button reads " + utf8(texts.save));
    const std::vector<SheetRow> rows = addOneColoradoRow(w, catalog, u"peña");
    const std::string length = utf8(windowText(w.control(ID_LENGTH_LABEL)));
    const std::string total = utf8(windowText(w.control(ID_TOTAL_LABEL)));
    if (language == "es" || language == "fr") {
        check(length.find(',') != std::string::npos && length.find('.') == std::string::npos,
              "the length has a decimal comma: " + length);
        check(total.find(',') != std::string::npos, "the total has a decimal comma: " + total);
    }
    shot(options, L"language");
    saveAndCheck(w, rows);
    check(exitFromTray(w), "Exit from the tray menu");
}

void scenarioLayout(const WayledgerWindow& w, const ProgramCatalog& catalog,
                    const Options& options) {
    const double scale = std::stod(options.value("scale"));
    RECT client{};
    GetClientRect(w.main, &client);
    const int width = scaledBy(scale, 780), height = scaledBy(scale, 574);
    check(client.right == width && client.bottom == height,
          "the client area is " + std::to_string(width) + " x " + std::to_string(height) + ": " +
              std::to_string(client.right) + " x " + std::to_string(client.bottom));
    RECT combo{};
    GetWindowRect(w.control(ID_STATE_COMBO), &combo);
    POINT corner{combo.left, combo.top};
    ScreenToClient(w.main, &corner);
    check(corner.x == scaledBy(scale, 24) && corner.y == scaledBy(scale, 119) &&
              combo.right - combo.left == scaledBy(scale, 321),
          "the state chooser sits at its scaled place");
    checkStart(w, catalog, options);
    shot(options, L"layout");
    check(exitFromTray(w), "Exit from the tray menu");
}

// Points enough for a save that outlasts the tray menu and a second start under Wine. The
// writer now puts 8 million points out in well under a second on a quiet machine (the save
// then ended 0.4 s after the window hid), so twice that keeps a margin.
constexpr uint64_t LONG_SAVE_POINTS = 16000000;

// Many copies of the longest section make a save long enough to ask for Exit while it runs:
// the sheet is built, Save clicked and Exit chosen from the tray menu; the window hides.
// Answers the number of rows.
size_t startLongSaveAndExit(const WayledgerWindow& w, const ProgramCatalog& catalog,
                            uint64_t points) {
    int bestState = 0, bestRow = 0;
    uint32_t bestPoints = 0;
    for (int s = 0; s < STATE_COUNT; ++s) {
        const RoadCatalog sections = catalog.state(s);
        for (size_t i = 0; i < sections.size(); ++i)
            if (sections[i].pointCount > bestPoints) {
                bestPoints = sections[i].pointCount;
                bestState = s;
                bestRow = static_cast<int>(i);
            }
    }
    chooseComboItem(w, ID_STATE_COMBO, bestState);
    chooseListRow(w, ID_RESULT_LIST, bestRow);
    const int copies = static_cast<int>(points / (bestPoints ? bestPoints : 1)) + 1;
    for (int i = 0; i < copies; ++i) clickButton(w.control(ID_ADD_BUTTON));
    check(listRows(w.control(ID_SHEET_LIST)).size() == static_cast<size_t>(copies),
          "a sheet of " + std::to_string(copies) + " rows, " +
              std::to_string(uint64_t(copies) * bestPoints) + " points");
    clickButton(w.control(ID_SAVE_BUTTON));
    check(exitFromTray(w), "Exit is chosen from the tray menu while saving");
    check(waitUntil(5000, [&] { return !IsWindowVisible(w.main); }), "the window hides at once");
    return static_cast<size_t>(copies);
}

void scenarioExitDuringSave(const WayledgerWindow& w, const ProgramCatalog& catalog,
                            const Options&) {
    // Large enough that the save outlasts opening the menu and hiding the window (about 3 s
    // of saving against well under one).
    startLongSaveAndExit(w, catalog, LONG_SAVE_POINTS);
    const DWORD hidden = GetTickCount();
    check(!noPartialFiles(documentsFolder()), "the save was still running when the window hid");
    waitUntil(120000, [&] { return noPartialFiles(documentsFolder()); });
    std::printf("the save ended %lu ms after the window hid\n",
                static_cast<unsigned long>(GetTickCount() - hidden));
}

// Starts the program once more, as the user would, with `file` on its command line when one
// is given, and answers its exit code once it has ended.
DWORD secondStart(const WideString& file = {}) {
    const WideString exe = programPath();
    WideString command = u"\"" + exe + u"\"";
    if (!file.empty())
        command += u" \"" + file + u"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, winText(command.data()), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return GetLastError() | 0x10000000u;
    const OwnedHandle thread(process.hThread), program(process.hProcess);
    WaitForSingleObject(program.get(), 60000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(program.get(), &code);
    return code;
}

// Exit during a save, then the user comes back by a second start before the save ends and
// adds a row: the save ends and reports, and the program goes on with the row.
void scenarioExitDuringSaveThenSecondStart(const WayledgerWindow& w, const ProgramCatalog& catalog,
                                           const Options& options) {
    // The save also outlasts starting a second copy of the program, which takes Wine well
    // under a second once the window manager answers the hide at once.
    const size_t rows = startLongSaveAndExit(w, catalog, LONG_SAVE_POINTS);
    const DWORD hidden = GetTickCount();
    check(secondStart() == 0, "a second start exits with 0");
    check(waitUntil(10000, [&] { return IsWindowVisible(w.main) != FALSE; }),
          "the second start restored the window");
    const DWORD back = GetTickCount();
    check(!noPartialFiles(documentsFolder()), "the save was still running when it came back");
    check(windowText(w.control(ID_STATUS_TEXT)).find(u'\u2026') != WideString::npos,
          "the status box shows the save in progress");
    clickButton(w.control(ID_ADD_BUTTON));
    check(listRows(w.control(ID_SHEET_LIST)).size() == rows + 1, "a row is added meanwhile");
    WideString status;
    waitUntil(120000, [&] {
        status = windowText(w.control(ID_STATUS_TEXT));
        return status.find(u'\u2026') == WideString::npos;
    });
    check(status.rfind(documentsFolder() + u"\\Wayledger-", 0) == 0,
          "the save ends and shows its path: " + utf8(status));
    std::printf("the window was back %lu ms after it hid, the save ended %lu ms later\n",
                static_cast<unsigned long>(back - hidden),
                static_cast<unsigned long>(GetTickCount() - back));
    // The save's outcome and a pending exit are handled in one go; once the window has
    // answered one more message, that handling is over.
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(w.main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
    check(IsWindow(w.main) && IsWindowVisible(w.main), "the program is still running, shown");
    check(listRows(w.control(ID_SHEET_LIST)).size() == rows + 1, "the added row is still there");
    check(IsWindowEnabled(w.control(ID_SAVE_BUTTON)), "Save is enabled again");
    shot(options, L"back-after-save");
    check(exitFromTray(w), "Exit from the tray menu");
}

// The damage a test copy of the program carries in its catalog: one byte flipped in the
// points of Alaska's longest section (the highest byte of a latitude half way along, which
// throws the rest of the section hundreds of degrees off), and Texas's block broken by a
// first record of one point.
struct CatalogDamage {
    int damagedState = -1;
    size_t damagedSection = 0;
    size_t flippedByte = 0;
    int brokenState = -1;
    size_t brokenField = 0;
};

CatalogDamage catalogDamage(const ProgramCatalog& catalog) {
    CatalogDamage damage;
    damage.damagedState = findState(u"AK");
    const RoadCatalog alaska = catalog.state(damage.damagedState);
    for (size_t i = 0; i < alaska.size(); ++i)
        if (alaska[i].pointCount > alaska[damage.damagedSection].pointCount)
            damage.damagedSection = i;
    if (!alaska.empty()) {
        const RoadSection& longest = alaska[damage.damagedSection];
        const size_t n = longest.pointCount;
        damage.flippedByte = static_cast<size_t>(longest.packedPoints - catalog.container.data()) +
                             6 * n + 2 * (n / 2) + 1;
    }
    damage.brokenState = findState(u"TX");
    const uint8_t* directory = catalog.container.data() + 8;
    for (size_t e = 0; e < 51 && catalog.container.size() >= CONTAINER_HEADER_SIZE; ++e)
        if (static_cast<int32_t>(loadU32(directory + 12 * e)) ==
            StateTable[damage.brokenState].fipsCode)
            damage.brokenField = loadU32(directory + 12 * e + 4) + 4 + 4;  // the point count
    return damage;
}

// Writes a copy of the program whose catalog resource carries the damage above.
void scenarioDamageCatalog(const ProgramCatalog& catalog, const Options& options) {
    const CatalogDamage damage = catalogDamage(catalog);
    check(damage.flippedByte > 0 && damage.brokenField > 0, "the places to damage are found");
    std::vector<uint8_t> damaged(catalog.container.begin(), catalog.container.end());
    if (damage.flippedByte >= damaged.size() || damage.brokenField + 4 > damaged.size())
        return;
    damaged[damage.flippedByte] ^= 0xFF;
    storeU32(damaged.data() + damage.brokenField, 1);
    RoadCatalog alaskaRead;
    check(readStateBlock(damaged, StateTable[damage.damagedState].fipsCode,
                         pick(UNNAMED_ROAD_TEXT, UiLanguage::English), alaskaRead) &&
              decodePoints(alaskaRead.at(damage.damagedSection)).empty(),
          "Alaska's block still reads, its longest section no longer decodes");
    RoadCatalog texasRead;
    check(!readStateBlock(damaged, StateTable[damage.brokenState].fipsCode,
                          pick(UNNAMED_ROAD_TEXT, UiLanguage::English), texasRead),
          "Texas's block no longer reads");

    const WideString from = programPath();
    const std::string out = options.value("out");
    const std::wstring to(out.begin(), out.end());
    check(CopyFileW(winText(from), to.c_str(), FALSE) != FALSE, "the program is copied");
    HANDLE update = BeginUpdateResourceW(to.c_str(), FALSE);
    const BOOL replaced =
        update && UpdateResourceW(update, RT_RCDATA, MAKEINTRESOURCEW(2),
                                  MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), damaged.data(),
                                  static_cast<DWORD>(damaged.size()));
    check(update && EndUpdateResourceW(update, replaced ? FALSE : TRUE) && replaced,
          "the copy's catalog resource is replaced with the damaged one");
}

constexpr char16_t CATALOG_FAILURE[] = u"The road catalog could not be read.";
constexpr char16_t START_TEXT[] = u"Choose road sections to build your mileage sheet.";

// The damaged copy runs: the damaged section has no length, no preview and no way into the
// sheet while the rest of its state works; the broken state fails alone, and the next state
// that loads takes its failure text away.
void scenarioDamagedCatalog(const WayledgerWindow& w, const ProgramCatalog& catalog,
                            const Options& options) {
    const CatalogDamage damage = catalogDamage(catalog);
    HWND results = w.control(ID_RESULT_LIST);
    HWND status = w.control(ID_STATUS_TEXT);
    const RECT preview = previewRect(1.0);
    chooseComboItem(w, ID_STATE_COMBO, damage.damagedState);
    const RoadCatalog alaska = catalog.state(damage.damagedState);
    check(listRows(results).size() == alaska.size(),
          "Alaska lists all " + std::to_string(alaska.size()) + " sections");
    check(windowText(status) == START_TEXT, "the status line says nothing of a failure");

    const int good = damage.damagedSection == 0 ? 1 : 0;
    chooseListRow(w, ID_RESULT_LIST, good);
    check(windowText(w.control(ID_LENGTH_LABEL)) == milesText(lengthOf(alaska[good])),
          "a whole section of Alaska reads " + utf8(milesText(lengthOf(alaska[good]))));
    check(IsWindowEnabled(w.control(ID_ADD_BUTTON)), "and can be added");
    check(waitUntil(5000, [&] { return countClientPixels(w.main, preview, ROUTE_COLOUR) > 20; }),
          "and is drawn");

    const int row = static_cast<int>(damage.damagedSection);
    const RoadSection& section = alaska.at(damage.damagedSection);
    chooseListRow(w, ID_RESULT_LIST, row);
    check(windowText(w.control(ID_SECTION_TITLE)) == sectionLabel(section),
          "the damaged section is the candidate: " + utf8(sectionLabel(section)) + ", " +
              std::to_string(section.pointCount) + " points");
    check(windowText(w.control(ID_LENGTH_LABEL)) == u"\u2014",
          "it shows no length: " + utf8(windowText(w.control(ID_LENGTH_LABEL))));
    check(!IsWindowEnabled(w.control(ID_ADD_BUTTON)), "Add section is disabled");
    check(waitUntil(5000, [&] { return countClientPixels(w.main, preview, ROUTE_COLOUR) == 0; }),
          "the preview draws no route");
    shot(options, L"damaged-section");
    doubleClickListRow(results, row);
    check(listRows(w.control(ID_SHEET_LIST)).empty(), "a double click adds nothing");

    chooseComboItem(w, ID_STATE_COMBO, damage.brokenState);
    check(windowText(status) == CATALOG_FAILURE, "Texas shows the catalog failure");
    check(listRows(results).empty(), "and lists nothing");
    const int alabama = findState(u"AL");
    chooseComboItem(w, ID_STATE_COMBO, alabama);
    check(listRows(results).size() == catalog.state(alabama).size(),
          "Alabama then lists its sections");
    check(windowText(status) == START_TEXT,
          "and the status line no longer shows the failure: " + utf8(windowText(status)));
    shot(options, L"after-broken-state");
    check(exitFromTray(w), "Exit from the tray menu");
}

UiLanguage uiLanguageOf(const std::string& language) {
    if (language == "es")
        return UiLanguage::Spanish;
    if (language == "fr")
        return UiLanguage::French;
    return UiLanguage::English;
}

// A save into a Documents folder the shell side has made fail: the status line names the step
// and gives the system's words for `error` in the scenario's language.
void checkFailedSave(const WayledgerWindow& w, const ProgramCatalog& catalog,
                     const Options& options, SaveStep step, DWORD error, const wchar_t* shotName) {
    addOneColoradoRow(w, catalog, u"pena");
    const WideString status = saveAndWait(w);
    SaveOutcome outcome;
    outcome.failedStep = step;
    outcome.systemError = error;
    const WideString expected = saveFailedText(uiLanguageOf(options.value("lang")), outcome);
    check(status == expected, "the failure text shows the step and the reason: " + utf8(status) +
                                  (status == expected ? "" : " (expected " + utf8(expected) + ")"));
    check(IsWindowEnabled(w.control(ID_SAVE_BUTTON)), "Save is enabled again");
    shot(options, shotName);
    check(exitFromTray(w), "Exit from the tray menu");
}

void scenarioReadOnlyDocuments(const WayledgerWindow& w, const ProgramCatalog& catalog,
                               const Options& options) {
    checkFailedSave(w, catalog, options, SaveStep::MakeFile, ERROR_ACCESS_DENIED, L"readonly");
}

void scenarioFullDocuments(const WayledgerWindow& w, const ProgramCatalog& catalog,
                           const Options& options) {
    checkFailedSave(w, catalog, options, SaveStep::WriteData, ERROR_DISK_FULL, L"disk-full");
}

// A saved sheet written into Documents by the program's own writer, as a save would.
WideString writeSheetFile(const std::vector<SheetRow>& rows, const char16_t* name) {
    MileageSheet sheet;
    for (const SheetRow& row : rows) sheet.push_back({row.section, row.state, row.miles});
    const WideString path = documentsFolder() + u"\\" + name;
    PartialFile output;
    platform::CreateOutcome outcome{};
    const WideString partial = path + u".partial";
    DeleteFileW(winText(path));
    output.handle = platform::createNewFile(partial, outcome);
    const bool written = output.handle != platform::INVALID_FILE &&
                         writeGpxDocument(sheet, output) && output.commit(path);
    check(written, "the saved sheet " + utf8(name) + " is written into Documents");
    return path;
}

HWND waitForVisible(const wchar_t* className, DWORD timeoutMs) {
    HWND found = nullptr;
    waitUntil(timeoutMs, [&] {
        found = FindWindowW(className, nullptr);
        return found && IsWindowVisible(found);
    });
    return found && IsWindowVisible(found) ? found : nullptr;
}

void pressKeys(HWND window, std::initializer_list<WPARAM> keys) {
    for (WPARAM key : keys) {
        PostMessageW(window, WM_KEYDOWN, key, 0);
        PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    }
}

// A right click on the sheet list, as the list hands it to its window procedure. The pointer
// goes to the screen's far corner first: left where Xvfb put it (the screen's middle), it can
// lie over the menu, whose first mouse move then selects the item under it and turns the keys
// that follow into another choice.
HWND openSheetMenu(const WayledgerWindow& w) {
    RECT list{};
    HWND sheet = w.control(ID_SHEET_LIST);
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    GetWindowRect(sheet, &list);
    PostMessageW(sheet, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sheet),
                 MAKELPARAM((list.left + list.right) / 2, (list.top + list.bottom) / 2));
    return waitForVisible(L"#32768", 10000);
}

struct SheetMenuTexts {
    const char16_t *copy, *open, *headings, *summary, *total, *opened, *copied;
};

SheetMenuTexts sheetTextsFor(const std::string& language) {
    if (language == "es")
        return {u"Copiar informe de distancias",
                u"Abrir hoja guardada o grabación…",
                u"Estado\tTramo\tMillas",
                u"Estado\tNombre\tMillas",
                u"Total",
                u" tramos abiertos de ",
                u"Informe de distancias copiado: 3 tramos, "};
    if (language == "fr")
        return {u"Copier le relevé des distances",
                u"Ouvrir un relevé enregistré ou un trajet…",
                u"État\tTronçon\tMilles",
                u"État\tNom\tMilles",
                u"Total",
                u" tronçons ouverts depuis ",
                u"Relevé des distances copié\u00a0: 3 tronçons, "};
    return {u"Copy mileage report",
            u"Open saved sheet or recording…",
            u"State\tRoad section\tMiles",
            u"State\tName\tMiles",
            u"Total",
            u" sections opened from ",
            u"Mileage report copied: 3 sections, "};
}

// The report as a user expects it of these rows, in the sheet's number format.
WideString expectedReport(const std::vector<SheetRow>& rows, const SheetMenuTexts& texts) {
    WideString text = WideString(texts.headings) + u"\r\n";
    std::vector<double> perState(STATE_COUNT, 0.0);
    std::vector<bool> seen(STATE_COUNT, false);
    double total = 0.0;
    for (const SheetRow& row : rows) {
        text += WideString(StateTable[row.state].postalCode) + u"\t" + sectionLabel(row.section) +
                u"\t" + formatFixed(row.miles, 3) + u"\r\n";
        perState[row.state] += row.miles;
        seen[row.state] = true;
        total += row.miles;
    }
    text += WideString(u"\r\n") + texts.summary + u"\r\n";
    for (int s = 0; s < STATE_COUNT; ++s)
        if (seen[s])
            text += WideString(StateTable[s].postalCode) + u"\t" + StateTable[s].englishName +
                    u"\t" + formatFixed(perState[s], 3) + u"\r\n";
    return text + texts.total + u"\t\t" + formatFixed(total, 3) + u"\r\n";
}

// The sheet's menu, the Open dialog and the copied report, as a user meets them.
void scenarioSheetMenu(const WayledgerWindow& w, const ProgramCatalog& catalog,
                       const Options& options) {
    const SheetMenuTexts texts = sheetTextsFor(options.value("lang"));
    std::vector<SheetRow> rows = addOneColoradoRow(w, catalog, u"pena");
    const int alabama = findState(u"AL");
    const RoadCatalog al = catalog.state(alabama);
    std::vector<SheetRow> saved = {{alabama, al[0], lengthOf(al[0])}, rows[0]};
    const WideString path = writeSheetFile(saved, u"Saved sheet.gpx");

    HWND menu = openSheetMenu(w);
    check(menu != nullptr, "a right click on the sheet list opens its menu");
    if (!menu)
        return;
    // Its texts are read in the window tests; menus of another process are not readable here.
    shot(options, L"sheet-menu");
    // Home selects the first item whatever is selected already, so the keys choose by place.
    pressKeys(menu, {VK_HOME, VK_DOWN, VK_RETURN});

    HWND dialog = waitForVisible(L"#32770", 10000);
    check(dialog != nullptr, "Open saved sheet… shows the Open dialog");
    if (!dialog)
        return;
    // The picture once the menu is gone and the dialog and its controls are painted.
    auto painted = [](HWND window) { return GetUpdateRect(window, nullptr, FALSE) == FALSE; };
    check(waitUntil(10000,
                    [&] {
                        if (IsWindowVisible(menu) || !GetDlgItem(dialog, cmb1) || !painted(dialog))
                            return false;
                        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                            if (IsWindowVisible(c) && !painted(c))
                                return false;
                        return true;
                    }),
          "the dialog is drawn");
    shot(options, L"open-dialog");
    const WideString name(fileNameOf(path));
    for (int id : {cmb13, edt1})
        if (HWND field = GetDlgItem(dialog, id))
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(winText(name)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // Its Colorado row is the one on the sheet already, which the status line tells.
    WideString opened = u"2";
    for (WideView piece : {WideView(texts.opened), WideView(name)})
        opened.append(piece.data(), piece.size());
    check(waitUntil(20000,
                    [&] {
                        const WideString status = windowText(w.control(ID_STATUS_TEXT));
                        return status.rfind(opened, 0) == 0 &&
                               status.find(u'1') != WideString::npos;
                    }),
          "the file chosen in Documents opens: " + utf8(windowText(w.control(ID_STATUS_TEXT))));
    rows.insert(rows.end(), saved.begin(), saved.end());
    check(listRows(w.control(ID_SHEET_LIST)).size() == 3, "its two rows follow the one there");
    shot(options, L"sheet-opened");

    menu = openSheetMenu(w);
    check(menu != nullptr, "the menu opens again");
    if (!menu)
        return;
    // The program opens the clipboard once and says in the status line what came of it. The
    // clipboard is read only after that: a reader polling it meanwhile could be the other
    // program that holds it, and the copy would rightly fail as busy.
    HWND status = w.control(ID_STATUS_TEXT);
    const WideString before = windowText(status);
    pressKeys(menu, {VK_HOME, VK_RETURN});
    WideString after = before;
    waitUntil(10000, [&] {
        after = windowText(status);
        return after != before;
    });
    check(after.rfind(texts.copied, 0) == 0,
          "the status line says the report of 3 sections was copied: " + utf8(after));
    const WideString report = expectedReport(rows, texts);
    check(probe::clipboardText(nullptr) == report,
          "the report pasted back from the clipboard is the sheet's, with the state summary "
          "and the total");
    shot(options, L"report-copied");
    check(exitFromTray(w), "Exit from the tray menu");
}

uint64_t privateBytes(HANDLE process, bool peak) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return peak ? counters.PeakPagefileUsage : counters.PagefileUsage;
}

// A sheet of five million points handed over by a second start, opened while the window
// keeps answering, then saved again byte for byte.
void scenarioOpenLarge(const WayledgerWindow& w, const ProgramCatalog& catalog, const Options&) {
    int bestState = 0;
    RoadSection longest;
    for (int s = 0; s < STATE_COUNT; ++s)
        for (const RoadSection& section : catalog.state(s))
            if (section.pointCount > longest.pointCount) {
                longest = section;
                bestState = s;
            }
    const size_t copies = 5000000 / longest.pointCount + 1;
    std::vector<SheetRow> rows(copies, SheetRow{bestState, longest, lengthOf(longest)});
    const WideString path = writeSheetFile(rows, u"large sheet.gpx");
    WIN32_FILE_ATTRIBUTE_DATA facts{};
    GetFileAttributesExW(winText(path), GetFileExInfoStandard, &facts);
    const uint64_t size = (uint64_t(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
    std::printf("large sheet: %zu tracks, %llu points, %llu bytes\n", copies,
                static_cast<unsigned long long>(copies * longest.pointCount),
                static_cast<unsigned long long>(size));

    DWORD processId = 0;
    GetWindowThreadProcessId(w.main, &processId);
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    const uint64_t before = privateBytes(process.get(), false);

    // The second start, as Explorer would start it for the file.
    const DWORD started = GetTickCount();
    check(secondStart(path) == 0, "the second start hands the path over and ends with 0");

    // Meanwhile the window answers: messages round trip, the search box takes typing.
    const WideString opened =
        decimalText(static_cast<uint32_t>(copies)) + u" sections opened from large sheet.gpx.";
    bool sawOpening = false;
    std::vector<DWORD> answerTimes;
    bool allAnswered = true;
    HWND search = w.control(ID_SEARCH_EDIT);
    while (GetTickCount() - started < 120000) {
        const WideString status = windowText(w.control(ID_STATUS_TEXT));
        if (status == opened)
            break;
        if (status == u"Opening large sheet.gpx…") {
            sawOpening = true;
            const DWORD asked = GetTickCount();
            DWORD_PTR ignored = 0;
            allAnswered = allAnswered && SendMessageTimeoutW(w.main, WM_NULL, 0, 0, SMTO_BLOCK,
                                                             10000, &ignored) != 0;
            SendMessageW(search, WM_CHAR, answerTimes.size() % 2 ? 0x08 : u'a', 1);
            answerTimes.push_back(GetTickCount() - asked);
        }
        Sleep(20);
    }
    const DWORD took = GetTickCount() - started;
    clearEdit(search);
    check(windowText(w.control(ID_STATUS_TEXT)) == opened,
          "the large sheet opens: " + utf8(windowText(w.control(ID_STATUS_TEXT))));
    std::vector<DWORD> sorted = answerTimes;
    std::sort(sorted.begin(), sorted.end());
    const DWORD median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    check(sawOpening && !sorted.empty() && allAnswered,
          "the status line showed the file being opened, and the window answered all " +
              std::to_string(sorted.size()) + " messages and keystrokes meanwhile");
    // The slowest answer may include Wine's wait for a window manager when the second start
    // restores the window; the typical one is the open's doing.
    check(median < 100, "answers took " + std::to_string(median) + " ms at the median, " +
                            std::to_string(sorted.empty() ? 0 : sorted.back()) + " ms at most");
    const uint64_t peak = privateBytes(process.get(), true);
    std::printf(
        "opened in %lu ms (second start included); private memory %.1f MB before, peak "
        "%.1f MB\n",
        static_cast<unsigned long>(took), before / 1e6, peak / 1e6);
    check(peak < before + 64 * 1000 * 1000,
          "memory stays bounded while a " + std::to_string(size / 1000000) + " MB file is read");
    check(listRows(w.control(ID_SHEET_LIST)).size() == copies, "every track became a row");

    // Saved again, the same bytes.
    const WideString status = saveAndWait(w);
    std::ifstream a(reinterpret_cast<const wchar_t*>(path.c_str()), std::ios::binary);
    std::ifstream b(reinterpret_cast<const wchar_t*>(status.c_str()), std::ios::binary);
    bool same = a.good() && b.good();
    std::vector<char> x(1 << 20), y(1 << 20);
    while (same && a && b) {
        a.read(x.data(), x.size());
        b.read(y.data(), y.size());
        same = a.gcount() == b.gcount() && std::equal(x.begin(), x.begin() + a.gcount(), y.begin());
    }
    check(same && a.eof() && b.eof(), "saved again, the file is byte for byte the one opened");
    a.close();
    b.close();
    DeleteFileW(winText(path));
    DeleteFileW(winText(status));
    check(exitFromTray(w), "Exit from the tray menu");
}

// The state map: opened by a click on the preview, Colorado with "I- 70" searched, then Alaska,
// which crosses the 180th meridian; closed with Esc while the program runs on.
constexpr COLORREF MAP_RESULT_COLOUR = RGB(22, 128, 140);
constexpr COLORREF MAP_STATE_EDGE_COLOUR = RGB(150, 122, 104);

HWND waitForMapTitled(const WideString& state) {
    HWND map = nullptr;
    waitUntil(15000, [&] {
        map = FindWindowW(L"Wayledger.Map", nullptr);
        const WideString title = map ? windowText(map) : WideString();
        return map && IsWindowVisible(map) && title.size() > state.size() &&
               title.compare(title.size() - state.size(), state.size(), state) == 0;
    });
    return map && IsWindowVisible(map) ? map : nullptr;
}

// A click on the main window's preview, which opens the map; the map once it shows `state`.
HWND openMapByPreview(const WayledgerWindow& w, double scale, const WideString& state) {
    const LPARAM preview = MAKELPARAM(scaledBy(scale, 568), scaledBy(scale, 175));
    PostMessageW(w.main, WM_LBUTTONDOWN, MK_LBUTTON, preview);
    PostMessageW(w.main, WM_LBUTTONUP, 0, preview);
    return waitForMapTitled(state);
}

RECT mapPicture(HWND map, double scale) {
    RECT client{};
    GetClientRect(map, &client);
    client.bottom -= scaledBy(scale, 2 * 20 + 6);
    return client;
}

void scenarioMap(const WayledgerWindow& w, const ProgramCatalog& catalog, const Options& options) {
    const double scale = std::stod(options.value("scale").empty() ? "1" : options.value("scale"));
    const int colorado = findState(u"CO");
    chooseComboItem(w, ID_STATE_COMBO, colorado);
    typeText(w.control(ID_SEARCH_EDIT), u"I- 70");
    const RoadCatalog co = catalog.state(colorado);
    size_t expected = 0;
    for (const RoadSection& section : co)
        expected += section.name.find(u"I- 70") != WideString::npos;
    check(waitUntil(10000, [&] { return listRows(w.control(ID_RESULT_LIST)).size() == expected; }),
          "\"I- 70\" lists " + std::to_string(expected) + " Colorado sections");
    HWND map = openMapByPreview(w, scale, u"Colorado");
    check(map != nullptr, "a click on the preview opens the map of Colorado");
    if (!map)
        return;
    check(GetWindow(map, GW_OWNER) == w.main, "the map is owned by the main window");
    RECT area = mapPicture(map, scale);
    check(waitUntil(5000, [&] { return countClientPixels(map, area, ROUTE_COLOUR) > 20; }),
          "the candidate is drawn in the route colour");
    check(countClientPixels(map, area, MAP_RESULT_COLOUR) > 100,
          "I-70 is lit up in the result colour");
    check(countClientPixels(map, area, MARKER_COLOUR) > 10, "the candidate's ends are marked");
    check(countClientPixels(map, area, MAP_STATE_EDGE_COLOUR) > 100,
          "the state's outline is drawn");
    shot(options, L"map-colorado-i70");

    // Alaska with every section listed, its first the candidate.
    const int alaska = findState(u"AK");
    clearEdit(w.control(ID_SEARCH_EDIT));
    chooseComboItem(w, ID_STATE_COMBO, alaska);
    map = waitForMapTitled(u"Alaska");
    check(map != nullptr, "the map follows the main window to Alaska");
    if (!map)
        return;
    area = mapPicture(map, scale);
    // Fitted in one piece: the Aleutians west of the 180th meridian lie at the left, the
    // panhandle at the right, and the state fills most of the width between.
    const int width = area.right;
    RECT left = area, right = area;
    left.right = width / 6;
    right.left = width - width / 6;
    check(waitUntil(5000, [&] { return countClientPixels(map, left, MAP_STATE_EDGE_COLOUR) > 20; }),
          "the islands past the 180th meridian are drawn at the left");
    // The picture may still be coming in when the left shows: the right is waited for too.
    check(
        waitUntil(5000, [&] { return countClientPixels(map, right, MAP_STATE_EDGE_COLOUR) > 20; }),
        "the panhandle at the right");
    // The main window beside it shows Alaska's rows, painted, before the screen is taken.
    HWND results = w.control(ID_RESULT_LIST);
    check(waitUntil(5000,
                    [&] {
                        return windowText(w.control(ID_SEARCH_EDIT)).empty() &&
                               !listRows(results).empty() &&
                               !GetUpdateRect(w.main, nullptr, FALSE) &&
                               !GetUpdateRect(results, nullptr, FALSE);
                    }),
          "the main window shows Alaska's sections");
    shot(options, L"map-alaska");

    // Hawaii, whose westernmost islands lay under the legend before the fit made room for it.
    chooseComboItem(w, ID_STATE_COMBO, findState(u"HI"));
    map = waitForMapTitled(u"Hawaii");
    check(map != nullptr, "the map follows the main window to Hawaii");
    if (!map)
        return;
    area = mapPicture(map, scale);
    check(
        waitUntil(5000, [&] { return countClientPixels(map, area, MAP_STATE_EDGE_COLOUR) > 100; }),
        "Hawaii's islands are drawn");
    check(waitUntil(5000, [&] { return !GetUpdateRect(map, nullptr, FALSE); }),
          "the map of Hawaii is painted");
    shot(options, L"map-hawaii");
    PostMessageW(map, WM_KEYDOWN, VK_ESCAPE, 1);
    check(waitUntil(5000, [&] { return !IsWindow(map); }), "Esc closes the map");
    check(IsWindowVisible(w.main), "the main window stays");
    // A click of the mouse on the preview at once after Esc opens the map again.
    POINT preview{scaledBy(scale, 568), scaledBy(scale, 175)};
    ClientToScreen(w.main, &preview);
    clickOnScreen(preview);
    map = waitForMapTitled(u"Hawaii");
    check(map != nullptr, "a mouse click on the preview right after Esc opens the map again");
    if (map) {
        PostMessageW(map, WM_KEYDOWN, VK_ESCAPE, 1);
        check(waitUntil(5000, [&] { return !IsWindow(map); }), "Esc closes it again");
    }
    check(exitFromTray(w), "Exit from the tray menu");
}
// A part of Alaska's Dalton Hwy chosen on the map by two clicks on its line and the ] key,
// added, saved, opened again through the Open dialog and reported.
constexpr COLORREF MAP_STRETCH_COLOUR = RGB(214, 40, 86);

// The window as it is on the screen, cropped out of it.
void shotOf(const Options& options, const wchar_t* name, HWND window) {
    if (options.shots.empty())
        return;
    RECT area{};
    GetClientRect(window, &area);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&area), 2);
    const std::wstring path = options.shots + L"\\" + name + L".bmp";
    check(saveScreenshot(path, &area),
          "screenshot " + utf8(WideString(reinterpret_cast<const char16_t*>(name))));
}

bool paintedNow(HWND window) {
    return GetUpdateRect(window, nullptr, FALSE) == FALSE;
}

// "55.292" out of "... from mile 55.292 to ...": the figure's text as shown, in the user's
// decimal mark.
WideString figureTextAfter(const WideString& text, WideView before) {
    const size_t at = text.find(before.data(), 0, before.size());
    if (at == WideString::npos)
        return {};
    size_t end = at + before.size();
    while (end < text.size() &&
           (text[end] == u'.' || text[end] == u',' || (text[end] >= u'0' && text[end] <= u'9')))
        ++end;
    return text.substr(at + before.size(), end - at - before.size());
}

// The figure's text with a full stop for its decimal mark, as GPX writes it.
WideString withFullStop(WideString figure) {
    std::replace(figure.begin(), figure.end(), u',', u'.');
    return figure;
}

// The figure after `before` in the text; -1 where there is none.
double figureAfter(const WideString& text, WideView before) {
    const WideString figure = withFullStop(figureTextAfter(text, before));
    if (figure.empty())
        return -1.0;
    const std::wstring digits(winText(figure));
    return std::wcstod(digits.c_str(), nullptr);
}

// A click in the map's client area, with the pointer there first: the map takes the mouse on
// the button's press, and a pointer left elsewhere would make the click a drag.
void clickAt(HWND map, POINT at) {
    POINT screen = at;
    ClientToScreen(map, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(map, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

void scenarioMapStretch(const WayledgerWindow& w, const ProgramCatalog& catalog,
                        const Options& options) {
    const double scale = std::stod(options.value("scale").empty() ? "1" : options.value("scale"));
    const UiLanguage language = uiLanguageOf(options.value("lang"));
    const int alaska = findState(u"AK");
    chooseComboItem(w, ID_STATE_COMBO, alaska);
    typeText(w.control(ID_SEARCH_EDIT), u"Dalton");
    const RoadCatalog ak = catalog.state(alaska);
    HWND results = w.control(ID_RESULT_LIST);
    int row = -1;
    waitUntil(10000, [&] {
        const size_t rows = listRows(results).size();
        for (size_t r = 0; r < rows; ++r) {
            const auto position = static_cast<size_t>(listItemData(results, static_cast<int>(r)));
            if (position < ak.size() && ak[position].pointCount == 6536)
                row = static_cast<int>(r);
        }
        return row >= 0;
    });
    check(row >= 0, "\"Dalton\" lists the 6,536-point Dalton Hwy section");
    if (row < 0)
        return;
    const RoadSection section = ak[static_cast<size_t>(listItemData(results, row))];
    chooseListRow(w, ID_RESULT_LIST, row);
    const double sectionMiles = lengthOf(section);
    HWND length = w.control(ID_LENGTH_LABEL);
    check(waitUntil(5000,
                    [&] { return windowText(length) == formatFixed(sectionMiles, 3) + u" mi"; }),
          "its length: " + utf8(windowText(length)));

    HWND map = openMapByPreview(w, scale, u"Alaska");
    check(map != nullptr, "a click on the preview opens the map of Alaska");
    if (!map)
        return;
    // Once the map is built (the candidate drawn), fitted to the section; the legend's corner
    // is no place to click.
    const RECT area = mapPicture(map, scale);
    check(waitUntil(15000, [&] { return countClientPixels(map, area, ROUTE_COLOUR) > 20; }),
          "the map draws the section");
    SendMessageW(map, WM_KEYDOWN, 'F', 0);
    SendMessageW(map, WM_KEYUP, 'F', static_cast<LPARAM>(0xC0000001));
    const LONG legendRight = scaledBy(scale, 260), legendBottom = scaledBy(scale, 130);
    std::vector<POINT> line;
    waitUntil(5000, [&] {
        if (!paintedNow(map))
            return false;
        line.clear();
        for (const POINT& p : clientPixels(map, area, ROUTE_COLOUR))
            if (p.x >= legendRight || p.y >= legendBottom)
                line.push_back(p);
        return line.size() > static_cast<size_t>(scaledBy(scale, 600));
    });
    check(line.size() > static_cast<size_t>(scaledBy(scale, 600)),
          "the section is drawn across the map: " + std::to_string(line.size()) + " pixels");
    if (line.empty())
        return;
    std::sort(line.begin(), line.end(), [](POINT a, POINT b) { return a.y < b.y; });
    const POINT first = line[line.size() / 4], second = line[line.size() * 7 / 10];
    HWND strip = GetDlgItem(map, 2);
    const WideString label = sectionLabel(section);
    clickAt(map, first);
    const WideString starting(pick(TextId::MapStretchStart, language));
    check(windowText(strip).rfind(label + u" \u2014 " + starting.substr(0, starting.find(u"%1")),
                                  0) == 0,
          "a click on the line starts the part: " + utf8(windowText(strip)));
    clickAt(map, second);
    // The strip tells the part whole; the main window its length, and its place after the
    // section's name.
    const WideString said = label + u" \u2014 ";
    const auto partText = [&] {
        const WideString text = windowText(strip);
        return text.rfind(said, 0) == 0 ? text.substr(said.size()) : WideString();
    };
    const WideString clicked = partText();
    const WideString fromMile(pick(TextId::StretchFromMile, language));
    const WideString toMile(pick(TextId::StretchToMile, language));
    const WideString whole =
        WideString(pick(TextId::StretchOf, language)) + formatFixed(sectionMiles, 3) + u")";
    check(clicked.find(u" mi (" + fromMile) != WideString::npos && clicked.size() > whole.size() &&
              clicked.compare(clicked.size() - whole.size(), whole.size(), whole) == 0,
          "a second click ends it; the map's strip tells it: " + utf8(clicked));
    // ] moves its start one point on.
    SendMessageW(map, WM_KEYDOWN, VK_OEM_6, 0);
    SendMessageW(map, WM_KEYUP, VK_OEM_6, static_cast<LPARAM>(0xC0000001));
    const WideString chosen = partText();
    const double startBefore = figureAfter(clicked, fromMile);
    const double start = figureAfter(chosen, fromMile);
    check(start > startBefore && figureAfter(chosen, toMile) == figureAfter(clicked, toMile),
          "] moves the start on: " + utf8(chosen));
    const WideString startText = figureTextAfter(chosen, fromMile);
    const WideString endText = figureTextAfter(chosen, toMile);
    const WideString milesShown = figureTextAfter(chosen, u"");
    check(windowText(length) == milesShown + u" mi",
          "the length line shows its length: " + utf8(windowText(length)));
    const WideString place = u"   (mi " + startText + u"\u2013" + endText + u")";
    check(
        windowText(w.control(ID_SECTION_TITLE)) == label + place,
        "the title its place along the section: " + utf8(windowText(w.control(ID_SECTION_TITLE))));
    check(waitUntil(5000, [&] { return paintedNow(map); }), "the map is drawn again");
    // The pointer out of the picture, so that no hover text or cursor is in it. The hover
    // leaving may draw the map again: both counts are taken from one painted picture.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    const RECT legend = {0, 0, legendRight, legendBottom};
    int stretchPixels = 0;
    waitUntil(5000, [&] {
        if (!paintedNow(map))
            return false;
        stretchPixels = countClientPixels(map, area, MAP_STRETCH_COLOUR) -
                        countClientPixels(map, legend, MAP_STRETCH_COLOUR);
        return stretchPixels > scaledBy(scale, 300) && paintedNow(map);
    });
    check(stretchPixels > scaledBy(scale, 300),
          "the part is drawn over the section in its own colour: " + std::to_string(stretchPixels) +
              " pixels");
    check(countClientPixels(map, legend, MAP_STRETCH_COLOUR) > scaledBy(scale, 40),
          "the legend names the part");
    shotOf(options, L"map-stretch", map);
    shot(options, L"map-stretch-screen");

    // Enter on the map adds it.
    SendMessageW(map, WM_KEYDOWN, VK_RETURN, 0);
    HWND sheet = w.control(ID_SHEET_LIST);
    check(waitUntil(5000, [&] { return listRows(sheet).size() == 1; }), "Enter adds one row");
    const WideString rowText = listRows(sheet).empty() ? WideString() : listRows(sheet)[0];
    check(rowText.find(label) != WideString::npos &&
              rowText.find(startText + u"\u2013" + endText) != WideString::npos &&
              rowText.find(milesShown + u" mi") != WideString::npos,
          "the row names the section, its miles along it and its length: " + utf8(rowText));
    check(windowText(w.control(ID_TOTAL_LABEL)) == milesShown + u" mi",
          "the total is the part's length");
    // The map closed, which at 144 dpi covers part of the main window, before its picture.
    PostMessageW(map, WM_CLOSE, 0, 0);
    check(waitUntil(5000, [&] { return !IsWindow(map); }), "the map closes");
    check(waitUntil(5000, [&] { return paintedNow(w.main) && paintedNow(sheet); }),
          "the main window is drawn");
    shotOf(options, L"main-stretch", w.main);

    // The part as the catalog has it: its first and last points found by their miles.
    const std::vector<GeoPoint> points = decodePoints(section);
    const SectionMeasure measure = measureSection(points);
    std::vector<uint32_t> starts, ends;
    for (uint32_t i = 0; i < measure.mileAt.size(); ++i) {
        if (formatFixed(measure.mileAt[i], 3) == startText)
            starts.push_back(i);
        if (formatFixed(measure.mileAt[i], 3) == endText)
            ends.push_back(i);
    }
    check(starts.size() == 1 && ends.size() == 1, "the part's ends are points of the section");
    if (starts.size() != 1 || ends.size() != 1)
        return;
    const uint32_t a = starts[0], b = ends[0];
    check(utf8(formatFixed(stretchLengthMiles(measure, a, b), 3)) == utf8(milesShown),
          "its length is that of its points");

    const WideString saved = saveAndWait(w);
    check(saved.rfind(documentsFolder() + u"\\Wayledger-", 0) == 0,
          "saved into Documents: " + utf8(saved));
    std::printf("saved: %s\n", utf8(saved).c_str());
    if (FILE* record = _wfopen(L"last-saved.txt", L"wb")) {
        const std::string path = utf8(saved);
        std::fwrite(path.data(), 1, path.size(), record);
        std::fclose(record);
    }
    if (FILE* record = _wfopen(L"stretch-expected.txt", L"wb")) {
        std::fprintf(record, "%u %s %s %s %s\n", b - a + 1, fixed6(points[a].longitude).c_str(),
                     fixed6(points[a].latitude).c_str(), fixed6(points[b].longitude).c_str(),
                     fixed6(points[b].latitude).c_str());
        std::fclose(record);
    }
    const std::string bytes = readFile(saved);
    const std::string trackName = "<name>AK / " + utf8(label) + "  miles " +
                                  utf8(withFullStop(startText)) + "\u2013" +
                                  utf8(withFullStop(endText)) + "</name>";
    check(bytes.find(trackName) != std::string::npos, "the track is named " + trackName);

    // Removed, then opened again from Documents through the Open dialog.
    chooseListRow(w, ID_SHEET_LIST, 0);
    clickButton(w.control(ID_REMOVE_BUTTON));
    check(waitUntil(5000, [&] { return listRows(sheet).empty(); }), "Remove empties the sheet");
    HWND menu = openSheetMenu(w);
    check(menu != nullptr, "a right click on the sheet list opens its menu");
    if (!menu)
        return;
    pressKeys(menu, {VK_HOME, VK_DOWN, VK_RETURN});
    HWND dialog = waitForVisible(L"#32770", 10000);
    check(dialog != nullptr, "Open saved sheet… shows the Open dialog");
    if (!dialog)
        return;
    waitUntil(10000, [&] { return !IsWindowVisible(menu) && GetDlgItem(dialog, cmb1); });
    const WideString name(fileNameOf(saved));
    for (int id : {cmb13, edt1})
        if (HWND field = GetDlgItem(dialog, id))
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(winText(name)));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    const WideString opened = u"1" + WideString(pick(TextId::OpenedOne, language)) + name + u".";
    const bool reopened =
        waitUntil(20000, [&] { return windowText(w.control(ID_STATUS_TEXT)) == opened; });
    check(reopened, "the saved file opens: " + utf8(windowText(w.control(ID_STATUS_TEXT))));
    check(listRows(sheet).size() == 1 && listRows(sheet)[0] == rowText,
          "the row is the part again: " +
              utf8(listRows(sheet).empty() ? WideString() : listRows(sheet)[0]));

    // The report, copied from the sheet's menu.
    menu = openSheetMenu(w);
    check(menu != nullptr, "the menu opens again");
    if (!menu)
        return;
    HWND status = w.control(ID_STATUS_TEXT);
    const WideString before = windowText(status);
    pressKeys(menu, {VK_HOME, VK_RETURN});
    waitUntil(10000, [&] { return windowText(status) != before; });
    check(windowText(status).rfind(WideString(pick(TextId::ReportCopied, language)) + u"1" +
                                       WideString(pick(TextId::ReportCopiedSection, language)),
                                   0) == 0,
          "the report is copied: " + utf8(windowText(status)));
    const WideString report = probe::clipboardText(nullptr);
    const WideString placeInFull = chosen.substr(chosen.find(u"(" + fromMile));
    const WideString reportRow =
        u"AK\t" + label + u"  " + placeInFull + u"\t" + milesShown + u"\r\n";
    check(report.find(reportRow) != WideString::npos,
          "the report lists the part with its miles along the section: " + utf8(reportRow));
    std::printf("report:\n%s", utf8(report).c_str());
    shotOf(options, L"main-stretch-reopened", w.main);
    check(exitFromTray(w), "Exit from the tray menu");
}

// `track` as a logger's GPX file "<name>.gpx" in Documents, a point a second, each with its
// time, as phones write them; its path.
WideString recordingInDocuments(const MadeTrack& track, const char* name) {
    const std::string file = std::string(name) + ".gpx";
    const WideString path = documentsFolder() + u"\\" + utf8ToWide(file.data(), file.size());
    const std::string bytes = loggerGpx(track, name);
    const OwnedHandle handle(CreateFileW(winText(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    check(handle &&
              WriteFile(handle.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                        nullptr) &&
              written == bytes.size(),
          "the recording is written into Documents");
    return path;
}

// A recorded drive across a state line, opened by a second start while the window goes on
// answering: a row per state part, the status that tells the miles per state, the report's
// per-state subtotals pasted back, saved, and opened again the same.
void scenarioRecordedDrive(const WayledgerWindow& w, const ProgramCatalog&,
                           const Options& options) {
    const UiLanguage language = uiLanguageOf(options.value("lang"));
    // North Park: from Colorado north into Wyoming and back (`legs` times, 1 when not set), a
    // point a second, 3 m of noise and a ten-minute stop in Wyoming. Fourteen legs are ten
    // hours of driving, 36,000 points.
    const int legs = std::max(1, std::atoi(options.value("legs").c_str()));
    MadeTrackPlan plan;
    for (int leg = 0; leg < legs; ++leg) {
        const std::vector<GeoPoint> there =
            thereAndBack(straightRoute({-106.2, 40.85}, 0.0, 20.0, 0.05));
        plan.route.insert(plan.route.end(), there.begin() + (leg > 0 ? 1 : 0), there.end());
    }
    plan.noiseMetres = 3.0;
    plan.parks = {{15.0, 10.0}};
    const MadeTrack track = makeTrack(plan);
    const WideString path = recordingInDocuments(track, "North Park");
    HWND status = w.control(ID_STATUS_TEXT);
    HWND sheet = w.control(ID_SHEET_LIST);
    const DWORD started = GetTickCount();
    check(secondStart(path) == 0, "a second start with the recording hands it over");
    const WideString told = pick(TextId::DriveRecorded, language);
    std::vector<DWORD> answers;
    WideString text;
    while (GetTickCount() - started < 60000) {
        text = windowText(status);
        if (text.rfind(told, 0) == 0)
            break;
        const DWORD asked = GetTickCount();
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(w.main, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &ignored);
        answers.push_back(GetTickCount() - asked);
        Sleep(10);
    }
    const DWORD took = GetTickCount() - started;
    check(text.rfind(told, 0) == 0, "the status tells the recorded drive: " + utf8(text));
    std::sort(answers.begin(), answers.end());
    std::printf(
        "recorded drive: %zu points on the sheet in %lu ms (with the second start), the "
        "window answered %zu messages meanwhile, %lu ms at the median, %lu ms at most\n",
        track.points.size(), static_cast<unsigned long>(took), answers.size(),
        static_cast<unsigned long>(answers.empty() ? 0 : answers[answers.size() / 2]),
        static_cast<unsigned long>(answers.empty() ? 0 : answers.back()));
    const std::vector<WideString> rows = listRows(sheet);
    const size_t parts = 2 * static_cast<size_t>(legs) + 1;
    check(rows.size() == parts,
          "one row per state part, " + std::to_string(parts) + ": " + std::to_string(rows.size()));
    for (size_t i = 0; i < rows.size() && i < parts; ++i)
        check(
            rows[i].rfind(i % 2 ? u"WY" : u"CO", 0) == 0 &&
                rows[i].find(u"North Park") != WideString::npos,
            "row " + std::to_string(i + 1) + " is the drive's part in its state: " + utf8(rows[i]));
    // "20.408" or "20,408": the figure after `before`, up to the ", " or ")" that ends it.
    auto figureOf = [&](WideView before) {
        const size_t at = text.find(before.data(), 0, before.size());
        if (at == WideString::npos)
            return WideString();
        const size_t from = at + before.size();
        const size_t end = std::min(text.find(u", ", from), text.find(u")", from));
        return end == WideString::npos ? WideString() : text.substr(from, end - from);
    };
    const WideString colorado = figureOf(u"(CO ");
    const WideString wyoming = figureOf(u", WY ");
    check(!colorado.empty() && !wyoming.empty(),
          "the status names Colorado's and Wyoming's miles in driving order");
    shot(options, L"recorded-drive");

    // "Show on map" of the last row, a part in Colorado: the map of Colorado with the drive
    // drawn up to the Wyoming line.
    HWND rowMenu = openSheetMenu(w);
    check(rowMenu != nullptr, "the sheet list's menu opens on the recorded row");
    if (rowMenu)
        pressKeys(rowMenu, {VK_END, VK_RETURN});
    HWND map = waitForMapTitled(StateTable[static_cast<size_t>(findState(u"CO"))].englishName);
    check(map != nullptr, "Show on map opens the map of the row's state");
    if (map) {
        waitUntil(5000, [&] { return GetUpdateRect(map, nullptr, FALSE) == FALSE; });
        shotOf(options, L"recorded-drive-map", map);
        PostMessageW(map, WM_KEYDOWN, VK_ESCAPE, 0);
        waitUntil(5000, [&] { return !IsWindowVisible(map); });
    }

    // The report pasted back: the parts' rows and the drive's miles per state.
    HWND menu = openSheetMenu(w);
    check(menu != nullptr, "the sheet list's menu opens");
    if (!menu)
        return;
    const WideString before = windowText(status);
    pressKeys(menu, {VK_HOME, VK_RETURN});
    waitUntil(10000, [&] { return windowText(status) != before; });
    const WideString report = probe::clipboardText(nullptr);
    check(report.find(u"\r\nCO\tColorado\t" + colorado + u"\r\n") != WideString::npos &&
              report.find(u"\r\nWY\tWyoming\t" + wyoming + u"\r\n") != WideString::npos,
          "the pasted report's summary gives the status's miles per state: " + utf8(report));

    // Saved, and the saved sheet opened again by another second start: the same rows.
    const WideString saved = saveAndWait(w);
    check(saved.rfind(documentsFolder() + u"\\Wayledger-", 0) == 0,
          "the sheet is saved in Documents: " + utf8(saved));
    const WideString savedPath = saved.substr(0, saved.find(u".gpx") + 4);
    check(secondStart(savedPath) == 0, "a second start with the saved sheet");
    check(waitUntil(30000, [&] { return listRows(sheet).size() == 2 * parts; }),
          "the saved sheet's rows follow");
    const std::vector<WideString> again = listRows(sheet);
    check(again.size() == 2 * parts && std::equal(rows.begin(), rows.end(), again.begin() + parts),
          "opened again, the rows and their miles are the same");
    check(exitFromTray(w), "Exit from the tray menu");
}

// The map's drive layers: the drive's own line and what it was matched to over it, right of
// the legend's samples; then the map zoomed in where the drive is until its line is long.
constexpr COLORREF MAP_DRIVE_COLOUR = RGB(172, 214, 100);
constexpr COLORREF MAP_MATCHED_COLOUR = RGB(24, 110, 48);

void showMatchedDriveUpClose(HWND map) {
    RECT area = mapPicture(map, 1.0);
    area.left = 80;  // clear of the legend's samples
    check(waitUntil(5000,
                    [&] {
                        return countClientPixels(map, area, MAP_DRIVE_COLOUR) > 20 &&
                               countClientPixels(map, area, MAP_MATCHED_COLOUR) > 20;
                    }),
          "the map draws the drive's own line with what it was matched to lit over it");
    const std::vector<POINT> lit = clientPixels(map, area, MAP_MATCHED_COLOUR);
    if (lit.empty())
        return;
    // The middle of the lit line's box, where the drive crosses into Wyoming, dragged to the
    // middle of the map and the wheel turned there; each message taken before the next, then
    // the picture drawn once at the last.
    RECT box = {lit[0].x, lit[0].y, lit[0].x, lit[0].y};
    for (const POINT& p : lit) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    const POINT from = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    POINT middle = {(area.left + area.right) / 2, area.bottom / 2};
    SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    SendMessageW(map, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(middle.x, middle.y));
    SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(middle.x, middle.y));
    ClientToScreen(map, &middle);
    for (int notch = 0; notch < 11; ++notch)
        SendMessageW(map, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                     MAKELPARAM(middle.x, middle.y));
    RedrawWindow(map, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const size_t before = lit.size();
    check(
        waitUntil(5000,
                  [&] { return clientPixels(map, area, MAP_MATCHED_COLOUR).size() > 3 * before; }),
        "zoomed in at the drive, its matched line runs long over its own");
}

// A drive north on I-25 over the Wyoming line, opened by a second start: stretch rows of I-25
// in both states, the status that gives the share on catalog roads, and the map of Colorado
// with the drive's own line and its stretches lit over it, zoomed in where it crosses.
void scenarioMatchedDrive(const WayledgerWindow& w, const ProgramCatalog& catalog,
                          const Options& options) {
    const UiLanguage language = uiLanguageOf(options.value("lang"));
    const int colorado = findState(u"CO"), wyoming = findState(u"WY");
    const RoadNetworks networks(catalog.container);
    const StateLineCrossing crossing =
        roadAcrossStateLine(networks.network(colorado), catalog.state(colorado),
                            networks.network(wyoming), catalog.state(wyoming), u"I- 25", 12);
    check(!crossing.before.empty(), "I-25's sections meet at the Wyoming line");
    if (crossing.before.empty())
        return;
    MadeTrackPlan plan;
    plan.route = crossing.before;
    plan.route.insert(plan.route.end(), crossing.after.begin(), crossing.after.end());
    plan.noiseMetres = 5.0;
    const MadeTrack track = makeTrack(plan);
    const WideString path = recordingInDocuments(track, "Cheyenne");
    chooseComboItem(w, ID_STATE_COMBO, colorado);
    HWND status = w.control(ID_STATUS_TEXT);
    HWND sheet = w.control(ID_SHEET_LIST);
    check(secondStart(path) == 0, "a second start with the recording hands it over");
    const WideString share = pick(TextId::MatchOnCatalogRoads, language);
    const bool told =
        waitUntil(60000, [&] { return windowText(status).find(share) != WideString::npos; });
    check(told, "the status gives the share on catalog roads: " + utf8(windowText(status)));
    const std::vector<WideString> rows = listRows(sheet);
    bool inColorado = false, inWyoming = false;
    for (const WideString& row : rows) {
        check(row.find(u"I- 25") != WideString::npos, "a stretch row of I-25: " + utf8(row));
        inColorado |= row.rfind(u"CO", 0) == 0;
        inWyoming |= row.rfind(u"WY", 0) == 0;
    }
    check(inColorado && inWyoming, "stretches in Colorado and in Wyoming");
    HWND map = openMapByPreview(w, 1.0, u"Colorado");
    check(map != nullptr, "a click on the preview opens the map of Colorado");
    if (!map)
        return;
    showMatchedDriveUpClose(map);
    shot(options, L"matched-drive-map");
    check(exitFromTray(w), "Exit from the tray menu");
}

// The scenarios by the name the runner gives: most work the shown window, one only the
// program's file.
struct Scenario {
    const char* name;
    void (*withWindow)(const WayledgerWindow&, const ProgramCatalog&, const Options&);
    void (*withoutWindow)(const ProgramCatalog&, const Options&);
};

constexpr Scenario SCENARIOS[] = {
    {"workflow", scenarioWorkflow, nullptr},
    {"restore-and-exit", scenarioRestoreAndExit, nullptr},
    {"language", scenarioLanguage, nullptr},
    {"layout", scenarioLayout, nullptr},
    {"exit-during-save", scenarioExitDuringSave, nullptr},
    {"sheet-menu", scenarioSheetMenu, nullptr},
    {"open-large", scenarioOpenLarge, nullptr},
    {"exit-during-save-then-second-start", scenarioExitDuringSaveThenSecondStart, nullptr},
    {"damage-catalog", nullptr, scenarioDamageCatalog},
    {"damaged-catalog", scenarioDamagedCatalog, nullptr},
    {"readonly-documents", scenarioReadOnlyDocuments, nullptr},
    {"full-documents", scenarioFullDocuments, nullptr},
    {"map", scenarioMap, nullptr},
    {"map-stretch", scenarioMapStretch, nullptr},
    {"recorded-drive", scenarioRecordedDrive, nullptr},
    {"matched-drive", scenarioMatchedDrive, nullptr},
};

const Scenario* findScenario(const std::string& name) {
    for (const Scenario& scenario : SCENARIOS)
        if (name == scenario.name)
            return &scenario;
    return nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = utf8(WideString(reinterpret_cast<const char16_t*>(argv[i])));
        const size_t eq = arg.find('=');
        if (i == 1)
            options.scenario = arg;
        else if (eq != std::string::npos)
            options.values[arg.substr(0, eq)] = arg.substr(eq + 1);
    }
    const std::string shots = options.value("shots");
    options.shots = std::wstring(shots.begin(), shots.end());
    // The scale is read in the C locale: "1,5" would be read as 1 and every click scaled
    // for 96 dpi, missing what it aims at with no word why.
    const std::string scale = options.value("scale");
    if (!scale.empty()) {
        size_t used = 0;
        const double value = std::stod(scale, &used);
        check(used == scale.size() && value > 0, "the scale " + scale + " is a number");
    }

    const Scenario* scenario = findScenario(options.scenario);
    check(scenario != nullptr, "known scenario " + options.scenario);
    const ProgramCatalog catalog = openProgramCatalog();
    check(!catalog.container.empty(), "the catalog is read from Wayledger.exe");
    if (scenario && !scenario->withWindow) {
        scenario->withoutWindow(catalog, options);
    } else if (scenario) {
        WayledgerWindow w{waitForMainWindow(30000, true)};
        check(w.main != nullptr, "the Wayledger window is shown");
        if (w.main)
            scenario->withWindow(w, catalog, options);
    }
    std::printf("%s: %d passed, %d failed\n", options.scenario.c_str(), passed, failed);
    return failed == 0 ? 0 : 1;
}

#pragma once
// What a window of the program owns and what it shares. The look (scale, language, icon, brush,
// fonts) is made once at start and read by every window; the loaded catalog and the sheet are
// plain records that a window refers to, so that a second window can show the same ones; and
// each window owns the rest of its state in one object, made in WM_NCCREATE, reached through
// GWLP_USERDATA and deleted in WM_NCDESTROY.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalog/road_catalog.h"
#include "matching/road_networks.h"
#include "paint/map_drive.h"
#include "text/text_catalogue.h"
#include "platform/wide_text.h"
#include "platform/win32/scope_objects.h"
#include "sheet/mileage_sheet.h"
#include "sheet/result_rows.h"

// The process's look, the same for every window: made by prepareProcess, read-only after.
struct InterfaceLook {
    HINSTANCE instance = nullptr;
    double dpiScale = 1.0;
    UiLanguage language = UiLanguage::English;
    HICON appIcon = nullptr;  // a shared resource icon, which the system frees
    OwnedBrush backgroundBrush;
    OwnedFont bodyFont;
    OwnedFont labelFont;
    OwnedFont titleFont;
    OwnedFont totalFont;
    uint32_t taskbarCreatedMessage = 0;
};

// A length in 96-dpi units in pixels at the look's scale (scaledBy with dpiScale).
int32_t scaled(const InterfaceLook& look, double v);

// The chosen state and its catalog, loaded in the interface language.
struct LoadedCatalog {
    int32_t stateIndex = 0;
    RoadCatalog roads;
};

// The status box, the one line where outcomes and failures are shown, in the look's language.
struct StatusLine {
    const InterfaceLook& look;
    HWND edit = nullptr;
};

// The candidate: the section chosen in the result list, its course and its measure, and the
// part of it chosen for the sheet. The main window owns it and alone changes it; the state map
// reads it (and asks the main window for a change).
struct CandidateChoice {
    int32_t index = -1;  // a position in the catalog, -1 for none
    double miles = 0.0;
    std::vector<GeoPoint> previewPoints;
    SectionMeasure measure;                 // of previewPoints, made once per candidate
    std::optional<SectionStretch> stretch;  // the chosen part; none: the whole section
    // A new part's first point clicked on the map (by its place in the stored order), waiting
    // for the second click; none while no part is being clicked out.
    std::optional<uint32_t> stretchStart;
};

// The candidate's stretch's length over its own points (0 without a stretch).
double stretchMiles(const CandidateChoice& candidate);

// The search box, the result list and the candidate chosen in it.
struct ResultPanel {
    HWND searchEdit = nullptr;
    HWND resultList = nullptr;
    HWND addButton = nullptr;
    HWND lengthLabel = nullptr;
    HWND sectionTitle = nullptr;
    std::vector<uint32_t> resultPositions;  // the catalog positions of the rows, in order
    CandidateChoice candidate;
    ResultRowsHelper rowsHelper;  // makes the rows of every refill beside the list
};

// The "Selected sections" list, its total and the buttons that depend on it.
struct SheetPanel {
    HWND list = nullptr;
    HWND removeButton = nullptr;
    HWND saveButton = nullptr;
    HWND totalLabel = nullptr;
    // The whole text of a row the list cuts off, over the row under the mouse or, while the
    // list has the focus, the selected row; the row it shows, -1 while hidden.
    HWND rowTip = nullptr;
    int32_t tipRow = -1;
    int32_t hoveredRow = -1;
    bool mouseTracked = false;
};

// The main window's own state. Read and written on the user-interface thread only; the look,
// the catalog and the sheet belong to whoever made the window and outlive it.
// The tools of the main window's tooltip.
constexpr UINT_PTR PREVIEW_TIP_ID = 1;
constexpr UINT_PTR LENGTH_TIP_ID = 2;
// The one tool of the sheet list's row tooltip.
constexpr UINT_PTR SHEET_ROW_TIP_ID = 1;

// What the window and an open job's thread share while a file is read: how much of a recording
// has been read (or, once `matching`, matched to the roads), and whether the user stopped it.
struct OpenReadProgress {
    std::atomic<uint32_t> percent{0};
    std::atomic<bool> recording{false};
    std::atomic<bool> matching{false};
    std::atomic<bool> stop{false};
};

struct MainWindow {
    MainWindow(const InterfaceLook& look, LoadedCatalog& catalog, MileageSheet& sheet)
        : look(look), catalog(catalog), sheet(sheet), status{look} {}
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    const InterfaceLook& look;
    LoadedCatalog& catalog;
    MileageSheet& sheet;
    StatusLine status;
    HWND window = nullptr;
    HWND stateCombo = nullptr;
    HWND clockLabel = nullptr;
    HWND mapWindow = nullptr;  // the state map while it is open
    RECT mapPlace{};           // where the map last closed in this run; empty before
    // The main window's tooltip, an owned pop-up: the preview panel's tool, and while a part of
    // the candidate is chosen the length line's, with the part's whole length text.
    HWND previewTip = nullptr;
    ResultPanel results;
    SheetPanel sheetPanel;
    bool trayIconPresent = false;
    bool trayVersion4 = false;
    bool saving = false;
    bool exitAfterSave = false;
    // Whether the window was last seen shown, so that its coming back is noticed by whichever
    // message tells it: a hidden, minimised window restored is sent no WM_SHOWWINDOW under Wine.
    bool shown = false;
    // Saved sheets waiting to be opened, oldest first, whether one is being read, and the
    // outcomes of those opened since the queue was last empty, one line each. The file being
    // read (empty once its rows are being added) and the number of its read, so that the
    // result of a read stopped by the user is known for one when it comes after all.
    std::vector<WideString> openQueue;
    bool opening = false;
    WideString openOutcomes;
    WideString openingPath;
    uint64_t openSerial = 0;
    std::shared_ptr<OpenReadProgress> openProgress;  // of the read running, if one is
    // The catalog's road networks, each state's built on the first drive that needs it and kept
    // for the next; shared with the open job's thread, which may outlive the window.
    std::shared_ptr<const RoadNetworks> roadNetworks;
    // The recorded drives opened in this run, in the order opened, for the map to draw their
    // own lines and what they were matched to; a saved sheet opened again brings none.
    std::vector<std::shared_ptr<const MapDrive>> drives;
    // The longest line a saved sheet of the catalog can hold (longestSavedLine), 0 until the
    // first open's job has found it: the catalog never changes while the program runs.
    size_t savedLineLimit = 0;
};

// The field of `state` that keeps the control with this id; null for id 0 (the section labels
// and the hint line) and for any other number.
HWND* controlHandle(MainWindow& state, int id);

// The object of a main window, null before WM_NCCREATE and after WM_NCDESTROY.
MainWindow* mainWindowOf(HWND window);

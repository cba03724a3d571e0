#pragma once
// The one process-wide record of the program and the types and ids it shares.
#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "platform/localized_text.h"
#include "sheet/mileage_sheet.h"
#include "shell/scaling.h"

#ifdef _WIN32
#include <windows.h>
#else
// The native build has no windows; the handle fields stay as opaque pointers there.
using HWND = void*;
using HINSTANCE = void*;
using HICON = void*;
using HBRUSH = void*;
using HFONT = void*;
#endif

constexpr int ID_STATE_COMBO = 101;
constexpr int ID_SEARCH_EDIT = 102;
constexpr int ID_RESULT_LIST = 103;
constexpr int ID_ADD_BUTTON = 104;
constexpr int ID_SHEET_LIST = 105;
constexpr int ID_REMOVE_BUTTON = 106;
constexpr int ID_SAVE_BUTTON = 107;
constexpr int ID_LENGTH_LABEL = 108;
constexpr int ID_SECTION_TITLE = 109;
constexpr int ID_STATUS_TEXT = 110;
constexpr int ID_TOTAL_LABEL = 111;
constexpr int ID_CLOCK_LABEL = 112;

constexpr uint32_t WM_APP_BASE = 0x8000;  // WM_APP
constexpr uint32_t WM_APP_TRAY = WM_APP_BASE + 3;
constexpr uint32_t WM_APP_SAVE_DONE = WM_APP_BASE + 4;
constexpr uintptr_t CLOCK_TIMER_ID = 1;

struct AppState {
    double dpiScale = 1.0;
    int32_t candidateIndex = -1;
    UiLanguage uiLanguage = UiLanguage::English;
    HINSTANCE instance = nullptr;
    HICON appIcon = nullptr;
    HBRUSH backgroundBrush = nullptr;
    HFONT bodyFont = nullptr;
    HFONT labelFont = nullptr;
    HFONT titleFont = nullptr;
    HFONT totalFont = nullptr;
    MileageSheet sheet;
    std::vector<GeoPoint> previewPoints;
    RoadCatalog catalog;
    HWND mainWindow = nullptr;
    HWND stateCombo = nullptr;
    HWND searchEdit = nullptr;
    HWND resultList = nullptr;
    HWND addButton = nullptr;
    HWND sheetList = nullptr;
    HWND removeButton = nullptr;
    HWND saveButton = nullptr;
    HWND lengthLabel = nullptr;
    HWND sectionTitle = nullptr;
    HWND statusText = nullptr;
    HWND totalLabel = nullptr;
    HWND clockLabel = nullptr;
    int32_t stateIndex = 0;
    bool trayIconPresent = false;
    bool trayVersion4 = false;
    bool saving = false;
    bool exitAfterSave = false;
    double candidateMiles = 0.0;
    uint32_t taskbarCreatedMessage = 0;
};

// Read and written on the user-interface thread only.
extern AppState appState;

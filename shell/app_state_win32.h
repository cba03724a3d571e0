#pragma once
// The one process-wide record of the program: its windows, fonts and flags, and the sheet,
// catalog and candidate it shows.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "catalog/road_catalog.h"
#include "platform/localized_text.h"
#include "platform/wide_text.h"
#include "platform/win32/scope_objects.h"
#include "sheet/mileage_sheet.h"

struct AppState {
    double dpiScale = 1.0;
    int32_t candidateIndex = -1;
    UiLanguage uiLanguage = UiLanguage::English;
    HINSTANCE instance = nullptr;
    HICON appIcon = nullptr;  // a shared resource icon, which the system frees
    OwnedBrush backgroundBrush;
    OwnedFont bodyFont;
    OwnedFont labelFont;
    OwnedFont titleFont;
    OwnedFont totalFont;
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
    // Saved sheets waiting to be opened, oldest first, and whether one is being read: which
    // file, and the number of its read, so that the result of a read stopped by the user is
    // known for one when it comes after all.
    std::vector<WideString> openQueue;
    bool opening = false;
    WideString openingPath;
    uint64_t openSerial = 0;
    double candidateMiles = 0.0;
    uint32_t taskbarCreatedMessage = 0;
};

// Read and written on the user-interface thread only. It lives as long as the process; the brush
// and fonts are deleted when it goes, after the message loop has ended.
extern AppState appState;

// A length in 96-dpi units in pixels at the application's scale (scaledBy with dpiScale).
int32_t scaled(double v);

// The field of `state` that keeps the control with this id; null for id 0 (the section labels
// and the hint line) and for any other number.
HWND* controlHandle(AppState& state, int id);

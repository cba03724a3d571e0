#pragma once
// A hidden window of the tests' own holding the controls that the search, the candidate and
// the sheet work on, with its own look, catalog and sheet and a MainWindow object over them
// (`state`), which the functions under test are given. Each test makes its own.
#include <windows.h>

#include <vector>

#include "platform/wide_text.h"
#include "sheet/mileage_sheet.h"
#include "ui/window_state_win32.h"

struct SheetWindow {
    SheetWindow();
    ~SheetWindow();
    SheetWindow(const SheetWindow&) = delete;
    SheetWindow& operator=(const SheetWindow&) = delete;
    InterfaceLook look;
    LoadedCatalog catalog;
    MileageSheet sheet;
    MainWindow state{look, catalog, sheet};
    HWND window = nullptr;
};

WideString windowText(HWND window);
void setWindowText(HWND window, const WideString& text);
std::vector<WideString> listRows(HWND list);
std::vector<LRESULT> listItemData(HWND list);
int listSelection(HWND list);
bool isEnabled(HWND window);

#pragma once
// A hidden window of the tests' own holding the controls that the search, the candidate and
// the sheet work on, with their handles in appState; it stands in for the main window until
// that exists. The application state is reset when it is made and when it goes.
#include <windows.h>

#include <vector>

#include "platform/wide_text.h"

struct SheetWindow {
    SheetWindow();
    ~SheetWindow();
    SheetWindow(const SheetWindow&) = delete;
    SheetWindow& operator=(const SheetWindow&) = delete;
    HWND window = nullptr;
};

WideString windowText(HWND window);
void setWindowText(HWND window, const WideString& text);
std::vector<WideString> listRows(HWND list);
std::vector<LRESULT> listItemData(HWND list);
int listSelection(HWND list);
bool isEnabled(HWND window);

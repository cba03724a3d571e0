#pragma once
// The "Selected sections" list: its rows, total and buttons, its menu (right click, Shift+F10,
// the menu key) and Ctrl+C, which put the mileage report on the clipboard.
#include <windows.h>

#include "text/text_catalogue.h"
#include "ui/popup_menu_win32.h"
#include "ui/window_state_win32.h"

// Appends the window's candidate to the sheet and the list, and selects its row.
void addCandidateToSheet(MainWindow& w);

// Removes the selected row from the list and the sheet; the row that moves up (or the new last
// row) is selected.
void removeSelectedRow(SheetPanel& panel, MileageSheet& sheet, bool saving);

constexpr UINT SHEET_MENU_COPY_REPORT = 1;
constexpr UINT SHEET_MENU_OPEN_SHEET = 2;
constexpr UINT SHEET_MENU_SHOW_ON_MAP = 3;

// The sheet list's menu, in this order.
constexpr PopupMenuItem SHEET_MENU_ITEMS[] = {{SHEET_MENU_COPY_REPORT, TextId::SheetMenuCopy},
                                              {SHEET_MENU_OPEN_SHEET, TextId::SheetMenuOpen},
                                              {SHEET_MENU_SHOW_ON_MAP, TextId::MapShowOnMap}};

// The sheet list's menu at a screen point, or (for -1) at the list's selected row, and what it
// chose.
void showSheetMenu(MainWindow& w, LPARAM where);

// Gives the window's sheet list its menu and Ctrl+C.
void installSheetListCommands(MainWindow& w);

// Puts the sheet's mileage report on the clipboard (opened for `owner`) as Unicode text and
// says so in the status line; does nothing with an empty sheet.
void copyMileageReport(HWND owner, const MileageSheet& sheet, const StatusLine& status);

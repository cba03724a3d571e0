#pragma once
// The "Selected sections" list: its rows, total and buttons, its menu (right click, Shift+F10,
// the menu key) and Ctrl+C, which put the mileage report on the clipboard.
#include <windows.h>

#include "platform/localized_text.h"
#include "ui/popup_menu_win32.h"

// Appends the candidate to the sheet and the list, and selects its row.
void addCandidateToSheet();

// Removes the selected row from the list and the sheet; the row that moves up (or the new last
// row) is selected.
void removeSelectedRow();

// The total, and whether Save and Remove can be pressed.
void refreshSheetControls();

constexpr UINT SHEET_MENU_COPY_REPORT = 1;
constexpr UINT SHEET_MENU_OPEN_SHEET = 2;
constexpr LocalizedText SHEET_MENU_COPY_TEXT = {u"Copy mileage report",
                                                u"Copiar informe de distancias",
                                                u"Copier le relev\u00e9 des distances"};
constexpr LocalizedText SHEET_MENU_OPEN_TEXT = {u"Open saved sheet\u2026",
                                                u"Abrir hoja guardada\u2026",
                                                u"Ouvrir un relev\u00e9 enregistr\u00e9\u2026"};
constexpr UINT_PTR SHEET_SUBCLASS_ID = 2;

// The sheet list's menu, in this order.
constexpr PopupMenuItem SHEET_MENU_ITEMS[] = {{SHEET_MENU_COPY_REPORT, SHEET_MENU_COPY_TEXT},
                                              {SHEET_MENU_OPEN_SHEET, SHEET_MENU_OPEN_TEXT}};

// The menu at a screen point, or (for -1) at the list's selected row, and what it chose.
void showSheetMenu(HWND list, LPARAM where);

// Gives the sheet list its menu and Ctrl+C.
void installSheetListCommands(HWND list);

// Puts the mileage report on the clipboard as Unicode text and says so in the status line;
// does nothing with an empty sheet.
void copyMileageReport();

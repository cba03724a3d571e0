#pragma once
// The sheet list's own menu and keys: copy the mileage report, open a saved sheet.
#include "shell/localized_text.h"

constexpr unsigned SHEET_MENU_COPY_REPORT = 1;
constexpr unsigned SHEET_MENU_OPEN_SHEET = 2;
constexpr LocalizedText SHEET_MENU_COPY_TEXT = {u"Copy mileage report",
                                                u"Copiar informe de distancias",
                                                u"Copier le relev\u00e9 des distances"};
constexpr LocalizedText SHEET_MENU_OPEN_TEXT = {u"Open saved sheet\u2026",
                                                u"Abrir hoja guardada\u2026",
                                                u"Ouvrir un relev\u00e9 enregistr\u00e9\u2026"};
constexpr unsigned SHEET_SUBCLASS_ID = 2;

#ifdef _WIN32
#include <windows.h>

// Puts the mileage report on the clipboard as Unicode text and says so in the status line;
// does nothing with an empty sheet.
void copyMileageReport();

// The menu at a screen point, or (for -1) at the list's selected row, and what it chose.
void showSheetMenu(HWND list, LPARAM where);

// Gives the sheet list its menu and Ctrl+C.
void installSheetListCommands(HWND list);
#endif

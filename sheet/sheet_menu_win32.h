#pragma once
// The sheet list's own menu and keys: copy the mileage report, open a saved sheet.
#include <windows.h>

#include "platform/localized_text.h"
#include "shell/popup_menu_win32.h"

constexpr UINT SHEET_MENU_COPY_REPORT = 1;
constexpr UINT SHEET_MENU_OPEN_SHEET = 2;
constexpr LocalizedText SHEET_MENU_COPY_TEXT = {u"Copy mileage report",
                                                u"Copiar informe de distancias",
                                                u"Copier le relev\u00e9 des distances"};
constexpr LocalizedText SHEET_MENU_OPEN_TEXT = {u"Open saved sheet\u2026",
                                                u"Abrir hoja guardada\u2026",
                                                u"Ouvrir un relev\u00e9 enregistr\u00e9\u2026"};

// The sheet list's menu, in this order.
constexpr PopupMenuItem SHEET_MENU_ITEMS[] = {{SHEET_MENU_COPY_REPORT, SHEET_MENU_COPY_TEXT},
                                              {SHEET_MENU_OPEN_SHEET, SHEET_MENU_OPEN_TEXT}};

// The menu at a screen point, or (for -1) at the list's selected row, and what it chose.
void showSheetMenu(HWND list, LPARAM where);

// Gives the sheet list its menu and Ctrl+C.
void installSheetListCommands(HWND list);

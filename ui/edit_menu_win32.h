#pragma once
// The edit controls' own context menu, paste refusal and character filter.
#include <windows.h>

#include "text/text_catalogue.h"
#include "ui/popup_menu_win32.h"

constexpr UINT EDIT_MENU_COPY = 1;
constexpr UINT EDIT_MENU_PASTE = 2;
constexpr UINT EDIT_MENU_SELECT_ALL = 3;

// The context menu of both edit controls, in this order.
constexpr PopupMenuItem EDIT_MENU_ITEMS[] = {{EDIT_MENU_COPY, TextId::EditCopy},
                                             {EDIT_MENU_PASTE, TextId::EditPaste},
                                             {EDIT_MENU_SELECT_ALL, TextId::EditSelectAll}};

// Gives an edit control the menu, in `language`, the paste refusal and the character filter.
void installEditMenu(HWND edit, UiLanguage language);

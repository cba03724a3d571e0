#pragma once
// The edit controls' own context menu, paste refusal and character filter.
#include <windows.h>
#include <commctrl.h>

#include "platform/localized_text.h"
#include "ui/popup_menu_win32.h"

constexpr UINT_PTR EDIT_SUBCLASS_ID = 1;
constexpr UINT EDIT_MENU_COPY = 1;
constexpr UINT EDIT_MENU_PASTE = 2;
constexpr UINT EDIT_MENU_SELECT_ALL = 3;

constexpr LocalizedText EDIT_COPY_TEXT = {u"Copy", u"Copiar", u"Copier"};
constexpr LocalizedText EDIT_PASTE_TEXT = {u"Paste", u"Pegar", u"Coller"};
constexpr LocalizedText EDIT_SELECT_ALL_TEXT = {u"Select all", u"Seleccionar todo",
                                                u"Tout sélectionner"};

// The context menu of both edit controls, in this order.
constexpr PopupMenuItem EDIT_MENU_ITEMS[] = {{EDIT_MENU_COPY, EDIT_COPY_TEXT},
                                             {EDIT_MENU_PASTE, EDIT_PASTE_TEXT},
                                             {EDIT_MENU_SELECT_ALL, EDIT_SELECT_ALL_TEXT}};

// Gives an edit control the menu, in `language`, the paste refusal and the character filter.
void installEditMenu(HWND edit, UiLanguage language);

#pragma once
// Pop-up menus described as data: an id and a text of the catalogue per item, shown by one
// function.
#include <windows.h>

#include <span>

#include "text/text_catalogue.h"

struct PopupMenuItem {
    UINT id;  // what showPopupMenu answers when the item is chosen; never 0
    TextId text;
};

// Shows the items as a pop-up menu at a screen point, tracked for `owner` with the right
// button too, and waits for the choice: the chosen item's id, or 0 when the menu was
// dismissed. Texts are picked in `language`; ampersands mark access keys, as in any menu.
// The items whose ids are in `greyed` are shown but cannot be chosen.
UINT showPopupMenu(std::span<const PopupMenuItem> items, UiLanguage language, POINT at, HWND owner,
                   std::span<const UINT> greyed = {});

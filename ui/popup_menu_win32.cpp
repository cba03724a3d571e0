#include "ui/popup_menu_win32.h"

#include <algorithm>

#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

UINT showPopupMenu(std::span<const PopupMenuItem> items, UiLanguage language, POINT at, HWND owner,
                   std::span<const UINT> greyed) {
    const PopupMenu menu;
    if (!menu.menu)
        return 0;
    for (const PopupMenuItem& item : items) {
        const bool grey = std::find(greyed.begin(), greyed.end(), item.id) != greyed.end();
        AppendMenuW(menu.menu, MF_STRING | (grey ? MF_GRAYED : 0u), item.id,
                    winText(pick(item.text, language)));
    }
    return static_cast<UINT>(
        TrackPopupMenu(menu.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
}

#include "shell/popup_menu_win32.h"

#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"

UINT showPopupMenu(std::span<const PopupMenuItem> items, UiLanguage language, POINT at,
                   HWND owner) {
    const PopupMenu menu;
    for (const PopupMenuItem& item : items)
        AppendMenuW(menu.menu, MF_STRING, item.id, winText(pick(item.text, language)));
    return static_cast<UINT>(
        TrackPopupMenu(menu.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
}

// Both edit controls of the main window: a three-item menu in the interface language,
// paste only of text, and only the characters the control would accept.
#include <windows.h>
#include <commctrl.h>

#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "shell/app_state_win32.h"
#include "shell/char_filter.h"
#include "shell/edit_menu_win32.h"

namespace {

EditFacts readEditFacts(HWND edit) {
    EditFacts facts{};
    facts.readOnly = (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0;
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    facts.selectionStart = start;
    facts.selectionEnd = end;
    facts.textLimit = static_cast<uint32_t>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
    facts.textLength = static_cast<uint32_t>(GetWindowTextLengthW(edit));
    facts.canUndo = SendMessageW(edit, EM_CANUNDO, 0, 0) != 0;
    return facts;
}

void showEditMenu(HWND edit, LPARAM lParam) {
    const PopupMenu menu;
    const UiLanguage language = appState.uiLanguage;
    AppendMenuW(menu.menu, MF_STRING, EDIT_MENU_COPY, winText(pick(EDIT_COPY_TEXT, language)));
    AppendMenuW(menu.menu, MF_STRING, EDIT_MENU_PASTE, winText(pick(EDIT_PASTE_TEXT, language)));
    AppendMenuW(menu.menu, MF_STRING, EDIT_MENU_SELECT_ALL,
                winText(pick(EDIT_SELECT_ALL_TEXT, language)));

    POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    if (static_cast<int32_t>(lParam) == -1) {
        // Asked for from the keyboard: just inside the control's top-left corner.
        at = {3, 3};
        ClientToScreen(edit, &at);
    }
    const UINT item = static_cast<UINT>(
        TrackPopupMenu(menu.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, edit, nullptr));
    switch (item) {
        case EDIT_MENU_COPY:
            SendMessageW(edit, WM_COPY, 0, 0);
            break;
        case EDIT_MENU_PASTE:
            SendMessageW(edit, WM_PASTE, 0, 0);  // refused below when there is no text
            break;
        case EDIT_MENU_SELECT_ALL:
            SendMessageW(edit, EM_SETSEL, 0, -1);
            break;
        default:
            break;
    }
}

}  // namespace

LRESULT CALLBACK editSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
    switch (message) {
        case WM_CHAR:
            if (!passCharacter(static_cast<uint32_t>(wParam), readEditFacts(edit)))
                return 0;
            // Ctrl+A selects everything, also where the edit control leaves that to others
            // (older edit controls, Wine's); the character is passed on all the same.
            if (wParam == 0x01)
                SendMessageW(edit, EM_SETSEL, 0, -1);
            break;
        case WM_PASTE:
            if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
                return 0;
            break;
        case WM_CONTEXTMENU:
            showEditMenu(edit, lParam);
            return 0;
        default:
            break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

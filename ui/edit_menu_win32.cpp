// Both edit controls of the main window: a three-item menu in the interface language,
// paste only of text, and only the characters the control would accept.
#include "ui/edit_menu_win32.h"

#include <windows.h>

#include "ui/char_filter.h"
#include "ui/control_messages_win32.h"
#include "ui/popup_menu_win32.h"

namespace {

EditFacts readEditFacts(HWND edit) {
    EditFacts facts{};
    facts.readOnly = (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) != 0;
    const EditSelection selection = editSelection(edit);
    facts.selectionStart = selection.start;
    facts.selectionEnd = selection.end;
    facts.textLimit = editTextLimit(edit);
    facts.textLength = static_cast<uint32_t>(GetWindowTextLengthW(edit));
    facts.canUndo = editCanUndo(edit);
    return facts;
}

void showEditMenu(HWND edit, UiLanguage language, LPARAM lParam) {
    POINT at = {static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    if (static_cast<int32_t>(lParam) == -1) {
        // Asked for from the keyboard: just inside the control's top-left corner.
        at = {3, 3};
        ClientToScreen(edit, &at);
    }
    switch (showPopupMenu(EDIT_MENU_ITEMS, language, at, edit)) {
        case EDIT_MENU_COPY:
            copySelection(edit);
            break;
        case EDIT_MENU_PASTE:
            pasteClipboard(edit);  // refused below when there is no text
            break;
        case EDIT_MENU_SELECT_ALL:
            selectAllText(edit);
            break;
        default:
            break;
    }
}

// The control's own window procedure, that of its class: the menu, the paste refusal and the
// filter are put in front of it by replacing the window's procedure. SetWindowSubclass is not
// used: under Wine it keeps its data as a window property, which every message then looks up
// through the server, about 0.2 ms a message, and every keystroke reads the search text back
// with two messages.
LRESULT editDefault(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(edit, GCLP_WNDPROC)), edit,
                           message, wParam, lParam);
}

// The control's user data is the menu's language.
LRESULT CALLBACK editMenuProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CHAR:
            if (!passCharacter(static_cast<uint32_t>(wParam), readEditFacts(edit)))
                return 0;
            // Ctrl+A selects everything, also where the edit control leaves that to others
            // (older edit controls, Wine's); the character is passed on all the same.
            if (wParam == 0x01)
                selectAllText(edit);
            break;
        case WM_PASTE:
            if (!IsClipboardFormatAvailable(CF_UNICODETEXT))
                return 0;
            break;
        case WM_CONTEXTMENU:
            showEditMenu(edit,
                         static_cast<UiLanguage>(
                             static_cast<int32_t>(GetWindowLongPtrW(edit, GWLP_USERDATA))),
                         lParam);
            return 0;
        default:
            break;
    }
    return editDefault(edit, message, wParam, lParam);
}

}  // namespace

void installEditMenu(HWND edit, UiLanguage language) {
    SetWindowLongPtrW(edit, GWLP_USERDATA, static_cast<LONG_PTR>(static_cast<int32_t>(language)));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&editMenuProc));
}

// The edit controls' own menu, paste refusal and character filter, on the real search box
// and status box of the main window.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win_text.h"
#include "ui/control_layout.h"
#include "ui/edit_menu_win32.h"
#include "tests/win32/main_window_fixture.h"
#include "tests/win32/popup_menu_probe.h"

namespace {

using test_window::state;

using test_window::clipboardText;
using test_window::mainWindow;
using test_window::windowText;

void putTextOnClipboard(const std::wstring& text) {
    ASSERT_TRUE(probe::putTextOnClipboard(state().window, text));
}

void putPictureOnClipboard() {
    ASSERT_TRUE(probe::putPictureOnClipboard(state().window));
}

void setEditText(HWND edit, const wchar_t* text) {
    SetWindowTextW(edit, text);
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    test_window::pump();
}

// Opens the control's menu as a right click at a screen point (or from the keyboard with
// -1) and answers it through the probe.
test_menu::MenuProbe openMenu(HWND edit, LPARAM where, int choose) {
    test_menu::MenuProbe probe;
    probe.choose = choose;
    test_menu::arm(probe);
    const LRESULT answer =
        SendMessageW(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), where);
    EXPECT_EQ(answer, 0);
    test_window::pump();
    test_menu::activeProbe() = nullptr;
    return probe;
}

void expectEditMenu(const test_menu::MenuProbe& probe) {
    ASSERT_TRUE(probe.seen);
    ASSERT_EQ(probe.items.size(), 3u);
    const TextId texts[] = {TextId::EditCopy, TextId::EditPaste, TextId::EditSelectAll};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(probe.items[i].id, i + 1);
        EXPECT_EQ(probe.items[i].text, winText(pick(texts[i], state().look.language)));
        EXPECT_EQ(probe.items[i].type & (MFT_SEPARATOR | MFT_RADIOCHECK), 0u);
        EXPECT_EQ(probe.items[i].state & (MFS_GRAYED | MFS_DISABLED | MFS_CHECKED | MFS_DEFAULT),
                  0u);
    }
}

TEST(EditMenu, RightClickOnTheStatusBoxShowsCopyPasteSelectAll) {
    ASSERT_TRUE(mainWindow());
    const test_menu::MenuProbe probe = openMenu(state().status.edit, MAKELPARAM(200, 300), 0);
    expectEditMenu(probe);
    EXPECT_EQ(probe.where.left, 200);
    EXPECT_EQ(probe.where.top, 300);
}

TEST(EditMenu, SelectAllThenCopyPutsTheWholeStatusTextOnTheClipboard) {
    ASSERT_TRUE(mainWindow());
    HWND status = state().status.edit;
    const std::wstring before = windowText(status);
    putTextOnClipboard(L"something else");
    openMenu(status, MAKELPARAM(220, 320), EDIT_MENU_SELECT_ALL);
    DWORD start = 99, end = 99;
    SendMessageW(status, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, before.size());
    openMenu(status, MAKELPARAM(220, 320), EDIT_MENU_COPY);
    EXPECT_EQ(clipboardText(), before);
    // Paste changes nothing in the read-only box, text on the clipboard or not.
    putTextOnClipboard(L"pasted");
    openMenu(status, MAKELPARAM(220, 320), EDIT_MENU_PASTE);
    EXPECT_EQ(windowText(status), before);
}

TEST(EditMenu, KeyboardMenuOpensJustInsideTheSearchBox) {
    ASSERT_TRUE(mainWindow());
    POINT corner = {3, 3};
    ClientToScreen(state().results.searchEdit, &corner);
    const test_menu::MenuProbe probe = openMenu(state().results.searchEdit, -1, 0);
    expectEditMenu(probe);
    EXPECT_EQ(probe.where.left, corner.x);
    EXPECT_EQ(probe.where.top, corner.y);
}

TEST(EditMenu, DismissedMenuDoesNothing) {
    ASSERT_TRUE(mainWindow());
    setEditText(state().results.searchEdit, L"hill");
    SendMessageW(state().results.searchEdit, EM_SETSEL, 1, 2);
    putTextOnClipboard(L"unchanged");
    openMenu(state().results.searchEdit, MAKELPARAM(150, 250), 0);
    EXPECT_EQ(windowText(state().results.searchEdit), L"hill");
    EXPECT_EQ(clipboardText(), L"unchanged");
    setEditText(state().results.searchEdit, L"");
}

TEST(EditMenu, PasteWithOnlyAPictureChangesNothingAndRefreshesNothing) {
    ASSERT_TRUE(mainWindow());
    HWND search = state().results.searchEdit;
    setEditText(search, L"mai");
    SendMessageW(search, EM_SETSEL, 3, 3);
    // A row the search would wipe out if it ran again.
    SendMessageW(state().results.resultList, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(L"marker row"));
    const LRESULT rows = SendMessageW(state().results.resultList, LB_GETCOUNT, 0, 0);
    putPictureOnClipboard();
    ASSERT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    openMenu(search, MAKELPARAM(150, 250), EDIT_MENU_PASTE);
    EXPECT_EQ(windowText(search), L"mai");
    EXPECT_EQ(SendMessageW(search, WM_PASTE, 0, 0), 0);
    test_window::pump();
    EXPECT_EQ(windowText(search), L"mai");
    EXPECT_EQ(SendMessageW(state().results.resultList, LB_GETCOUNT, 0, 0), rows);
    // With text on the clipboard the same request pastes.
    putTextOnClipboard(L"n");
    openMenu(search, MAKELPARAM(150, 250), EDIT_MENU_PASTE);
    EXPECT_EQ(windowText(search), L"main");
    setEditText(search, L"");
}

struct CharCase {
    const char* what;
    bool statusBox;
    const wchar_t* text;
    int limit;  // 0 keeps the control's own
    DWORD selectionStart, selectionEnd;
    bool editFirst;  // type one 'z' first, so that there is something to undo
    wchar_t character;
    const wchar_t* expected;
};

const CharCase CHAR_CASES[] = {
    {"Backspace at the start, nothing selected", false, L"abc", 0, 0, 0, false, 0x08, L"abc"},
    {"Backspace with a selection from 0", false, L"abc", 0, 0, 2, false, 0x08, L"c"},
    {"Backspace inside the text", false, L"abc", 0, 3, 3, false, 0x08, L"ab"},
    {"a letter", false, L"ab", 0, 2, 2, false, L'c', L"abc"},
    {"at the limit with no selection", false, L"abcde", 5, 5, 5, false, L'x', L"abcde"},
    {"at the limit over a selection", false, L"abcde", 5, 1, 3, false, L'x', L"axde"},
    {"at the limit over one character", false, L"abcde", 5, 4, 5, false, L'x', L"abcdx"},
    {"Enter", false, L"ab", 0, 2, 2, false, 0x0D, L"ab"},
    {"Escape", false, L"ab", 0, 2, 2, false, 0x1B, L"ab"},
    {"Tab", false, L"ab", 0, 2, 2, false, 0x09, L"ab"},
    {"Ctrl+B", false, L"ab", 0, 2, 2, false, 0x02, L"ab"},
    {"Ctrl+Z before any edit", false, L"ab", 0, 2, 2, false, 0x1A, L"ab"},
    {"Ctrl+Z after an edit undoes it", false, L"ab", 0, 2, 2, true, 0x1A, L"ab"},
    {"Ctrl+X cuts", false, L"abc", 0, 0, 1, false, 0x18, L"bc"},
    {"Ctrl+V pastes", false, L"ab", 0, 2, 2, false, 0x16, L"abQ"},
    {"status box: a letter", true, L"Hello", 0, 5, 5, false, L'x', L"Hello"},
    {"status box: Backspace", true, L"Hello", 0, 5, 5, false, 0x08, L"Hello"},
    {"status box: Enter", true, L"Hello", 0, 5, 5, false, 0x0D, L"Hello"},
    {"status box: Ctrl+V", true, L"Hello", 0, 5, 5, false, 0x16, L"Hello"},
    {"status box: Ctrl+X", true, L"Hello", 0, 0, 5, false, 0x18, L"Hello"},
    {"status box: Ctrl+Z", true, L"Hello", 0, 5, 5, false, 0x1A, L"Hello"},
};

TEST(EditMenu, CharacterFilterOnTheRealControls) {
    ASSERT_TRUE(mainWindow());
    const std::wstring status = windowText(state().status.edit);
    const LRESULT searchLimit = SendMessageW(state().results.searchEdit, EM_GETLIMITTEXT, 0, 0);
    for (const CharCase& c : CHAR_CASES) {
        SCOPED_TRACE(c.what);
        HWND edit = c.statusBox ? state().status.edit : state().results.searchEdit;
        putTextOnClipboard(L"Q");
        setEditText(edit, c.text);
        SendMessageW(edit, EM_LIMITTEXT, c.limit, 0);  // 0 restores the largest limit
        if (c.editFirst) {
            SendMessageW(edit, EM_SETSEL, c.selectionEnd, c.selectionEnd);
            SendMessageW(edit, WM_CHAR, L'z', 1);
        }
        SendMessageW(edit, EM_SETSEL, c.selectionStart, c.selectionEnd);
        SendMessageW(edit, WM_CHAR, c.character, 1);
        test_window::pump();
        EXPECT_EQ(windowText(edit), c.expected);
        if (c.statusBox && c.character == 0x18) {
            EXPECT_EQ(clipboardText(), L"Q");
        }
        SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    }
    SendMessageW(state().results.searchEdit, EM_LIMITTEXT, static_cast<WPARAM>(searchLimit), 0);
    setEditText(state().results.searchEdit, L"");
    SetWindowTextW(state().status.edit, status.c_str());
}

// Hostile pastes: tens of thousands of accents, emoji, combining and right-to-left marks.
// The search box keeps at most 100 characters, so no edit compares more with every name. The
// number is written here, not taken from the program: a raised limit must fail.
TEST(EditMenu, SearchBoxStopsAtItsLimit) {
    ASSERT_TRUE(mainWindow());
    HWND search = state().results.searchEdit;
    constexpr DWORD LIMIT = 100;
    EXPECT_EQ(SendMessageW(search, EM_GETLIMITTEXT, 0, 0), static_cast<LRESULT>(LIMIT));
    std::wstring hostile;
    while (hostile.size() < 30000) hostile += L"\u00e9\U0001F600e\u0301\u200F";
    const std::wstring limit = std::wstring(LIMIT, L'a');
    const std::wstring nearLimit = std::wstring(LIMIT - 5, L'a');
    struct Case {
        const char* what;
        std::wstring text;
        DWORD selectionStart, selectionEnd;
        bool byMenu;  // Paste from the box's own menu, else Ctrl+V
        std::wstring expected;
    };
    const Case cases[] = {
        {"menu Paste into the empty box", L"", 0, 0, true, hostile.substr(0, LIMIT)},
        {"Ctrl+V into the empty box", L"", 0, 0, false, hostile.substr(0, LIMIT)},
        {"Paste next to text near the limit", nearLimit, LIMIT - 5, LIMIT - 5, true,
         nearLimit + hostile.substr(0, 5)},
        {"Paste over the whole text at the limit", limit, 0, LIMIT, true, hostile.substr(0, LIMIT)},
        {"Paste at the limit with nothing selected", limit, 3, 3, true, limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putTextOnClipboard(hostile);
        setEditText(search, c.text.c_str());
        SendMessageW(search, EM_SETSEL, c.selectionStart, c.selectionEnd);
        if (c.byMenu)
            openMenu(search, MAKELPARAM(150, 250), EDIT_MENU_PASTE);
        else
            SendMessageW(search, WM_CHAR, 0x16, 1);
        test_window::pump();
        EXPECT_EQ(windowText(search), c.expected);
    }
    // Typing at the limit is dropped as well.
    setEditText(search, limit.c_str());
    SendMessageW(search, EM_SETSEL, LIMIT, LIMIT);
    SendMessageW(search, WM_CHAR, L'x', 1);
    test_window::pump();
    EXPECT_EQ(windowText(search), limit);
    setEditText(search, L"");
}

// The messages a Ctrl+letter press brings: key down with Ctrl held, the control character,
// key up.
void pressWithControl(HWND edit, WPARAM key, wchar_t character) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(edit, WM_KEYDOWN, key, 1);
    SendMessageW(edit, WM_CHAR, character, 1);
    SendMessageW(edit, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

TEST(EditMenu, CtrlAAndCtrlCStillWorkInTheStatusBox) {
    ASSERT_TRUE(mainWindow());
    HWND status = state().status.edit;
    const std::wstring text = windowText(status);
    putTextOnClipboard(L"old");
    SendMessageW(status, EM_SETSEL, 0, 0);
    pressWithControl(status, 'A', 0x01);
    DWORD start = 99, end = 99;
    SendMessageW(status, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, text.size());
    SendMessageW(status, EM_SETSEL, 0, 4);
    pressWithControl(status, 'C', 0x03);
    EXPECT_EQ(clipboardText(), text.substr(0, 4));
    EXPECT_EQ(windowText(status), text);
}

}  // namespace

// The real main window: its size at the system DPI, its seventeen controls with their
// rectangles, fonts and texts, the state chooser and the state it starts on, Tab order,
// Enter and Escape.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "catalog/catalog_loader.h"
#include "catalog/unnamed_road.h"
#include "platform/scaling.h"
#include "platform/win32/scope_objects.h"
#include "platform/win32/win_text.h"
#include "ui/control_ids.h"
#include "ui/control_layout.h"
#include "sheet/number_text.h"
#include "sheet/sheet_row_text.h"
#include "sheet/stretch_text.h"
#include "ui/results_win32.h"
#include "tests/win32/main_window_fixture.h"

namespace {

using test_window::state;

using test_window::mainWindow;
using test_window::windowText;

struct DpiCase {
    UINT dpi;
    LONG clientWidth;
    LONG clientHeight;
    LONG bodyHeight;
    LONG titleHeight;
    LONG totalHeight;
    LONG labelHeight;
};

const DpiCase DPI_CASES[] = {
    {96, 780, 574, -16, -36, -32, 23},
    {120, 975, 718, -20, -45, -40, 29},
    {144, 1170, 861, -24, -54, -48, 35},
    {192, 1560, 1148, -32, -72, -64, 46},
};

const DpiCase& currentDpi() {
    const UINT dpi = GetDpiForSystem();
    for (const DpiCase& c : DPI_CASES)
        if (c.dpi == dpi)
            return c;
    ADD_FAILURE() << "no expectations for " << dpi << " dpi";
    return DPI_CASES[0];
}

LONG fontHeight(HFONT font) {
    LOGFONTW logFont{};
    if (!GetObjectW(font, sizeof logFont, &logFont))
        return 0;
    return logFont.lfHeight;
}

LONG fontWeight(HFONT font) {
    LOGFONTW logFont{};
    if (!GetObjectW(font, sizeof logFont, &logFont))
        return 0;
    return logFont.lfWeight;
}

std::vector<HWND> children(HWND parent) {
    std::vector<HWND> list;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        list.push_back(child);
    return list;
}

std::wstring className(HWND window) {
    wchar_t buffer[64] = {};
    GetClassNameW(window, buffer, 64);
    return buffer;
}

RECT clientRectOf(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

TEST(MainWindowLayout, ClientAreaAndFontsFollowTheSystemDpi) {
    const std::string expected = testEnv("WAYLEDGER_EXPECT_DPI");
    if (!expected.empty()) {
        ASSERT_EQ(GetDpiForSystem(), std::stoul(expected));
    }
    const DpiCase& c = currentDpi();
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    EXPECT_DOUBLE_EQ(state().look.dpiScale, c.dpi / 96.0);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, c.clientWidth);
    EXPECT_EQ(client.bottom - client.top, c.clientHeight);
    EXPECT_EQ(fontHeight(state().look.bodyFont.get()), c.bodyHeight);
    EXPECT_EQ(fontHeight(state().look.labelFont.get()), c.bodyHeight);
    EXPECT_EQ(fontHeight(state().look.titleFont.get()), c.titleHeight);
    EXPECT_EQ(fontHeight(state().look.totalFont.get()), c.totalHeight);
    EXPECT_EQ(fontWeight(state().look.bodyFont.get()), FW_NORMAL);
    EXPECT_EQ(fontWeight(state().look.labelFont.get()), FW_SEMIBOLD);
    EXPECT_EQ(fontWeight(state().look.titleFont.get()), FW_SEMIBOLD);
    EXPECT_EQ(fontWeight(state().look.totalFont.get()), FW_SEMIBOLD);
}

TEST(MainWindowLayout, WindowClassStyleAndTitle) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(windowText(window), L"Wayledger");
    EXPECT_EQ(className(window), L"Wayledger.Main");
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(style & 0x02CA0000, 0x02CA0000);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    // Created with extended style 0; accepting dropped files is the one bit added since.
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_EXSTYLE) & ~(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES), 0);
    EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE), 0);
    LOGBRUSH background{};
    GetObjectW(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND)),
               sizeof background, &background);
    EXPECT_EQ(background.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(background.lbColor, RGB(247, 246, 240));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)) != nullptr,
              state().look.appIcon != nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
}

TEST(MainWindowLayout, SeventeenControlsAtTheirScaledRectangles) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    const std::vector<HWND> list = children(window);
    ASSERT_EQ(list.size(), MAIN_CONTROLS.size());
    const double s = state().look.dpiScale;
    for (size_t i = 0; i < list.size(); ++i) {
        const ControlRow& row = MAIN_CONTROLS[i];
        HWND child = list[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(_wcsicmp(className(child).c_str(), winText(row.className)), 0);
        EXPECT_EQ(GetDlgCtrlID(child), row.id);
        if (HWND* field = controlHandle(state(), row.id)) {
            EXPECT_EQ(*field, child);
        } else {
            EXPECT_EQ(row.id, 0);
        }
        // Combo boxes, edits and lists take WS_VSCROLL and WS_BORDER over and draw them
        // themselves, so those two bits are not kept in the style they report.
        const uint32_t kept = ~static_cast<uint32_t>(WS_VSCROLL | WS_BORDER);
        const uint32_t given = (row.style | WS_CHILD | WS_VISIBLE) & kept;
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        EXPECT_EQ(static_cast<uint32_t>(style) & given, given);
        const RECT rect = clientRectOf(child);
        EXPECT_EQ(rect.left, scaledBy(s, row.x));
        EXPECT_EQ(rect.top, scaledBy(s, row.y));
        EXPECT_EQ(rect.right, scaledBy(s, row.x) + scaledBy(s, row.width));
        // The drop-down list is as high as its closed field; its creation height is checked
        // below.
        if (row.id != ID_STATE_COMBO) {
            EXPECT_EQ(rect.bottom, scaledBy(s, row.y) + scaledBy(s, row.height));
        }
        HFONT expectedFont = row.font == ControlFont::Label   ? state().look.labelFont.get()
                             : row.font == ControlFont::Total ? state().look.totalFont.get()
                                                              : state().look.bodyFont.get();
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), expectedFont);
    }
    // The two bottom texts never overlap, and everything stays inside the client area.
    const RECT hint = clientRectOf(list[16]);
    const RECT clock = clientRectOf(state().clockLabel);
    EXPECT_LT(hint.right, clock.left);
    RECT client{};
    GetClientRect(window, &client);
    for (HWND child : list) EXPECT_LE(clientRectOf(child).right, client.right);
}

// Every child as the window system was asked to create it, seen from a CBT hook.
struct Creation {
    std::wstring className;
    DWORD style;
    int x, y, width, height;
    int id;
};
std::vector<Creation> creations;
HWND hookedParent = nullptr;

LRESULT CALLBACK recordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        // Owned pop-ups (the preview's tooltip) are no children.
        if (create->hwndParent && create->hwndParent == hookedParent &&
            (create->style & WS_POPUP) == 0) {
            const bool atom = reinterpret_cast<ULONG_PTR>(create->lpszClass) <= 0xFFFF;
            creations.push_back({atom ? L"" : create->lpszClass, static_cast<DWORD>(create->style),
                                 create->x, create->y, create->cx, create->cy,
                                 static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu))});
        } else if (!create->hwndParent && create->lpszClass &&
                   reinterpret_cast<ULONG_PTR>(create->lpszClass) > 0xFFFF &&
                   std::wstring(create->lpszClass) == L"Wayledger.Main") {
            hookedParent = reinterpret_cast<HWND>(wParam);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(MainWindowLayout, ChildrenAreCreatedWithTheTableArguments) {
    creations.clear();
    HHOOK hook = SetWindowsHookExW(WH_CBT, recordCreation, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    HWND window = test_window::freshMainWindow();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(window);
    EXPECT_EQ(hookedParent, window);
    ASSERT_EQ(creations.size(), MAIN_CONTROLS.size());
    const double s = state().look.dpiScale;
    for (size_t i = 0; i < creations.size(); ++i) {
        const ControlRow& row = MAIN_CONTROLS[i];
        const Creation& c = creations[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(c.className, winText(row.className));
        EXPECT_EQ(c.style, row.style | WS_CHILD | WS_VISIBLE);
        EXPECT_EQ(c.id, row.id);
        EXPECT_EQ(c.x, scaledBy(s, row.x));
        EXPECT_EQ(c.y, scaledBy(s, row.y));
        EXPECT_EQ(c.width, scaledBy(s, row.width));
        EXPECT_EQ(c.height, scaledBy(s, row.height));
    }
}

TEST(MainWindowLayout, TextsInTheInterfaceLanguage) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    const std::string language = testEnv("WAYLEDGER_EXPECT_LANGUAGE");
    if (language == "es") {
        EXPECT_EQ(state().look.language, UiLanguage::Spanish);
    }
    if (language == "fr") {
        EXPECT_EQ(state().look.language, UiLanguage::French);
    }
    if (language == "en") {
        EXPECT_EQ(state().look.language, UiLanguage::English);
    }
    const std::vector<HWND> list = children(window);
    ASSERT_EQ(list.size(), MAIN_CONTROLS.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const ControlRow& row = MAIN_CONTROLS[i];
        if (row.id != 0 && row.id != ID_ADD_BUTTON && row.id != ID_REMOVE_BUTTON &&
            row.id != ID_SAVE_BUTTON)
            continue;  // value controls: written by the operations they show
        EXPECT_EQ(windowText(list[i]), winText(pick(row.text, state().look.language))) << i + 1;
    }
    const wchar_t* addText = state().look.language == UiLanguage::Spanish ? L"A\u00F1adir tramo"
                             : state().look.language == UiLanguage::French
                                 ? L"Ajouter le tron\u00E7on"
                                 : L"Add section";
    EXPECT_EQ(windowText(state().results.addButton), addText);
    if (!state().catalog.roads.empty()) {
        EXPECT_EQ(windowText(state().status.edit),
                  winText(pick(TextId::StatusStart, state().look.language)));
    }
}

TEST(MainWindowLayout, StateChooserListsTheStatesWithAlabamaChosen) {
    ASSERT_TRUE(mainWindow());
    HWND combo = state().stateCombo;
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 51);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    struct Case {
        int item;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, L"AL   Alabama"}, {8, L"DC   District of Columbia"}, {50, L"WY   Wyoming"}};
    for (const Case& c : cases) {
        wchar_t buffer[64] = {};
        SendMessageW(combo, CB_GETLBTEXT, c.item, reinterpret_cast<LPARAM>(buffer));
        EXPECT_STREQ(buffer, c.text);
    }
}

// A new process starts from the record's initial values: the state they name is the one the
// chooser shows and the one whose catalog is loaded, and no save is running, so the first
// row added can be saved.
TEST(MainWindowLayout, StartsOnTheChosenStateWithNoSaveRunning) {
    ASSERT_TRUE(test_window::freshMainWindow());
    EXPECT_EQ(SendMessageW(state().stateCombo, CB_GETCURSEL, 0, 0), 0);
    RoadCatalog alabama;
    ASSERT_TRUE(loadStateCatalog(0, pick(UNNAMED_ROAD_TEXT, UiLanguage::English), alabama));
    ASSERT_EQ(state().catalog.roads.size(), alabama.size());
    for (size_t i = 0; i < alabama.size(); ++i)
        ASSERT_EQ(state().catalog.roads[i].packedPoints, alabama[i].packedPoints)
            << "section " << i;
    EXPECT_EQ(state().results.candidate.index, 0);
    EXPECT_FALSE(IsWindowEnabled(state().sheetPanel.saveButton));

    SendMessageW(state().window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(state().results.addButton));
    ASSERT_EQ(state().sheet.size(), 1u);
    EXPECT_EQ(state().sheet[0].stateIndex, 0);
    EXPECT_TRUE(IsWindowEnabled(state().sheetPanel.saveButton));
    // The other tests expect the window as it opens, without a row.
    SendMessageW(state().window, WM_COMMAND, MAKEWPARAM(ID_REMOVE_BUTTON, BN_CLICKED),
                 reinterpret_cast<LPARAM>(state().sheetPanel.removeButton));
    EXPECT_TRUE(state().sheet.empty());
}

// Presses a key through the program's own loop step, as if the user typed it.
void pressKey(WPARAM key, bool shift = false) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message = {GetFocus(), WM_KEYDOWN, key, 1, 0, {}};
    if (!IsDialogMessageW(state().window, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    MSG up = {GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), 0, {}};
    if (!IsDialogMessageW(state().window, &up))
        DispatchMessageW(&up);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    test_window::pump();
}

int focusedId() {
    HWND focus = GetFocus();
    // The drop-down list keeps the focus itself; an edit inside a control would be its child.
    while (focus && GetParent(focus) != state().window) focus = GetParent(focus);
    return focus ? GetDlgCtrlID(focus) : -1;
}

std::vector<int> tabRound(bool shift) {
    std::vector<int> visited;
    SetFocus(state().stateCombo);
    test_window::pump();
    for (int i = 0; i < 9; ++i) {
        pressKey(VK_TAB, shift);
        visited.push_back(focusedId());
    }
    return visited;
}

TEST(MainWindowLayout, TabVisitsTheEnabledStopsInCreationOrder) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    // Remove and Save start disabled (empty sheet) and are skipped.
    EXPECT_FALSE(IsWindowEnabled(state().sheetPanel.removeButton));
    EXPECT_FALSE(IsWindowEnabled(state().sheetPanel.saveButton));
    EnableWindow(state().results.addButton, TRUE);
    const std::vector<int> skipping = {ID_SEARCH_EDIT, ID_RESULT_LIST, ID_ADD_BUTTON,
                                       ID_SHEET_LIST,  ID_STATUS_TEXT, ID_STATE_COMBO,
                                       ID_SEARCH_EDIT, ID_RESULT_LIST, ID_ADD_BUTTON};
    EXPECT_EQ(tabRound(false), skipping);

    EnableWindow(state().sheetPanel.removeButton, TRUE);
    EnableWindow(state().sheetPanel.saveButton, TRUE);
    const std::vector<int> all = {ID_SEARCH_EDIT, ID_RESULT_LIST,   ID_ADD_BUTTON,
                                  ID_SHEET_LIST,  ID_REMOVE_BUTTON, ID_SAVE_BUTTON,
                                  ID_STATUS_TEXT, ID_STATE_COMBO,   ID_SEARCH_EDIT};
    EXPECT_EQ(tabRound(false), all);
    const std::vector<int> backwards = {ID_STATUS_TEXT, ID_SAVE_BUTTON, ID_REMOVE_BUTTON,
                                        ID_SHEET_LIST,  ID_ADD_BUTTON,  ID_RESULT_LIST,
                                        ID_SEARCH_EDIT, ID_STATE_COMBO, ID_STATUS_TEXT};
    EXPECT_EQ(tabRound(true), backwards);
    EnableWindow(state().sheetPanel.removeButton, FALSE);
    EnableWindow(state().sheetPanel.saveButton, FALSE);
}

TEST(MainWindowLayout, EnterAndEscapeDoNothing) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    SetForegroundWindow(window);
    SetWindowTextW(state().results.searchEdit, L"");
    test_window::pump();
    const std::wstring status = windowText(state().status.edit);
    const LRESULT results = SendMessageW(state().results.resultList, LB_GETCOUNT, 0, 0);
    const size_t rows = state().sheet.size();
    for (HWND target :
         {state().results.searchEdit, state().results.resultList, state().stateCombo}) {
        SetFocus(target);
        test_window::pump();
        for (WPARAM key : {static_cast<WPARAM>(VK_RETURN), static_cast<WPARAM>(VK_ESCAPE)}) {
            pressKey(key);
            EXPECT_TRUE(IsWindow(window));
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(windowText(state().results.searchEdit), L"");
            EXPECT_EQ(windowText(state().status.edit), status);
            EXPECT_EQ(SendMessageW(state().results.resultList, LB_GETCOUNT, 0, 0), results);
            EXPECT_EQ(state().sheet.size(), rows);
        }
    }
    // The ids the dialog keys send are ignored outright.
    EXPECT_EQ(SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0), 0);
    EXPECT_EQ(SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0), 0);
    EXPECT_TRUE(IsWindowVisible(window));
}

// The width of a control's whole text on one line, in the control's font.
LONG textWidth(HWND control) {
    const std::wstring text = windowText(control);
    const WindowDc dc(control);
    const SelectedObject font(dc.dc,
                              reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

LONG clientWidth(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    return client.right;
}

// The tooltip text of the main window's tool `id`; empty when there is no such tool.
std::wstring toolText(UINT_PTR id) {
    HWND tip = state().previewTip;
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = state().window;
    tool.uId = id;
    tool.lpszText = text;
    if (!tip || !SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)))
        return {};
    SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST(MainWindowLayout, TextsOfAStretchFitTheFixedControls) {
    HWND window = mainWindow();
    ASSERT_TRUE(window);
    if (state().catalog.roads.empty())
        GTEST_SKIP() << "no catalog";
    ASSERT_TRUE(test_window::daltonCandidate());
    HWND title = state().results.sectionTitle, length = state().results.lengthLabel;
    const std::wstring label = windowText(title);
    const SectionMeasure& measure = state().results.candidate.measure;
    // The longest figures the section gives: three digits before the point in all four.
    uint32_t first = 0;
    while (first + 2 < measure.mileAt.size() && measure.mileAt[first] < 105.0) ++first;
    const auto last = static_cast<uint32_t>(measure.mileAt.size() - 2);
    chooseCandidateStretch(state(), stretchBetween(measure, first, last));
    ASSERT_TRUE(state().results.candidate.stretch);
    const SectionStretch& stretch = *state().results.candidate.stretch;
    const double miles = stretchMiles(state().results.candidate);
    // The length line holds the part's length, the title its place after the label; each fits
    // its control in the control's font. The whole text is the length line's tip.
    EXPECT_EQ(windowText(length), winText(milesText(miles)));
    EXPECT_EQ(windowText(title), label + winText(stretchRowSuffix(stretch)));
    EXPECT_LE(textWidth(length), clientWidth(length)) << windowText(length);
    EXPECT_LE(textWidth(title), clientWidth(title)) << windowText(title);
    EXPECT_EQ(toolText(LENGTH_TIP_ID),
              winText(stretchLengthText(state().look.language, miles, stretch)));
    EXPECT_NE(toolText(LENGTH_TIP_ID).find(L"233"), std::wstring::npos);
    // The tip covers the length line, where the main window gets the mouse (a static
    // control without SS_NOTIFY lets it through).
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window;
    tool.uId = LENGTH_TIP_ID;
    ASSERT_TRUE(
        SendMessageW(state().previewTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    const RECT line = clientRectOf(length);
    EXPECT_TRUE(EqualRect(&tool.rect, &line));
    // The whole section again: the label alone, its length, no tip of the length line.
    chooseCandidateStretch(state(), std::nullopt);
    EXPECT_EQ(windowText(title), label);
    EXPECT_EQ(windowText(length), winText(milesText(state().results.candidate.miles)));
    EXPECT_TRUE(toolText(LENGTH_TIP_ID).empty());
}

}  // namespace

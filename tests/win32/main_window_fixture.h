#pragma once
// The real main window inside the test program, made the way wWinMain makes it: the same
// process set-up and the same creation call, with the catalog and icon taken from the built
// Wayledger.exe.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "catalog/state_table.h"

#include "platform/win32/resource_container.h"
#include "platform/win32/win_text.h"
#include "resources/resource_ids.h"
#include "ui/control_ids.h"
#include "ui/main_window_win32.h"
#include "ui/state_map_link_win32.h"
#include "ui/window_state_win32.h"
#include "tests/support/test_env.h"
#include "tests/support/window_probe_win32.h"

namespace test_window {

inline std::wstring widen(const std::string& text) {
    std::wstring wide;
    for (char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

inline std::wstring wideView(const WideString& text) {
    return winText(text);
}

inline std::wstring exePath() {
    return widen(testEnv("WAYLEDGER_EXE"));
}

// Wayledger.exe loaded as data, for its resources.
inline HMODULE programResources() {
    static HMODULE module = LoadLibraryExW(
        exePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return module;
}

inline void pump();

// The look of the test program, made once as wWinMain makes it and never reset; the icon is
// the built program's.
inline InterfaceLook& look() {
    static InterfaceLook value;
    static bool prepared = false;
    if (!prepared) {
        prepareProcess(value, GetModuleHandleW(nullptr));
        platform::setResourceModule(programResources());
        if (HMODULE resources = programResources())
            value.appIcon = static_cast<HICON>(LoadImageW(
                resources, MAKEINTRESOURCEW(ICON_RESOURCE_ID), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        prepared = true;
    }
    return value;
}

// A main window of the tests' own, with the catalog and the sheet it refers to; the window
// (and with it its MainWindow object) is destroyed when this goes.
struct TestMainWindow {
    LoadedCatalog catalog;
    MileageSheet sheet;
    HWND window = nullptr;

    TestMainWindow() : window(createMainWindow(look(), catalog, sheet)) {}
    TestMainWindow(const TestMainWindow&) = delete;
    TestMainWindow& operator=(const TestMainWindow&) = delete;
    ~TestMainWindow() {
        if (window && IsWindow(window))
            DestroyWindow(window);
        pump();
    }
};

// The main window the tests of this program share, made on first use.
inline std::unique_ptr<TestMainWindow>& ourWindow() {
    static std::unique_ptr<TestMainWindow> window;
    return window;
}

// Hands every posted and sent message on, the way the program's loop does, until the queue
// is empty. The quit message of a destroyed window is dropped.
inline void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        if (ourWindow() && takeMapShortcut(message, ourWindow()->window))
            continue;
        if (ourWindow() && IsWindow(ourWindow()->window) &&
            IsDialogMessageW(ourWindow()->window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps until the condition holds or about ten seconds have passed.
template <typename Condition>
bool pumpUntil(Condition condition) {
    for (int i = 0; i < 1000; ++i) {
        pump();
        if (condition())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return condition();
}

// Ends the window, if any, as the program would end it, and the records it referred to.
inline void destroyMainWindow() {
    ourWindow().reset();
}

// A fresh, shown main window with its own object, catalog and sheet, as a new process has.
inline HWND freshMainWindow() {
    destroyMainWindow();
    ourWindow() = std::make_unique<TestMainWindow>();
    HWND window = ourWindow()->window;
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        UpdateWindow(window);
        pump();
    }
    return window;
}

// The main window, made on first use and again after a test ended it.
inline HWND mainWindow() {
    if (ourWindow() && IsWindow(ourWindow()->window))
        return ourWindow()->window;
    return freshMainWindow();
}

// The object of the main window (made if there is none).
inline MainWindow& state() {
    return *mainWindowOf(mainWindow());
}

// A window's text and the clipboard's, read through the tests' shared probe, as wide strings
// to compare with the tests' L"" texts.
inline std::wstring windowText(HWND window) {
    return winText(probe::windowText(window));
}

inline std::wstring clipboardText() {
    return winText(probe::clipboardText(ourWindow() ? ourWindow()->window : nullptr));
}

// Ctrl+C as the keyboard gives it to the focused sheet list: the key state says Ctrl is down
// while the key messages go through the program's loop.
inline void pressControlCOnSheet() {
    HWND list = state().sheetPanel.list;
    SetFocus(list);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(list, WM_KEYDOWN, 'C', 0x002E0001);
    PostMessageW(list, WM_CHAR, 0x03, 0x002E0001);
    PostMessageW(list, WM_KEYUP, 'C', static_cast<LPARAM>(0xC02E0001));
    pump();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// Alaska chosen, "Dalton" searched and its longest section (Dalton Hwy, 6,536 points) made the
// candidate; whether there is one.
inline bool daltonCandidate() {
    MainWindow& w = state();
    int alaska = -1;
    for (int i = 0; i < STATE_COUNT; ++i)
        if (WideString(StateTable[i].postalCode) == u"AK")
            alaska = i;
    SendMessageW(w.stateCombo, CB_SETCURSEL, static_cast<WPARAM>(alaska), 0);
    SendMessageW(w.window, WM_COMMAND, MAKEWPARAM(ID_STATE_COMBO, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(w.stateCombo));
    SetWindowTextW(w.results.searchEdit, L"Dalton");  // EN_CHANGE refreshes the result
    pump();
    const std::vector<uint32_t>& rows = w.results.resultPositions;
    if (rows.empty())
        return false;
    size_t longest = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (w.catalog.roads[rows[i]].pointCount > w.catalog.roads[rows[longest]].pointCount)
            longest = i;
    SendMessageW(w.results.resultList, LB_SETCURSEL, longest, 0);
    SendMessageW(w.window, WM_COMMAND, MAKEWPARAM(ID_RESULT_LIST, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(w.results.resultList));
    pump();
    return w.results.candidate.index >= 0;
}

// The language this run's locale should give the window: "en", "es" or "fr".
inline std::string language() {
    const std::string expected = testEnv("WAYLEDGER_EXPECT_LANGUAGE");
    return expected.empty() ? "en" : expected;
}

}  // namespace test_window

#pragma once
// The real main window inside the test program, made the way wWinMain makes it: the same
// process set-up and the same creation call, with the catalog and icon taken from the built
// Wayledger.exe.
#include <windows.h>

#include <string>

#include "platform/win32/resource_container.h"
#include "platform/win32/win_text.h"
#include "resources/resource_ids.h"
#include "shell/app_state_win32.h"
#include "shell/main_window_win32.h"
#include "shell/process_setup_win32.h"
#include "tests/support/test_env.h"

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

// Hands every posted and sent message on, the way the program's loop does, until the queue
// is empty. The quit message of a destroyed window is dropped.
inline void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            continue;
        if (appState.mainWindow && IsWindow(appState.mainWindow) &&
            IsDialogMessageW(appState.mainWindow, &message))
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

// The window this fixture made last; other tests' fixtures may reset the application state
// meanwhile, so it is kept here too.
inline HWND& ourWindow() {
    static HWND window = nullptr;
    return window;
}

// The process set-up of wWinMain, again whenever another fixture has reset the state.
inline void prepareOnce() {
    if (appState.instance && appState.bodyFont && appState.backgroundBrush)
        return;
    prepareProcess(GetModuleHandleW(nullptr));
    platform::setResourceModule(programResources());
    if (HMODULE resources = programResources())
        appState.appIcon = static_cast<HICON>(LoadImageW(
            resources, MAKEINTRESOURCEW(ICON_RESOURCE_ID), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

// Ends the window, if any, as the program would end it.
inline void destroyMainWindow() {
    if (ourWindow() && IsWindow(ourWindow())) {
        appState.mainWindow = ourWindow();
        DestroyWindow(ourWindow());
    }
    ourWindow() = nullptr;
    pump();
    appState.mainWindow = nullptr;
}

// A fresh, shown main window with the state a new process would have. The reset frees the
// previous brush and fonts, so the window class, which holds that brush, is registered anew.
inline HWND freshMainWindow() {
    destroyMainWindow();
    UnregisterClassW(MAIN_WINDOW_CLASS, GetModuleHandleW(nullptr));
    appState = AppState{};
    prepareOnce();
    HWND window = createMainWindow();
    ourWindow() = window;
    if (window) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        UpdateWindow(window);
        pump();
    }
    return window;
}

// The main window, made on first use and again after a test (or another fixture) ended it.
inline HWND mainWindow() {
    if (ourWindow() && IsWindow(ourWindow()) && appState.mainWindow == ourWindow() &&
        appState.bodyFont)
        return ourWindow();
    return freshMainWindow();
}

// The whole text, however long: a buffer of fixed size would hide a box that takes more.
inline std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The clipboard's text; "<no clipboard>" while another window holds it.
inline std::wstring clipboardText() {
    std::wstring text;
    if (!OpenClipboard(appState.mainWindow))
        return L"<no clipboard>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The language this run's locale should give the window: "en", "es" or "fr".
inline std::string language() {
    const std::string expected = testEnv("WAYLEDGER_EXPECT_LANGUAGE");
    return expected.empty() ? "en" : expected;
}

}  // namespace test_window

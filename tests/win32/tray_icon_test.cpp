// The notification-area icon under the real shell of Wine: adding, events, the icon's menu,
// and what closing, minimising, Exit and a taskbar restart do to the main window.
#include <gtest/gtest.h>

#include "ui/save_job_win32.h"
#include "ui/save_job_testing_win32.h"
#include "platform/platform.h"
#include "platform/win32/win_text.h"
#include "ui/control_ids.h"
#include "ui/open_job_win32.h"
#include "ui/tray_icon_win32.h"
#include "ui/main_window_win32.h"
#include "tests/win32/held_save.h"
#include "tests/win32/main_window_fixture.h"
#include "tests/win32/popup_menu_probe.h"

namespace {

using test_window::state;

using test_window::mainWindow;

// A shown main window with its icon present and the tray state as the shell left it.
HWND shownWindow() {
    HWND window = mainWindow();
    if (window && !IsWindowVisible(window)) {
        restoreWindow(window);
        test_window::pump();
    }
    return window;
}

LPARAM trayEvent(UINT code) {
    return MAKELPARAM(code, TRAY_ICON_ID);
}

test_menu::MenuProbe openTrayMenu(HWND window, WPARAM wParam, UINT event, int choose) {
    test_menu::MenuProbe probe;
    probe.choose = choose;
    test_menu::arm(probe);
    EXPECT_EQ(SendMessageW(window, WM_APP_TRAY, wParam, trayEvent(event)), 0);
    test_window::pump();
    test_menu::activeProbe() = nullptr;
    return probe;
}

TEST(TrayIcon, IsAddedAtCreationWithVersionFourCallbacks) {
    HWND window = test_window::freshMainWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(state().trayIconPresent);
    EXPECT_TRUE(state().trayVersion4);
    // A second add of the same icon is refused by the shell; delete and add work again.
    EXPECT_FALSE(trayIcon(state(), NIM_ADD));
    EXPECT_TRUE(trayIcon(state(), NIM_DELETE));
    EXPECT_TRUE(trayIcon(state(), NIM_ADD));
}

TEST(TrayIcon, CloseHidesTheWindowAndTheClockKeepsTicking) {
    HWND window = shownWindow();
    ASSERT_TRUE(window && state().trayIconPresent);
    SendMessageW(window, WM_CLOSE, 0, 0);
    test_window::pump();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    // The clock timer is still set: killing it succeeds (and it is set again).
    EXPECT_TRUE(KillTimer(window, CLOCK_TIMER_ID));
    SetTimer(window, CLOCK_TIMER_ID, 15000, nullptr);
}

TEST(TrayIcon, OpeningEventsRestoreTheHiddenWindow) {
    struct Case {
        const char* what;
        bool version4;
        UINT event;
        bool opens;
    };
    const Case cases[] = {
        {"select", true, NIN_SELECT, true},
        {"key select", true, NIN_KEYSELECT, true},
        {"left button up with version 4", true, WM_LBUTTONUP, false},
        {"left button up with older callbacks", false, WM_LBUTTONUP, true},
        {"select with older callbacks", false, NIN_SELECT, false},
        {"mouse move", true, WM_MOUSEMOVE, false},
        {"left button down", false, WM_LBUTTONDOWN, false},
    };
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    const bool version4 = state().trayVersion4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWindow(window, SW_HIDE);
        state().trayVersion4 = c.version4;
        SendMessageW(window, WM_APP_TRAY, 0, trayEvent(c.event));
        test_window::pump();
        EXPECT_EQ(IsWindowVisible(window) != FALSE, c.opens);
    }
    state().trayVersion4 = version4;
    restoreWindow(window);
}

TEST(TrayIcon, MenuOffersOpenAndExitAtTheAnchorPoint) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    state().trayVersion4 = true;
    const test_menu::MenuProbe probe =
        openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, 0);
    ASSERT_TRUE(probe.seen);
    ASSERT_EQ(probe.items.size(), 2u);
    EXPECT_EQ(probe.items[0].id, TRAY_MENU_OPEN);
    EXPECT_EQ(probe.items[0].text, winText(pick(TextId::TrayOpen, state().look.language)));
    EXPECT_EQ(probe.items[1].id, TRAY_MENU_EXIT);
    EXPECT_EQ(probe.items[1].text, winText(pick(TextId::TrayExit, state().look.language)));
    for (const test_menu::MenuItem& item : probe.items) {
        EXPECT_EQ(item.type & (MFT_SEPARATOR | MFT_RADIOCHECK), 0u);
        EXPECT_EQ(item.state & (MFS_GRAYED | MFS_CHECKED | MFS_DEFAULT), 0u);
    }
    EXPECT_EQ(probe.where.left, 300);
    EXPECT_EQ(probe.where.top, 200);
    // Dismissed: nothing changes.
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(state().exitAfterSave);
}

TEST(TrayIcon, MenuAtTheCursorForAnAnchorOfMinusOneAndForOlderCallbacks) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        bool version4;
        UINT event;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"anchor x of -1", true, WM_CONTEXTMENU, MAKEWPARAM(0xFFFF, 40)},
        {"older callbacks, right button up", false, WM_RBUTTONUP, TRAY_ICON_ID},
        {"older callbacks, context menu", false, WM_CONTEXTMENU, TRAY_ICON_ID},
    };
    const bool version4 = state().trayVersion4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCursorPos(250, 180);
        POINT cursor{};
        GetCursorPos(&cursor);
        state().trayVersion4 = c.version4;
        const test_menu::MenuProbe probe = openTrayMenu(window, c.wParam, c.event, 0);
        ASSERT_TRUE(probe.seen);
        EXPECT_EQ(probe.where.left, cursor.x);
        EXPECT_EQ(probe.where.top, cursor.y);
    }
    // Right button up is not a menu request with version-4 callbacks.
    state().trayVersion4 = true;
    const test_menu::MenuProbe none = openTrayMenu(window, MAKEWPARAM(10, 10), WM_RBUTTONUP, 0);
    EXPECT_FALSE(none.seen);
    state().trayVersion4 = version4;
}

TEST(TrayIcon, MenuOpenRestoresTheWindow) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    ShowWindow(window, SW_HIDE);
    openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, TRAY_MENU_OPEN);
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST(TrayIcon, MinimiseHidesWhileTheIconIsPresent) {
    HWND window = shownWindow();
    ASSERT_TRUE(window && state().trayIconPresent);
    ShowWindow(window, SW_MINIMIZE);
    test_window::pump();
    EXPECT_FALSE(IsWindowVisible(window));
    restoreWindow(window);
    test_window::pump();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));

    // Without an icon the minimise proceeds as usual.
    state().trayIconPresent = false;
    ShowWindow(window, SW_MINIMIZE);
    test_window::pump();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsIconic(window));
    restoreWindow(window);
    state().trayIconPresent = true;
    test_window::pump();
}

TEST(TrayIcon, TaskbarRestartAddsTheIconAgainOrShowsTheWindow) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    ASSERT_NE(state().look.taskbarCreatedMessage, 0u);
    // The shell lost the icon: it is added again, and a hidden window stays hidden.
    trayIcon(state(), NIM_DELETE);
    ShowWindow(window, SW_HIDE);
    SendMessageW(window, state().look.taskbarCreatedMessage, 0, 0);
    test_window::pump();
    EXPECT_TRUE(state().trayIconPresent);
    EXPECT_FALSE(IsWindowVisible(window));
    // The add fails (the shell still has the icon): the window comes back so it stays
    // reachable.
    SendMessageW(window, state().look.taskbarCreatedMessage, 0, 0);
    test_window::pump();
    EXPECT_FALSE(state().trayIconPresent);
    EXPECT_TRUE(IsWindowVisible(window));
    state().trayIconPresent = true;
}

TEST(TrayIcon, CloseWhileNoIconCanBeAddedWaitsForARunningSave) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    // The shell holds the icon already, so the add the close rule tries is refused.
    state().trayIconPresent = false;
    state().saving = true;
    SendMessageW(window, WM_CLOSE, 0, 0);
    test_window::pump();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(state().exitAfterSave);
    EXPECT_FALSE(state().trayIconPresent);
    state().saving = false;
    state().exitAfterSave = false;
    state().trayIconPresent = true;
}

TEST(TrayIcon, CloseWhileNoIconCanBeAddedEndsTheProgram) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    state().trayIconPresent = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    MSG quit{};
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    test_window::pump();
}

TEST(TrayIcon, MenuExitWithoutASaveEndsTheProgram) {
    HWND window = shownWindow();
    ASSERT_TRUE(window);
    state().trayVersion4 = true;
    openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, TRAY_MENU_EXIT);
    EXPECT_FALSE(IsWindow(window));
    // The icon went with the window: adding it for another window of the same id works.
    HWND next = mainWindow();
    ASSERT_TRUE(next);
    EXPECT_TRUE(state().trayIconPresent);
}

}  // namespace

namespace {

using test_window::state;

size_t filesIn(const WideString& folder, const wchar_t* pattern) {
    const std::wstring query = std::wstring(winText(folder)) + L"\\" + pattern;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(query.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    size_t n = 1;
    while (FindNextFileW(search, &found)) ++n;
    FindClose(search);
    return n;
}

TEST(TrayIcon, ExitDuringASaveHidesAtOnceAndEndsWhenTheSaveReportsBack) {
    HWND window = test_window::freshMainWindow();
    ASSERT_TRUE(window);
    ASSERT_GE(state().results.candidate.index, 0) << "needs the catalog of the built program";
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED), 0);
    ASSERT_EQ(state().sheet.size(), 1u);
    WideString documents;
    ASSERT_TRUE(platform::documentsFolder(documents));
    const size_t before = filesIn(documents, L"Wayledger-*.gpx");

    // Held back, so that Exit surely meets a save that is still running.
    SaveJob* const job = pressWithSaveHeld(
        [&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_SAVE_BUTTON, BN_CLICKED), 0); });
    ASSERT_TRUE(job);
    ASSERT_TRUE(state().saving);

    state().trayVersion4 = true;
    openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, TRAY_MENU_EXIT);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(state().exitAfterSave);
    // The icon stays meanwhile: the shell refuses to add it a second time.
    EXPECT_FALSE(trayIcon(state(), NIM_ADD));

    startSaveThread(job);
    EXPECT_TRUE(test_window::pumpUntil([&] { return !IsWindow(window); }));
    EXPECT_FALSE(state().saving);
    EXPECT_EQ(filesIn(documents, L"Wayledger-*.gpx"), before + 1);
    EXPECT_EQ(filesIn(documents, L"*.partial"), 0u);
    // With the window gone, the icon went too: it can be added for a window again.
    HWND next = test_window::mainWindow();
    ASSERT_TRUE(next);
    EXPECT_TRUE(state().trayIconPresent);
}

}  // namespace

namespace {

using test_window::state;

// Exit during a save, then the window comes back: the pending exit is cancelled, the save
// still ends and reports, and the program keeps running with what the user added meanwhile.
TEST(TrayIcon, WindowBroughtBackAfterExitDuringASaveKeepsTheProgram) {
    struct Case {
        const char* what;
        void (*bringBack)(HWND window);
    };
    const Case cases[] = {
        {"the icon's Open",
         [](HWND window) {
             openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, TRAY_MENU_OPEN);
         }},
        {"a click on the icon",
         [](HWND window) { SendMessageW(window, WM_APP_TRAY, 0, trayEvent(NIN_SELECT)); }},
        {"a second start",
         [](HWND) { EXPECT_TRUE(handOverToRunningCopy(state().look.language, nullptr, {})); }},
        // What a second start of an older copy asks of the window; under Wine a hidden,
        // minimised window restored so is sent no WM_SHOWWINDOW.
        {"a restore alone", [](HWND window) { ShowWindow(window, SW_RESTORE); }},
    };
    // Each way back, for a window that was minimised to the tray before the Exit and for one
    // that was not.
    for (const bool minimisedFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(minimisedFirst ? "minimised first" : "shown");
            HWND window = test_window::freshMainWindow();
            ASSERT_TRUE(window);
            ASSERT_GE(state().results.candidate.index, 0)
                << "needs the catalog of the built program";
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED), 0);
            SaveJob* const job = pressWithSaveHeld([&] {
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_SAVE_BUTTON, BN_CLICKED), 0);
            });
            ASSERT_TRUE(job);
            if (minimisedFirst) {
                ASSERT_TRUE(state().trayIconPresent);
                ShowWindow(window, SW_MINIMIZE);
                test_window::pump();
                ASSERT_FALSE(IsWindowVisible(window));
                ASSERT_TRUE(IsIconic(window));
            }

            state().trayVersion4 = true;
            openTrayMenu(window, MAKEWPARAM(300, 200), WM_CONTEXTMENU, TRAY_MENU_EXIT);
            ASSERT_FALSE(IsWindowVisible(window));
            ASSERT_TRUE(state().exitAfterSave);

            c.bringBack(window);
            test_window::pump();
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_FALSE(state().exitAfterSave);
            // A row added while the save still runs.
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(ID_ADD_BUTTON, BN_CLICKED), 0);
            EXPECT_EQ(state().sheet.size(), 2u);

            startSaveThread(job);
            EXPECT_TRUE(test_window::pumpUntil([] { return !state().saving; }));
            EXPECT_TRUE(IsWindow(window));
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(state().sheet.size(), 2u);
            const std::wstring saved = test_window::windowText(state().status.edit);
            EXPECT_NE(GetFileAttributesW(saved.c_str()), INVALID_FILE_ATTRIBUTES) << saved;
            DeleteFileW(saved.c_str());
        }
}

}  // namespace

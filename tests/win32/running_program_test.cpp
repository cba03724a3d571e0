// Wayledger.exe as a process: its window at the system DPI, whatever show command it gets,
// and one copy per logon session.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/scope_objects.h"
#include "tests/win32/main_window_fixture.h"

namespace {

struct ClientSize {
    UINT dpi;
    LONG width, height;
};
const ClientSize CLIENT_SIZES[] = {
    {96, 780, 574}, {120, 975, 718}, {144, 1170, 861}, {192, 1560, 1148}};

// A copy of the program started by the test and ended by it.
struct Program {
    PROCESS_INFORMATION process{};
    bool started = false;
    DWORD startError = 0;  // GetLastError of a start that failed, for the failure message

    explicit Program(WORD showCommand) {
        std::wstring commandLine = L"\"" + test_window::exePath() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = showCommand;
        started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process) != FALSE;
        if (!started)
            startError = GetLastError();
    }
    ~Program() {
        if (!started)
            return;
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 0);
            WaitForSingleObject(process.hProcess, 10000);
        }
        const OwnedHandle thread(process.hThread), program(process.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Its main window once it is shown; null if none appears within about 30 seconds.
    HWND shownWindow() const {
        for (int i = 0; i < 3000; ++i) {
            if (HWND window = windowOfProcess(); window && IsWindowVisible(window))
                return window;
            if (WaitForSingleObject(process.hProcess, 10) != WAIT_TIMEOUT)
                return nullptr;
        }
        return nullptr;
    }
    HWND windowOfProcess() const {
        for (HWND w = FindWindowW(L"Wayledger.Main", nullptr); w;
             w = FindWindowExW(nullptr, w, L"Wayledger.Main", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == process.dwProcessId)
                return w;
        }
        return nullptr;
    }
    // The exit code once it has ended, or STILL_ACTIVE after about 30 seconds.
    DWORD exitCode() const {
        WaitForSingleObject(process.hProcess, 30000);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
};

template <typename Condition>
bool waitFor(Condition condition) {
    for (int i = 0; i < 1000 && !condition(); ++i) Sleep(10);
    return condition();
}

struct RunningProgram : ::testing::Test {
    void SetUp() override {
        // No main window of this test program may stand in for the program's.
        test_window::destroyMainWindow();
        ASSERT_FALSE(test_window::exePath().empty());
    }
};

TEST_F(RunningProgram, OpensNormallyAtTheSystemDpiWhateverTheShowCommand) {
    for (WORD show : {static_cast<WORD>(SW_SHOWMINNOACTIVE), static_cast<WORD>(SW_HIDE)}) {
        Program program(show);
        ASSERT_TRUE(program.started) << "CreateProcessW error " << program.startError;
        HWND window = program.shownWindow();
        ASSERT_TRUE(window) << "show command " << show;
        EXPECT_FALSE(IsIconic(window));
        RECT client{};
        GetClientRect(window, &client);
        const UINT dpi = GetDpiForSystem();
        bool known = false;
        for (const ClientSize& size : CLIENT_SIZES) {
            if (size.dpi != dpi)
                continue;
            known = true;
            EXPECT_EQ(client.right, size.width);
            EXPECT_EQ(client.bottom, size.height);
        }
        EXPECT_TRUE(known) << dpi;
        wchar_t title[32] = {};
        GetWindowTextW(window, title, 32);
        EXPECT_STREQ(title, L"Wayledger");
    }
}

TEST_F(RunningProgram, SecondStartRestoresTheFirstCopyAndExitsWithZero) {
    Program first(SW_SHOWNORMAL);
    ASSERT_TRUE(first.started) << "CreateProcessW error " << first.startError;
    HWND window = first.shownWindow();
    ASSERT_TRUE(window);
    // As if closed to the notification area.
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(window); }));

    Program second(SW_SHOWNORMAL);
    ASSERT_TRUE(second.started) << "CreateProcessW error " << second.startError;
    EXPECT_EQ(second.exitCode(), 0u);
    EXPECT_TRUE(waitFor([&] { return IsWindowVisible(window) != FALSE; }));
    EXPECT_FALSE(IsIconic(window));
    // The first copy goes on running.
    EXPECT_EQ(WaitForSingleObject(first.process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(RunningProgram, SecondStartAlsoUnminimisesTheFirstCopy) {
    Program first(SW_SHOWNORMAL);
    ASSERT_TRUE(first.started) << "CreateProcessW error " << first.startError;
    HWND window = first.shownWindow();
    ASSERT_TRUE(window);
    ShowWindow(window, SW_MINIMIZE);
    // With its icon present, the program hides a minimised window.
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(window) || IsIconic(window); }));
    Program second(SW_SHOWNORMAL);
    ASSERT_TRUE(second.started) << "CreateProcessW error " << second.startError;
    EXPECT_EQ(second.exitCode(), 0u);
    EXPECT_TRUE(waitFor([&] { return IsWindowVisible(window) && !IsIconic(window); }));
}

}  // namespace

namespace {

// The icon's menu of the running copy, answered with keys from here: the menu window is
// visible to every process of the desktop.
HWND menuOf(DWORD processId) {
    for (int i = 0; i < 1000; ++i) {
        for (HWND w = FindWindowW(L"#32768", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == processId && IsWindowVisible(w))
                return w;
        }
        Sleep(10);
    }
    return nullptr;
}

void press(HWND window, WPARAM key) {
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

TEST_F(RunningProgram, CloseHidesAndExitFromTheIconMenuEndsWithZero) {
    Program program(SW_SHOWNORMAL);
    ASSERT_TRUE(program.started) << "CreateProcessW error " << program.startError;
    HWND window = program.shownWindow();
    ASSERT_TRUE(window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindowVisible(window); }));
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // The context-menu key on the icon, as the shell reports it with version-4 callbacks.
    PostMessageW(window, WM_APP + 3, MAKEWPARAM(300, 200), MAKELPARAM(WM_CONTEXTMENU, 1));
    HWND menu = menuOf(program.process.dwProcessId);
    ASSERT_TRUE(menu);
    press(menu, VK_DOWN);
    press(menu, VK_DOWN);
    press(menu, VK_RETURN);
    EXPECT_EQ(program.exitCode(), 0u);
}

}  // namespace

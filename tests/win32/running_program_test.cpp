// Wayledger.exe as a process: its window at the system DPI, whatever show command it gets,
// and one copy per logon session.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "catalog/catalog_loader.h"
#include "catalog/point_decoder.h"
#include "catalog/unnamed_road.h"
#include "platform/win32/scope_objects.h"
#include "ui/control_ids.h"
#include "ui/main_window_win32.h"
#include "ui/open_job_win32.h"
#include "sheet/route_length.h"
#include "tests/support/saved_gpx.h"
#include "tests/support/wide_print.h"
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

    explicit Program(WORD showCommand, const std::wstring& arguments = L"") {
        std::wstring commandLine = L"\"" + test_window::exePath() + L"\"";
        if (!arguments.empty())
            commandLine += L" " + arguments;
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

// A saved sheet of two sections of the program's own catalog; the number of its rows.
size_t writeSavedSheet(const fs::path& path) {
    // The catalog is read through a main window of this test program, which goes again before
    // the program starts: a second start must find only the program's window.
    EXPECT_TRUE(test_window::freshMainWindow());
    RoadCatalog sections;
    EXPECT_TRUE(
        loadStateCatalog(0, pick(UNNAMED_ROAD_TEXT, test_window::state().look.language), sections));
    MileageSheet rows;
    for (size_t i = 0; i < 2 && i < sections.size(); ++i)
        rows.push_back({sections[i], 0, routeLengthMiles(decodePoints(sections[i]))});
    writeBytes(path, writtenGpx(rows));
    test_window::destroyMainWindow();
    return rows.size();
}

// Explorer starts one copy per file when several are opened at once: one started while the
// first is still making its window hands its file over all the same. The two start together;
// whichever ends, the one that stays shows the file's rows.
TEST_F(RunningProgram, AFileHandedOverWhileTheFirstCopyStartsIsOpened) {
    ScratchFolder folder;
    const fs::path sheet = folder.path / "handed.gpx";
    const size_t rows = writeSavedSheet(sheet);
    ASSERT_EQ(rows, 2u);
    for (int attempt = 0; attempt < 4; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        Program first(SW_SHOWNORMAL);
        Program second(SW_SHOWNORMAL, L"\"" + sheet.wstring() + L"\"");
        ASSERT_TRUE(first.started && second.started);
        // One of them finds the other's mutex and ends with 0.
        ASSERT_TRUE(waitFor([&] {
            return WaitForSingleObject(first.process.hProcess, 0) == WAIT_OBJECT_0 ||
                   WaitForSingleObject(second.process.hProcess, 0) == WAIT_OBJECT_0;
        }));
        const bool firstStays = WaitForSingleObject(first.process.hProcess, 0) == WAIT_TIMEOUT;
        EXPECT_EQ((firstStays ? second : first).exitCode(), 0u);
        HWND window = (firstStays ? first : second).shownWindow();
        ASSERT_TRUE(window);
        HWND list = GetDlgItem(window, ID_SHEET_LIST);
        EXPECT_TRUE(waitFor([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == LRESULT(2); }))
            << SendMessageW(list, LB_GETCOUNT, 0, 0) << " rows";
    }
}

// The text of the message box `process` shows, once it shows one (within about a minute), and
// the box closed with OK; empty when none came.
std::wstring answerMessageBox(const Program& program) {
    for (int i = 0; i < 6000; ++i) {
        for (HWND w = FindWindowW(L"#32770", nullptr); w;
             w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner != program.process.dwProcessId || !IsWindowVisible(w))
                continue;
            std::wstring text;
            for (HWND c = FindWindowExW(w, nullptr, L"Static", nullptr); c;
                 c = FindWindowExW(w, c, L"Static", nullptr)) {
                wchar_t buffer[4096] = {};
                SendMessageW(c, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
                text += buffer;
            }
            PostMessageW(w, WM_COMMAND, IDOK, 0);
            return text;
        }
        if (WaitForSingleObject(program.process.hProcess, 10) != WAIT_TIMEOUT)
            return L"";
    }
    return L"";
}

// A window of the program's class on a thread that stops answering once it is made, as the
// window of a copy busy with a long open.
struct HungWindow {
    const OwnedHandle made{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    const OwnedHandle release{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread thread;
    HungWindow() {
        thread = std::thread([this] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = DefWindowProcW;
            // Another module's class of the same name, which FindWindowW finds all the same: the
            // class of this program's own windows must stay as it is (unregistering it would
            // delete its shared background brush).
            windowClass.hInstance = GetModuleHandleW(L"kernel32.dll");
            windowClass.lpszClassName = MAIN_WINDOW_CLASS;
            RegisterClassW(&windowClass);
            HWND window =
                CreateWindowExW(0, MAIN_WINDOW_CLASS, L"Wayledger", WS_OVERLAPPED, 0, 0, 100, 100,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
            SetEvent(made.get());
            WaitForSingleObject(release.get(), INFINITE);
            DestroyWindow(window);
            UnregisterClassW(MAIN_WINDOW_CLASS, windowClass.hInstance);
        });
        WaitForSingleObject(made.get(), 10000);
    }
    ~HungWindow() {
        SetEvent(release.get());
        thread.join();
    }
};

// When the running copy does not take the file (its window never comes, or does not answer),
// the second start says so and which file, instead of ending as if all went well.
TEST_F(RunningProgram, AHandOverThatFailsIsTold) {
    ScratchFolder folder;
    const fs::path sheet = folder.path / "not taken.gpx";
    writeSavedSheet(sheet);
    // Held by this test: a first copy as far as a second start can tell.
    const OwnedHandle mutex(CreateMutexW(nullptr, FALSE, SINGLE_INSTANCE_MUTEX));
    ASSERT_TRUE(mutex);
    const OwnedHandle ready = windowReadyEvent();
    ASSERT_TRUE(ready);
    for (const bool windowMade : {false, true}) {
        SCOPED_TRACE(windowMade ? "a window that does not answer" : "no window");
        std::unique_ptr<HungWindow> hung;
        if (windowMade) {
            hung = std::make_unique<HungWindow>();
            SetEvent(ready.get());
        }
        Program second(SW_SHOWNORMAL, L"\"" + sheet.wstring() + L"\"");
        ASSERT_TRUE(second.started) << "CreateProcessW error " << second.startError;
        const std::wstring text = answerMessageBox(second);
        EXPECT_NE(text.find(L"not taken.gpx"), std::wstring::npos)
            << utf8(reinterpret_cast<const char16_t*>(text.c_str()));
        EXPECT_EQ(second.exitCode(), 1u);
    }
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

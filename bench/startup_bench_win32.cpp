// Start-up under Wine, from outside: each program is started as a new process and timed until
// its first painted window, side by side with the others, several rounds with the order turned
// round each round; then its private memory is read. "Painted" is seen through the window
// system alone: a window of the program's class exists and is visible, neither it nor any of
// its child controls has anything left to paint (GetUpdateRect), and the screen shows the
// header colour RGB(66, 44, 70) at a point of its header band and, in a window with the
// result and sheet lists, the list background inside each of them (the left edge of a row
// near the bottom of the results, which no row's text reaches, and the middle of the empty
// sheet list). A part not yet painted shows black under Xvfb, and the lists paint after the
// window itself, so the header alone would stop the clock before the controls are drawn.
// The program is then ended (it was started here, so by its handle). Each program's
// minimum, median and maximum start are reported.
// Private memory is what Wine reports as the process's PagefileUsage (its resident anonymous
// memory: Wine 8 leaves PrivateUsage at 0, and file-mapped pages, such as a catalog read where
// it is mapped, are not in it), the larger of a reading at first paint and one a second later.
// The starts come in rounds of a few starts of each program, so that beside the ratio of all
// starts each round's own ratio says how often a round met a goal.
// Usage: startup_bench.exe <rounds> <starts a round> <key> <exe> <window class>
//                          [<key> <exe> <class> ...]
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_results.h"
#include "ui/painting_win32.h"
#include "platform/platform.h"
#include "ui/control_ids.h"
#include "ui/tray_rules.h"

namespace {

constexpr POINT HEADER_POINT = {8, 40};  // client pixels, inside the header band at any scale
constexpr DWORD GIVE_UP_MS = 60000;

struct Program {
    std::string key;
    std::wstring exe;
    std::wstring windowClass;
    std::vector<double> startMs;
    std::vector<double> privateMb;
    std::vector<double> workingSetMb;
};

std::string narrow(const std::wstring& text) {
    return wideToUtf8(WideView(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

COLORREF screenPixel(HWND window, POINT at) {
    ClientToScreen(window, &at);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

BOOL CALLBACK findUnpaintedChild(HWND child, LPARAM found) {
    if (!GetUpdateRect(child, nullptr, FALSE))
        return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// The list's background at `at` (list client pixels; negative counts from the far edge).
bool showsListBackground(HWND list, int x, int y) {
    RECT client;
    if (!GetClientRect(list, &client) || client.right <= 0 || client.bottom <= 0)
        return false;
    POINT at = {x < 0 ? client.right + x : x, y < 0 ? client.bottom + y : y};
    return screenPixel(list, at) == GetSysColor(COLOR_WINDOW);
}

bool painted(HWND window) {
    if (!IsWindowVisible(window) || GetUpdateRect(window, nullptr, FALSE))
        return false;
    bool unpaintedChild = false;
    EnumChildWindows(window, findUnpaintedChild, reinterpret_cast<LPARAM>(&unpaintedChild));
    if (unpaintedChild || screenPixel(window, HEADER_POINT) != HEADER_COLOUR)
        return false;
    HWND results = GetDlgItem(window, ID_RESULT_LIST);
    HWND sheet = GetDlgItem(window, ID_SHEET_LIST);
    if (!results || !sheet)
        return true;  // the bare window: no lists
    RECT sheetClient;
    GetClientRect(sheet, &sheetClient);
    return showsListBackground(results, 0, -8) &&
           showsListBackground(sheet, sheetClient.right / 2, sheetClient.bottom / 2);
}

// Private memory and working set in megabytes.
std::pair<double, double> memoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return {0, 0};
    return {counters.PagefileUsage / 1048576.0, counters.WorkingSetSize / 1048576.0};
}

// One start of the program; false when it did not show a painted window in time.
bool startOnce(Program& program, bool keep) {
    if (FindWindowW(program.windowClass.c_str(), nullptr)) {
        std::fprintf(stderr, "startup_bench: a window of %s is already open\n",
                     narrow(program.windowClass).c_str());
        return false;
    }
    std::wstring commandLine = L"\"" + program.exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const double start = nowSeconds();
    if (!CreateProcessW(program.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "startup_bench: cannot start %s\n", narrow(program.exe).c_str());
        return false;
    }
    bool shown = false;
    double seconds = 0;
    // A short sleep between looks, so that the looking does not crowd the server the starting
    // program talks to.
    while (nowSeconds() - start < GIVE_UP_MS / 1000.0) {
        HWND window = FindWindowW(program.windowClass.c_str(), nullptr);
        if (window && painted(window)) {
            seconds = nowSeconds() - start;
            shown = true;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0)
            break;  // it ended without a window
    }
    if (shown) {
        const auto [privateAtPaint, workingAtPaint] = memoryOf(process.hProcess);
        Sleep(1000);
        const auto [privateLater, workingLater] = memoryOf(process.hProcess);
        if (keep) {
            program.startMs.push_back(seconds * 1e3);
            program.privateMb.push_back(std::max(privateAtPaint, privateLater));
            program.workingSetMb.push_back(std::max(workingAtPaint, workingLater));
        }
    }
    // Its notification-area icon goes first, or the shell would keep one per start.
    if (HWND window = FindWindowW(program.windowClass.c_str(), nullptr)) {
        NOTIFYICONDATAW icon{};
        icon.cbSize = sizeof icon;
        icon.hWnd = window;
        icon.uID = TRAY_ICON_ID;
        Shell_NotifyIconW(NIM_DELETE, &icon);
    }
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The window goes with its process; wait for that before the next start.
    for (int i = 0; i < 5000 && FindWindowW(program.windowClass.c_str(), nullptr); ++i) Sleep(1);
    if (!shown)
        std::fprintf(stderr, "startup_bench: %s showed no painted window\n",
                     narrow(program.exe).c_str());
    return shown;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6 || (argc - 3) % 3 != 0) {
        std::fprintf(stderr,
                     "usage: startup_bench.exe <rounds> <starts a round> <key> <exe> "
                     "<window class> ...\n");
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    const int startsPerRound = std::max(1, _wtoi(argv[2]));
    std::vector<Program> programs;
    for (int i = 3; i + 2 < argc; i += 3) {
        Program program;
        program.key = narrow(argv[i]);
        program.exe = argv[i + 1];
        program.windowClass = argv[i + 2];
        programs.push_back(program);
    }

    // Start 0 warms the prefix up and is not kept; the order turns round every start.
    const int starts = rounds * startsPerRound;
    for (int start = 0; start <= starts; ++start) {
        std::vector<Program*> order;
        for (Program& p : programs) order.push_back(&p);
        if (start % 2)
            std::reverse(order.begin(), order.end());
        for (Program* p : order)
            if (!startOnce(*p, start > 0))
                return 1;
    }
    for (const Program& p : programs) {
        const auto [fastest, slowest] = std::minmax_element(p.startMs.begin(), p.startMs.end());
        printResult("wine.start." + p.key + "_ms", median(p.startMs), "ms", narrow(p.exe));
        printResult("wine.start." + p.key + "_min_ms", *fastest, "ms", narrow(p.exe));
        printResult("wine.start." + p.key + "_max_ms", *slowest, "ms", narrow(p.exe));
        printResult("wine.private." + p.key + "_mb", median(p.privateMb), "MB", narrow(p.exe));
        printResult("wine.working_set." + p.key + "_mb", median(p.workingSetMb), "MB",
                    narrow(p.exe));
    }
    // Each program against each other one start by start within a round: the two starts of a
    // round lie a few hundred milliseconds apart, so the machine's load, which moves single
    // starts by more than a tenth, weighs on both alike. The median of those ratios, and the
    // median of each round's.
    for (const Program& p : programs)
        for (const Program& base : programs) {
            if (&p == &base)
                continue;
            std::vector<double> ratios;
            for (size_t r = 0; r < p.startMs.size() && r < base.startMs.size(); ++r)
                ratios.push_back(p.startMs[r] / base.startMs[r]);
            const std::string key = "wine.start." + p.key + "_per_" + base.key;
            printResult(key, median(ratios), "x");
            for (int round = 0; round < rounds; ++round) {
                const auto first =
                    ratios.begin() + std::min<size_t>(ratios.size(), round * startsPerRound);
                const auto last =
                    ratios.begin() + std::min<size_t>(ratios.size(), (round + 1) * startsPerRound);
                printResult(key + ".round_" + std::to_string(round + 1),
                            median(std::vector<double>(first, last)), "x");
            }
        }
    return 0;
}

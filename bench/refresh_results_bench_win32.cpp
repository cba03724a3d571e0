// refreshResults under Wine on the state with the most sections: the name test with
// FindNLSStringEx and the refill of a real list box, and the name test alone for comparison.
// Usage: refresh_results_bench.exe [catalog file]; the default is WAYLEDGER_TEST_CATALOG.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "bench/largest_state.h"
#include "platform/platform.h"
#include "sheet/mileage_sheet.h"
#include "sheet/road_search.h"
#include "ui/results_win32.h"
#include "tests/support/sheet_window_win32.h"

namespace {

constexpr int RUNS = 15;

double nowSeconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The median of RUNS timed runs after one warm-up run, in seconds.
template <typename Work>
double medianSeconds(Work work) {
    work();
    std::vector<double> times;
    for (int i = 0; i < RUNS; ++i) {
        const double start = nowSeconds();
        work();
        times.push_back(nowSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : std::getenv("WAYLEDGER_TEST_CATALOG");
    if (!path || !*path) {
        std::fprintf(stderr, "usage: refresh_results_bench.exe <catalog file>\n");
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> container((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    LargestState largest = largestState(container);
    if (largest.catalog.empty()) {
        std::fprintf(stderr, "no readable catalog at %s\n", path);
        return 1;
    }
    const size_t names = largest.catalog.size();
    std::printf("state %s, %zu sections; median of %d runs\n",
                wideToUtf8(StateTable[largest.stateIndex].postalCode).c_str(), names, RUNS);
    std::printf("%-10s %8s %14s %14s %16s %16s\n", "query", "listed", "refresh ms",
                "refresh us/name", "name test ms", "name test us/name");

    SheetWindow window;
    MainWindow& w = window.state;
    w.catalog.stateIndex = largest.stateIndex;
    w.catalog.roads = std::move(largest.catalog);
    const char16_t* queries[] = {u"", u"main", u"US Hwy", u"Peña", u"zzzz"};
    for (const char16_t* query : queries) {
        const WideString text = query;
        setWindowText(w.results.searchEdit, text);
        const double refresh = medianSeconds([&] { refreshResults(w); });
        const LRESULT listed = SendMessageW(w.results.resultList, LB_GETCOUNT, 0, 0);
        const double nameTest =
            medianSeconds([&] { return matchingPositions(w.catalog.roads, text).size(); });
        std::printf("%-10s %8ld %14.2f %14.3f %16.2f %16.3f\n",
                    text.empty() ? "(empty)" : wideToUtf8(text).c_str(), static_cast<long>(listed),
                    refresh * 1e3, refresh * 1e6 / static_cast<double>(names), nameTest * 1e3,
                    nameTest * 1e6 / static_cast<double>(names));
    }
    return 0;
}

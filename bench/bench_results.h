#pragma once
// Timing and reporting shared by the benchmark programs of both builds. A program measures
// each figure several times, interleaving the things it compares so that a noisy moment hits
// both alike, and prints one RESULT line per figure with the median:
//   RESULT <tab> key <tab> value <tab> unit <tab> note
// scripts/bench.sh collects these lines and forms the table.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

inline double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

template <typename Work>
double secondsOf(Work&& work) {
    const double start = nowSeconds();
    work();
    return nowSeconds() - start;
}

// NaN when there are no values, so that a figure with no sample prints as missing (nan),
// never as a time of 0.
inline double median(std::vector<double> values) {
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline void printResult(const std::string& key, double value, const char* unit,
                        const std::string& note = "") {
    std::printf("RESULT\t%s\t%.6g\t%s\t%s\n", key.c_str(), value, unit, note.c_str());
    std::fflush(stdout);
}

// Several timed samples of one figure, in milliseconds.
struct Samples {
    Samples(std::string k, std::string n) : key(std::move(k)), note(std::move(n)) {}
    std::string key;
    std::string note;
    std::vector<double> ms;
    void add(double seconds) { ms.push_back(seconds * 1e3); }
    // The median, and beside it the fastest and the slowest sample (key_min, key_max).
    void print() const {
        printResult(key, median(ms), "ms", note);
        const std::string stem =
            key.size() > 3 && key.ends_with("_ms") ? key.substr(0, key.size() - 3) : key;
        if (!ms.empty()) {
            printResult(stem + "_min_ms", *std::min_element(ms.begin(), ms.end()), "ms");
            printResult(stem + "_max_ms", *std::max_element(ms.begin(), ms.end()), "ms");
        }
    }
};

#pragma once
// The benchmark process's private memory as Wine reports it: PagefileUsage, its resident
// anonymous memory (see the start-up benchmark for why not PrivateUsage), in MB.
#include <windows.h>

#include <psapi.h>

#include <cmath>

// NaN when the system cannot say.
inline double privateMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return std::nan("");
    return counters.PagefileUsage / 1048576.0;
}

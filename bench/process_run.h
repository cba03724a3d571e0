#pragma once
// Whole-process runs for the benchmarks that compare with other programs: the program is
// started, waited for and timed from outside, its output thrown away.
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

struct ProgramRun {
    bool ok = false;          // it ran and ended with status 0
    double cpuSeconds = 0.0;  // user and system time of the process and its threads
};

// Runs the program; with `cpu` at 0 or above, on that one processor alone (the child starts
// with the affinity this process has while it is started).
inline ProgramRun runProgramMeasured(const std::vector<std::string>& arguments, int cpu = -1) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    cpu_set_t own;
    const bool pin = cpu >= 0 && sched_getaffinity(0, sizeof own, &own) == 0;
    if (pin) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    pid_t child = 0;
    const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    if (pin)
        sched_setaffinity(0, sizeof own, &own);
    posix_spawn_file_actions_destroy(&actions);
    ProgramRun run;
    if (started != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return run;
}

// True when the program ran and ended with status 0.
inline bool runProgram(const std::vector<std::string>& arguments) {
    return runProgramMeasured(arguments).ok;
}

// The last processor this process may run on, or -1: where the one-processor runs go.
inline int lastUsableProcessor() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return -1;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &set))
            return cpu;
    return -1;
}

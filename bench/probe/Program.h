// SPDX-License-Identifier: MIT
// A program under measurement: started with a clean environment, its CPU time and the times its
// threads were put on a CPU read from /proc while it runs, its peak memory read when it ends.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Monotonic time in microseconds; every time the benchmark takes is on this clock.
long long nowUs();

struct ThreadTotals {
    long long cpuNs = 0;   // time on a CPU, all threads
    long long wakeups = 0; // times a thread was put on a CPU, all threads
};

struct ExitTotals {
    long peakRssKb = 0; // the program's own peak, read from /proc before it ends
    long long cpuUs = 0;
};

class Program {
public:
    // argv[0] is looked up on PATH when it has no slash; output goes to `log` (appended).
    Program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& log);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    long long startedUs() const { return startedUs_; }
    bool running();
    ThreadTotals totals() const;
    // Ends the program (SIGTERM, then SIGKILL after a grace period) and reaps it. The peak
    // memory is read first: the kernel's figure after the end would count the benchmark's own
    // memory too, which the child had until it started the program.
    ExitTotals stop();

private:
    pid_t pid_ = -1;
    long long startedUs_ = 0;
    bool reaped_ = false;
    ExitTotals exit_;
};

// The environment every measured program gets: the display, a private home and runtime folder,
// the search path and a UTF-8 locale; nothing of the caller's.
std::vector<std::string> cleanEnvironment(const std::string& display, const std::string& home,
                                          const std::string& runtimeDir);

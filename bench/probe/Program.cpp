// SPDX-License-Identifier: MIT
// Starting, watching and ending the measured programs.
#include "Program.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

// Starts a program as a child process, samples its threads through /proc while it runs, then ends
// and reaps it. The constructor forks and executes; from then on running(), totals() and stop()
// work on the stored pid. They share reaped_, which is set once the child has been waited for and
// keeps stop() and the destructor from signalling a pid that the system may have given to another
// process.
long long nowUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

namespace {
// The result borrows the strings' buffers, so `strings` must outlive it unchanged. execve() finds
// the end of each array by its null pointer.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const auto& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

std::string onPath(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // For "/a:/b" the first pass takes 0 to 2 and the second 3 to 5, as a missing colon is clamped
    // to the size; start then becomes 6 and ends the loop.
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    throw std::runtime_error(name + " is not installed (not found on PATH)");
}
} // namespace

Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& log) {
    if (argv.empty())
        throw std::runtime_error("no program to start");
    // The lookup happens before the fork, so a program that is not installed throws here and
    // leaves no child behind.
    std::vector<std::string> resolved = argv;
    resolved[0] = onPath(argv[0]);
    std::vector<char*> args = pointers(resolved);
    std::vector<char*> envp = pointers(env);
    const pid_t parent = getpid();
    // Taken before the fork, so times measured from startedUs() include the fork and the exec.
    startedUs_ = nowUs();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        // Nothing outlives the benchmark, even when it is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before prctl() took effect would send no signal any more; the changed
        // parent pid shows that case.
        if (getppid() != parent)
            _exit(127);
        const int in = open("/dev/null", O_RDONLY);
        const int out =
            open(log.empty() ? "/dev/null" : log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in >= 0)
            dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execve(args[0], args.data(), envp.data());
        // Reached only when execve() fails. Descriptor 2 already points to the log by then, so the
        // message lands there.
        std::fprintf(stderr, "cannot start %s: %s\n", args[0], std::strerror(errno));
        _exit(127);
    }
}

Program::~Program() {
    if (!reaped_)
        stop();
}

bool Program::running() {
    if (reaped_)
        return false;
    int status = 0;
    rusage usage{};
    // WNOHANG makes this return 0 while the child lives. The call that returns the pid also reaps
    // it, so its CPU time has to be kept now.
    if (wait4(pid_, &status, WNOHANG, &usage) == pid_) {
        reaped_ = true;
        exit_.cpuUs = usage.ru_utime.tv_sec * 1000000LL + usage.ru_utime.tv_usec +
                      usage.ru_stime.tv_sec * 1000000LL + usage.ru_stime.tv_usec;
        return false;
    }
    return true;
}

ThreadTotals Program::totals() const {
    ThreadTotals t;
    const std::string dir = "/proc/" + std::to_string(pid_) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return t;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        // A thread can end between the listing and this open; it is then left out of the sums.
        FILE* f = std::fopen((dir + "/" + e->d_name + "/schedstat").c_str(), "r");
        if (!f)
            continue;
        long long run = 0, wait = 0, slices = 0;
        if (std::fscanf(f, "%lld %lld %lld", &run, &wait, &slices) == 3) {
            t.cpuNs += run;
            t.wakeups += slices;
        }
        std::fclose(f);
    }
    closedir(d);
    return t;
}

ExitTotals Program::stop() {
    if (reaped_)
        return exit_;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            exit_.peakRssKb = std::atol(line.c_str() + 6);
    kill(pid_, SIGTERM);
    // Up to 300 waits of 10 ms, about 3 s, for the program to end by itself; running() does the
    // reaping.
    for (int i = 0; i < 300 && running(); ++i)
        usleep(10000);
    if (!reaped_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
    }
    return exit_;
}

std::vector<std::string> cleanEnvironment(const std::string& display, const std::string& home,
                                          const std::string& runtimeDir) {
    const char* path = std::getenv("PATH");
    return {
        "DISPLAY=" + display,
        "HOME=" + home,
        "XDG_RUNTIME_DIR=" + runtimeDir,
        std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
        "LANG=C.UTF-8",
        "QT_QPA_PLATFORM=xcb",
    };
}

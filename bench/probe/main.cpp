// SPDX-License-Identifier: MIT
// mendora-bench: Mendora against plain Qt programs and a raw Xlib window, on private X servers
// with openbox. Prints a Markdown table of medians. Start-up and the switch at "OK" run one at a
// time on one X server, Mendora and the references taking turns; the long runs (a minute idle,
// fifty ticks) each get an X server of their own and run side by side.
// Usage: mendora-bench --mendora PATH --refs DIR [--runs N] [--long-runs N] [--jobs N]
//                      [--idle-seconds S] [--ticks N] [--quick] [--only PARTS]
//                      [--pictures DIR] [--raw]
#include "Scenarios.h"

#include <poll.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

// Drives the whole benchmark from the command line to the printed tables and the exit status.
// Options are parsed first; start-up and switch runs then follow one another on a shared desktop,
// and the long jobs run in child processes that send their figures back through pipes. All results
// meet in one Series, keyed by part, subject and figure, which print() reads through Table to
// reduce each list of runs to medians and quartiles. Those keys are plain strings, so the names
// used in main(), in the measurements and in print() must agree, or a cell shows a dash.
struct Options {
    std::string mendora;
    std::string refs;
    int runs = 25;     // start-up and the switch
    int longRuns = 15; // ticks and idle
    int jobs = 0;
    Durations durations;
    std::string only; // parts to run, comma-separated; all when empty
    std::string pictures;
    bool warmUp = true;
    bool raw = false; // every run's figures too, not only the medians
};

// Since this never returns, the parsing lambdas need no value after calling it. Exit status 2
// keeps a wrong command line apart from status 1, which stands for failed measurements.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr,
                 "mendora-bench: %s\n"
                 "usage: mendora-bench --mendora PATH --refs DIR [--runs N] [--long-runs N]\n"
                 "                     [--jobs N]\n"
                 "                     [--idle-seconds S] [--ticks N] [--quick]\n"
                 "                     [--only startup,switch,countdown,all,idle,ticks]\n"
                 "                     [--pictures DIR] [--raw]\n",
                 why);
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves `i` on to the value, so that the loop does not take it for the next option.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                usage(("missing value after " + a).c_str());
            return argv[++i];
        };
        const auto number = [&]() {
            const std::string v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // `*end` is set when something follows the digits, as in "5x". An empty value passes
            // that test but yields 0, which the lower bound turns away.
            if (!end || *end || n < 1)
                usage(("not a positive number: " + v).c_str());
            return static_cast<int>(n);
        };
        if (a == "--mendora")
            o.mendora = value();
        else if (a == "--refs")
            o.refs = value();
        else if (a == "--runs")
            o.runs = number();
        else if (a == "--long-runs")
            o.longRuns = number();
        else if (a == "--jobs")
            o.jobs = number();
        else if (a == "--idle-seconds")
            o.durations.idleSeconds = number();
        else if (a == "--ticks")
            o.durations.ticks = number();
        else if (a == "--only")
            o.only = "," + value() + ",";
        else if (a == "--raw")
            o.raw = true;
        else if (a == "--pictures")
            o.pictures = value();
        else if (a == "--quick") {
            // One short pass of everything, to see that the benchmark still works.
            o.runs = 1;
            // Options take effect in the order given: "--quick --runs 3" makes three runs, while
            // "--runs 3 --quick" makes one.
            o.longRuns = 1;
            o.durations.idleSeconds = 1;
            o.durations.ticks = 3;
            o.warmUp = false;
        } else
            usage(("unknown option " + a).c_str());
    }
    if (o.mendora.empty() || o.refs.empty())
        usage("--mendora and --refs are needed");
    // Zero can only mean that --jobs was not given, as number() refuses it. sysconf() may return
    // -1, hence the lower bound of one job.
    if (o.jobs == 0)
        o.jobs = std::max(1, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    return o;
}

// Figures of all runs: part → subject → figure → one value per run.
using Series =
    std::map<std::string, std::map<std::string, std::map<std::string, std::vector<double>>>>;

void add(Series& s, const std::string& part, const std::string& who, const Figures& f) {
    // The map levels are created on first use, and values stay in the order of the calls. A run
    // that lacks a figure adds nothing, so lists of one subject can differ in length.
    for (const auto& [name, value] : f)
        s[part][who][name].push_back(value);
}

double median(std::vector<double> v) {
    if (v.empty())
        return std::nan("");
    // Sorts its own copy, because the series must keep its order for --raw. With an even count the
    // two middle values are averaged: 1, 2, 3, 4 gives 2.5.
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value below which a share `q` of the values lies (linear between neighbours).
double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    // A position between two sorted values: for 10, 20, 30, 40 and q = 0.25 it is 0.75, which
    // gives 10 + 10 × 0.75 = 17.5. `hi` is clamped for q = 1 and for a single value, where there
    // is no upper neighbour.
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Mendora's figure over each reference's, run by run: the two ran in the same minute of the
// machine, so the ratio of one run is fair where the ratio of two medians mixes minutes.
void addRatios(Series& s, const std::string& part, const Figures& m, const std::string& ref,
               const Figures& r) {
    // Only figures that both runs reported are compared, and a reference of zero is skipped, as it
    // allows no ratio. The result is filed under the reference's name: "startup_ratio",
    // "QMainWindow", "painted".
    for (const auto& [name, value] : m) {
        const auto other = r.find(name);
        if (other != r.end() && other->second > 0)
            s[part + "_ratio"][ref][name].push_back(value / other->second);
    }
}

// `kind` has two uses: it selects the course of measureLong(), and it is the part under which
// runLong() files the figures.
struct LongJob {
    Subject who;
    std::string kind;
    bool mendora;
};

// Runs the long jobs in child processes, `parallel` at a time; each child reports its figures
// as "name value" lines on a pipe.
void runLong(const std::vector<LongJob>& jobs, int parallel, const Durations& d, Series& out) {
    // One child at work. `fd` is the read end of its pipe, and `text` collects the output, which
    // may arrive in several pieces.
    struct Running {
        pid_t pid;
        int fd;
        size_t job;
        std::string text;
    };
    std::vector<Running> running;
    size_t next = 0;
    while (next < jobs.size() || !running.empty()) {
        // Tops the children up to `parallel`, so a new job starts as soon as one has ended.
        // `parallel` must be at least 1: with 0 nothing would start and the outer loop would not
        // end.
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            int fds[2];
            if (pipe(fds) != 0)
                throw std::runtime_error("pipe");
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                std::ostringstream text;
                int status = 0;
                // An exception must not leave the child's branch: it would unwind into the child's
                // copy of main(), which would go on as if it were the parent.
                try {
                    const LongJob& j = jobs[next];
                    // The stream writes six significant digits, so 12345.678 arrives as 12345.7.
                    // Figure names must hold no blanks, because the parent splits the lines at
                    // white space.
                    for (const auto& [name, value] : measureLong(j.who, j.kind, j.mendora, d))
                        text << name << ' ' << value << '\n';
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "mendora-bench: %s (%s): %s\n",
                                 jobs[next].who.name.c_str(), jobs[next].kind.c_str(), e.what());
                    status = 1;
                }
                const std::string s = text.str();
                if (write(fds[1], s.data(), s.size()) < 0)
                    status = 1;
                // Unlike exit(), this does not flush the stdio buffers copied from the parent, nor
                // run its exit handlers a second time.
                _exit(status);
            }
            // The parent must give up its write end, or read() would never report the end of the
            // child's output. Doing so before the next fork also keeps later children from
            // inheriting it.
            close(fds[1]);
            running.push_back({pid, fds[0], next++, {}});
        }
        // Built anew in each round, so that polls[i] belongs to running[i] in the loop below.
        std::vector<pollfd> polls;
        for (const Running& r : running)
            polls.push_back({r.fd, POLLIN, 0});
        poll(polls.data(), polls.size(), 1000);
        // Goes backwards because a finished child is erased on the way: only entries already
        // visited move, and the lower indices still match `polls`.
        for (size_t i = running.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP)))
                continue;
            char buffer[4096];
            // POLLHUP can be reported while output is still unread. The child therefore counts as
            // finished only when read() has nothing more to give, and data read before that is
            // just collected.
            const ssize_t n = read(running[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                running[i].text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            close(running[i].fd);
            int status = 0;
            // The pipe has ended, so this wait is for the child's exit; it also keeps finished
            // children from piling up as zombies.
            waitpid(running[i].pid, &status, 0);
            const LongJob& j = jobs[running[i].job];
            Figures f;
            std::istringstream lines(running[i].text);
            std::string name;
            double value = 0;
            while (lines >> name >> value)
                f[name] = value;
            // Figures count only if the child exited normally with status 0. Otherwise they are
            // dropped and a single "failed" entry is stored, which print() adds up later.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                add(out, j.kind, j.who.name, f);
            else
                add(out, j.kind, j.who.name, {{"failed", 1}});
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
}

std::string cpuName() {
    // The entries repeat for each processor, so the first match is enough. The text starts two
    // characters after the colon's position, past the colon and the blank.
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0)
            return line.substr(line.find(':') + 2);
    return "unknown CPU";
}

// --- The table --------------------------------------------------------------------------------

std::string fmt(double v, int decimals = 1) {
    // NaN is the mark for "no value" throughout the table code: median(), quantile() and
    // Table::at() return it, and here it becomes a dash.
    if (std::isnan(v))
        return "–";
    char s[32];
    std::snprintf(s, sizeof s, "%.*f", decimals, v);
    return s;
}

// Read-only lookups in the series for print(). It keeps a reference, so the series must outlive
// it. Missing parts, subjects or figures are normal, for instance after --only, and give NaN, a
// null pointer or a dash instead of an exception.
class Table {
public:
    explicit Table(const Series& s) : s_(s) {}
    double at(const std::string& part, const std::string& who, const std::string& figure) const {
        const auto p = s_.find(part);
        if (p == s_.end())
            return std::nan("");
        const auto w = p->second.find(who);
        if (w == p->second.end())
            return std::nan("");
        const auto f = w->second.find(figure);
        return f == w->second.end() ? std::nan("") : median(f->second);
    }
    const std::vector<double>* values(const std::string& part, const std::string& who,
                                      const std::string& figure) const {
        // The pointer leads into the series itself and is null if any of the three levels is
        // missing. count() and at() are used since operator[] would insert entries and does not
        // work on a const map.
        const auto p = s_.find(part);
        if (p == s_.end() || !p->second.count(who) || !p->second.at(who).count(figure))
            return nullptr;
        return &p->second.at(who).at(figure);
    }
    // The middle half of a figure's runs, "a–b".
    std::string quartiles(const std::string& part, const std::string& who,
                          const std::string& figure, int decimals = 2) const {
        const std::vector<double>* v = values(part, who, figure);
        if (!v || v->empty())
            return "–";
        // The first and the third quartile, so single outliers among the runs do not widen the
        // span.
        return fmt(quantile(*v, 0.25), decimals) + "–" + fmt(quantile(*v, 0.75), decimals);
    }
    double highest(const std::string& part, const std::string& who,
                   const std::string& figure) const {
        const std::vector<double>* v = values(part, who, figure);
        return v && !v->empty() ? *std::max_element(v->begin(), v->end()) : std::nan("");
    }
    // The smallest and the largest value of some figures over all runs, "a to b".
    std::string range(const std::string& part, const std::string& who,
                      const std::vector<std::string>& figures) const {
        // Pools the values of all named figures before taking the extremes. A figure that some
        // runs did not reach simply adds fewer values.
        std::vector<double> all;
        const auto p = s_.find(part);
        if (p != s_.end() && p->second.count(who))
            for (const std::string& f : figures)
                if (p->second.at(who).count(f))
                    for (double v : p->second.at(who).at(f))
                        all.push_back(v);
        if (all.empty())
            return "–";
        const auto [lo, hi] = std::minmax_element(all.begin(), all.end());
        return fmt(*lo, 0) + " to " + fmt(*hi, 0);
    }
    // Runs in which a figure was above zero, "k of n".
    std::string runsWith(const std::string& part, const std::string& who,
                         const std::string& figure) const {
        const auto p = s_.find(part);
        if (p == s_.end() || !p->second.count(who) || !p->second.at(who).count(figure))
            return "–";
        const auto& v = p->second.at(who).at(figure);
        // "n" is the number of runs that reported the figure, not the number asked for. If none
        // did, the dash returned above keeps the target check from reading it as "0 of n".
        const long k = std::count_if(v.begin(), v.end(), [](double x) { return x > 0; });
        return std::to_string(k) + " of " + std::to_string(v.size());
    }

private:
    const Series& s_;
};

// Prints the tables and the targets; returns the number of runs that failed.
size_t print(const Series& s, const Options& o) {
    const Table t(s);
    utsname u{};
    uname(&u);
    std::printf("Machine: %s, %ld CPUs, Linux %s; Xvfb 1280x1024x24 with openbox; Qt %s.\n",
                cpuName().c_str(), sysconf(_SC_NPROCESSORS_ONLN), u.release, MENDORA_BENCH_QT);
    std::printf("Medians. Start-up and the switch: %d runs on one X server, Mendora and the "
                "references in turn in every run; a ratio is the median of the runs' own ratios, "
                "with the middle half of them in brackets. Ticks and idle: %d runs, an X server "
                "each, %d side by side; %d ticks, %d s idle (per minute scaled from that). Every "
                "desktop has a session bus of its own.\n\n",
                o.runs, o.longRuns, o.jobs, o.durations.ticks, o.durations.idleSeconds);

    // These are lookup keys as well as names: they must match the names in startupRefs in main(),
    // in the order of the table's columns.
    const char* refs[] = {"QMainWindow", "Same window", "QWidget", "Xlib"};
    std::printf("| Start-up | Mendora | QMainWindow | ratio | same window, plain Qt | ratio | "
                "QWidget | ratio | Xlib | ratio |\n"
                "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    // Gives a cell such as "1.02 [0.99–1.05]": the median of the ratios stored by addRatios(),
    // then their middle half.
    const auto ratio = [&t](const std::string& part, const char* ref, const char* figure) {
        return fmt(t.at(part + "_ratio", ref, figure), 2) + " [" +
               t.quartiles(part + "_ratio", ref, figure) + "]";
    };
    const struct {
        const char* figure;
        const char* label;
    } startup[] = {{"mapped", "exec → main window mapped (ms)"},
                   {"painted", "exec → main window painted (ms)"},
                   {"cpu", "CPU time until painted (ms)"},
                   {"rss", "peak resident memory (MiB)"}};
    for (const auto& row : startup) {
        const double m = t.at("startup", "Mendora", row.figure);
        std::printf("| %s | %s |", row.label, fmt(m).c_str());
        for (const char* r : refs)
            std::printf(" %s | %s |", fmt(t.at("startup", r, row.figure)).c_str(),
                        ratio("startup", r, row.figure).c_str());
        std::printf("\n");
    }

    std::printf("\n| The switch at \"OK\" | Mendora | plain Qt switch | ratio |\n"
                "|---|--:|--:|--:|\n");
    // The last three figures can be zero in a normal run, where a ratio would say nothing, so
    // their ratio cell stays empty.
    const struct {
        const char* figure;
        const char* label;
        bool ratio;
    } sw[] = {{"black", "click → first black full-screen frame (ms)", true},
              {"final", "click → settled full-screen picture (ms)", true},
              {"between", "distinct frames in between (before the black one)", false},
              {"rects", "rectangles drawn in the first 500 ms", false},
              {"unmapped", "window unmapped during the switch (ms)", false}};
    for (const auto& row : sw) {
        const double m = t.at("switch", "Mendora", row.figure);
        const double r = t.at("switch", "Qt switch", row.figure);
        std::printf("| %s | %s | %s | %s |\n", row.label, fmt(m).c_str(), fmt(r).c_str(),
                    row.ratio ? ratio("switch", "Qt switch", row.figure).c_str() : "");
    }
    std::printf("| click on \"Healing\" → the healing window painted, its first show (ms) | %s | "
                "| |\n",
                fmt(t.at("switch", "Mendora", "open")).c_str());
    std::printf("| runs with a frame in between showing the desktop | %s | %s | |\n",
                t.runsWith("switch", "Mendora", "desktop").c_str(),
                t.runsWith("switch", "Qt switch", "desktop").c_str());
    std::printf("| runs with a frame in between showing a new title bar | %s | %s | |\n",
                t.runsWith("switch", "Mendora", "titlebar").c_str(),
                t.runsWith("switch", "Qt switch", "titlebar").c_str());

    std::printf("\n| Ticks on screen | Mendora | Mendora, six windows, both countdowns | "
                "Qt precise timer | Qt coarse timer |\n|---|--:|--:|--:|--:|\n");
    // Each column is a pair of keys, the job's kind and the subject's name. Both timer variants of
    // the reference share the part "ticks" and differ only by name.
    const struct {
        const char* part;
        const char* who;
    } tickCols[] = {{"countdown", "Mendora"},
                    {"all", "Mendora"},
                    {"ticks", "Qt switch"},
                    {"ticks", "Qt switch coarse"}};
    // With fewer than two ticks tickFigures() writes "ticks_seen" alone, so this last row tells
    // why the rows above it may be built on fewer runs.
    const struct {
        const char* figure;
        const char* label;
        int decimals;
    } tickRows[] = {{"tick_worst", "worst error against k × 1000 ms after the first (ms)", 1},
                    {"tick_growth", "growth of the error over the run (ms)", 1},
                    {"tick_first", "first tick against click + 1000 ms (ms)", 1},
                    {"tick_wakeups", "wake-ups per tick", 1},
                    {"tick_cpu", "CPU time per tick (ms)", 2},
                    {"ticks_seen", "ticks seen", 0}};
    for (const auto& row : tickRows) {
        std::printf("| %s |", row.label);
        for (const auto& c : tickCols)
            std::printf(" %s |", fmt(t.at(c.part, c.who, row.figure), row.decimals).c_str());
        std::printf("\n");
    }
    std::printf("| ticks 1 to 5 against click + k × 1000 ms, all runs (ms) |");
    for (const auto& c : tickCols)
        std::printf(" %s |",
                    t.range(c.part, c.who,
                            {"tick_late1", "tick_late2", "tick_late3", "tick_late4", "tick_late5"})
                        .c_str());
    std::printf("\n");

    // The names openAll() writes, which adds "_cpu" for the CPU time. The list is used again
    // further down to find the slowest window for the targets.
    const struct {
        const char* figure;
        const char* label;
    } opens[] = {{"open_healing", "healing, by its button"},
                 {"open_past", "past healing, by its button"},
                 {"open_coding", "coding, by its button"},
                 {"open_about", "about, by the File menu's A"},
                 {"open_help", "help, by the File menu's H"}};
    std::printf("\n| First show of each hidden window: release → painted (ms), beside five "
                "other runs | median | middle half | highest | the program's CPU time until "
                "painted (ms), median |\n|---|--:|--:|--:|--:|\n");
    for (const auto& row : opens)
        std::printf("| %s | %s | %s | %s | %s |\n", row.label,
                    fmt(t.at("all", "Mendora", row.figure)).c_str(),
                    t.quartiles("all", "Mendora", row.figure, 1).c_str(),
                    fmt(t.highest("all", "Mendora", row.figure)).c_str(),
                    fmt(t.at("all", "Mendora", std::string(row.figure) + "_cpu")).c_str());
    std::printf("\n| The File menu: Alt+F → painted (ms), beside five other runs | median | middle "
                "half | highest |\n|---|--:|--:|--:|\n");
    for (const auto& row : {std::pair{"open_about_menu", "first opening, before about"},
                            std::pair{"open_help_menu", "second opening, before help"}})
        std::printf("| %s | %s | %s | %s |\n", row.second,
                    fmt(t.at("all", "Mendora", row.first)).c_str(),
                    t.quartiles("all", "Mendora", row.first, 1).c_str(),
                    fmt(t.highest("all", "Mendora", row.first)).c_str());

    std::printf("\n| Idle | Mendora, main window | Mendora, six windows | Mendora, six windows, "
                "after the past healing has ended (its timer runs on by design) | QMainWindow "
                "|\n|---|--:|--:|--:|--:|\n");
    // Four situations from three kinds of job: "countdown" idles with only the main window before
    // its healing, "all" idles twice, under "idle_" and then "after_", and "idle" is the plain
    // reference.
    for (const char* figure : {"wakeups", "cpu"}) {
        const std::string f = std::string("idle_") + figure;
        std::printf(
            "| %s | %s | %s | %s | %s |\n",
            std::strcmp(figure, "cpu") == 0 ? "CPU time per minute (ms)" : "wake-ups per minute",
            fmt(t.at("countdown", "Mendora", f)).c_str(), fmt(t.at("all", "Mendora", f)).c_str(),
            fmt(t.at("all", "Mendora", std::string("after_") + figure)).c_str(),
            fmt(t.at("idle", "QMainWindow", f)).c_str());
    }

    // The targets, told and not enforced: the figures vary from machine to machine.
    const auto verdict = [](bool met) { return met ? "met" : "missed"; };
    // Comparisons with NaN are false, so a ratio that was not measured leads to "missed" and not
    // to "met".
    const double startRatio = t.at("startup_ratio", "QMainWindow", "painted");
    const double memRatio = t.at("startup_ratio", "QMainWindow", "rss");
    const double switchRatio = t.at("switch_ratio", "Qt switch", "black");
    // std::max keeps its first argument when the second is NaN, so windows without a figure are
    // passed over. If none has one this stays 0, which the check for more than 0 below turns into
    // "missed".
    double slowestOpen = 0;
    for (const auto& row : opens)
        slowestOpen = std::max(slowestOpen, t.at("all", "Mendora", row.figure));
    const std::string desktop = t.runsWith("switch", "Mendora", "desktop");
    const std::string title = t.runsWith("switch", "Mendora", "titlebar");
    const double worst =
        std::max(t.at("countdown", "Mendora", "tick_worst"), t.at("all", "Mendora", "tick_worst"));
    // The sign is dropped because ticks that drift early are as wrong as ticks that drift late: -3
    // ms alone and 1 ms with six windows count as 3 ms and miss the limit of 2.
    const double growth = std::max(std::fabs(t.at("countdown", "Mendora", "tick_growth")),
                                   std::fabs(t.at("all", "Mendora", "tick_growth")));
    const double idle = std::max(t.at("countdown", "Mendora", "idle_wakeups"),
                                 t.at("all", "Mendora", "idle_wakeups"));
    // Qt wakes a program once, 30 s after its first button was drawn, to trim its pixmap cache;
    // the program's own code is what must add nothing to a plain Qt program's wake-ups.
    const double plainIdle = t.at("idle", "QMainWindow", "idle_wakeups");
    std::printf("\nTargets:\n");
    std::printf("- exec → painted at most 1.05 x QMainWindow, the median of the runs' ratios: %s "
                "(%s)\n",
                fmt(startRatio, 2).c_str(), verdict(startRatio <= 1.05));
    std::printf("- peak memory at most 1.05 x QMainWindow: %s (%s)\n", fmt(memRatio, 2).c_str(),
                verdict(memRatio <= 1.05));
    std::printf("- each hidden window's first show within one frame (16 ms): the slowest median "
                "%s ms (%s)\n",
                fmt(slowestOpen).c_str(), verdict(slowestOpen > 0 && slowestOpen < 16));
    std::printf("- \"OK\" to black at most 1.05 x the plain Qt switch: %s (%s)\n",
                fmt(switchRatio, 2).c_str(), verdict(switchRatio <= 1.05));
    // rfind() with position 0 tests only the start of the text, so "0 of 25" passes while "10 of
    // 25" and a dash do not.
    std::printf("- no frame in between showing the desktop or a title bar: desktop in %s runs, "
                "title bar in %s (%s)\n",
                desktop.c_str(), title.c_str(),
                verdict(desktop.rfind("0 of", 0) == 0 && title.rfind("0 of", 0) == 0));
    std::printf("- ticks within 5 ms of k x 1000 ms, no growth: worst %s ms, growth %s ms (%s)\n",
                fmt(worst).c_str(), fmt(growth).c_str(), verdict(worst <= 5 && growth < 2));
    std::printf("- no wake-up while idle beyond a plain Qt program's: %s a minute against %s "
                "(%s)\n",
                fmt(idle).c_str(), fmt(plainIdle).c_str(), verdict(idle <= plainIdle));

    // Runs that failed are counted, never silently left out of a median.
    size_t failed = 0;
    for (const auto& [part, subjects] : s)
        for (const auto& [who, figures] : subjects)
            if (figures.count("failed")) {
                // runLong() stores one entry per failed child, so the length of the list is the
                // number of failed runs.
                failed += figures.at("failed").size();
                std::printf("\n%s (%s): %zu run(s) failed\n", who.c_str(), part.c_str(),
                            figures.at("failed").size());
            }
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const std::string refs = o.refs + "/";
    const Subject mendora{"Mendora", {o.mendora}, "Mendora 1.0"};
    // print() looks the results up by these names, and the titles are what the measurements wait
    // for to recognise each program's window.
    const Subject startupRefs[] = {
        {"QMainWindow", {refs + "ref_main_window"}, "Reference main window"},
        {"Same window", {refs + "ref_same_window"}, "Reference same window"},
        {"QWidget", {refs + "ref_one_button"}, "Reference one button"},
        {"Xlib", {refs + "ref_xlib_floor"}, "Reference Xlib"},
    };
    // The same program serves twice, with its timer type as an argument. Only the precise one
    // takes part in the switch comparison; the coarse one appears in the ticks alone.
    const Subject qtSwitch{"Qt switch", {refs + "ref_switch", "precise"}, "Reference switch"};
    const Subject qtCoarse{"Qt switch coarse", {refs + "ref_switch", "coarse"}, "Reference switch"};
    // parse() put commas around the list, so only whole names match: ",countdown,all," contains
    // ",all," but a part of a word is not found. An empty list selects everything.
    const auto wanted = [&o](const char* part) {
        return o.only.empty() || o.only.find(std::string(",") + part + ",") != std::string::npos;
    };
    setPictureFolder(o.pictures);
    Series series;
    try {
        if (wanted("startup") || wanted("switch")) {
            // Shared by all start-up and switch runs. Both objects live only in this block, so
            // they are destroyed before runLong() forks its children.
            Desktop desktop(1280, 1024);
            Observer screen(desktop.display());
            screen.prepareDesktop();
            std::vector<Subject> turn{mendora};
            turn.insert(turn.end(), std::begin(startupRefs), std::end(startupRefs));
            // One unmeasured start each, so that no run pays for cold caches.
            for (size_t i = 0; i < turn.size() && o.warmUp; ++i)
                measureStartup(desktop, screen, turn[i]);
            // The rotation comes before the measuring, so run 1 starts with QMainWindow and has
            // Mendora last; with five programs Mendora goes first in run 5.
            for (int run = 0; run < o.runs; ++run) {
                std::fprintf(stderr, "run %d of %d: start-up and switch\n", run + 1, o.runs);
                // Each run starts with another program, so none always goes first.
                std::rotate(turn.begin(), turn.begin() + 1, turn.end());
                if (wanted("startup")) {
                    // Collects the whole round first: Mendora's place in it changes, and the
                    // ratios need its figures together with those of each reference.
                    std::map<std::string, Figures> thisRun;
                    for (const Subject& s : turn) {
                        thisRun[s.name] = measureStartup(desktop, screen, s);
                        add(series, "startup", s.name, thisRun[s.name]);
                    }
                    for (const Subject& r : startupRefs)
                        addRatios(series, "startup", thisRun[mendora.name], r.name,
                                  thisRun[r.name]);
                }
                const bool mendoraFirst = run % 2 == 0;
                std::map<std::string, Figures> switches;
                for (int i = 0; i < 2 && wanted("switch"); ++i) {
                    // Lets the two take turns at going first. In run 0 mendoraFirst is true, so i
                    // = 0 gives Mendora and i = 1 the reference; in run 1 it is false and the
                    // order is reversed.
                    const bool m = (i == 0) == mendoraFirst;
                    const Subject& s = m ? mendora : qtSwitch;
                    switches[s.name] = measureSwitch(desktop, screen, s, m);
                    add(series, "switch", s.name, switches[s.name]);
                }
                if (wanted("switch"))
                    addRatios(series, "switch", switches[mendora.name], qtSwitch.name,
                              switches[qtSwitch.name]);
            }
        }
        std::vector<LongJob> jobs;
        for (int run = 0; run < o.longRuns; ++run) {
            // The kinds are interleaved run by run, so jobs of different kinds run beside each
            // other instead of one kind at a time. measureLong() has no branch of its own for
            // "ticks": it goes straight to the click on the first window, without an idle period.
            const LongJob each[] = {{mendora, "countdown", true},
                                    {qtSwitch, "ticks", false},
                                    {mendora, "all", true},
                                    {startupRefs[0], "idle", false},
                                    {qtCoarse, "ticks", false}};
            for (const LongJob& j : each)
                if (wanted(j.kind.c_str()))
                    jobs.push_back(j);
        }
        if (!jobs.empty()) {
            std::fprintf(stderr, "ticks and idle: %zu runs, %d at a time\n", jobs.size(), o.jobs);
            runLong(jobs, o.jobs, o.durations, series);
        }
    } catch (const std::exception& e) {
        // A failed start-up or switch run ends the benchmark here without any tables. A failed
        // long job does not come this way: its child reports it, and the other jobs go on.
        std::fprintf(stderr, "mendora-bench: %s\n", e.what());
        return 1;
    }
    const size_t failed = print(series, o);
    if (o.raw) {
        std::printf("\nEvery run, in order:\n");
        // The maps sort the names, while each list keeps the order in which add() was called. For
        // the long jobs that is the order in which the children finished, not the order in which
        // they were started.
        for (const auto& [part, subjects] : series)
            for (const auto& [who, figures] : subjects)
                for (const auto& [figure, values] : figures) {
                    std::printf("%s / %s / %s:", part.c_str(), who.c_str(), figure.c_str());
                    for (double v : values)
                        std::printf(" %s", fmt(v).c_str());
                    std::printf("\n");
                }
    }
    // A benchmark whose runs failed has measured something else than it says.
    return failed ? 1 : 0;
}

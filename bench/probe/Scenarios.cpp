// SPDX-License-Identifier: MIT
// What each measurement does on screen, and how its figures are read from the recorded frames.
// "Painted" means final: the first frame after which the screen no longer changes.
#include "Scenarios.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace {

// Where Mendora's controls are, in its windows' client areas (forms/Unit1.form, Unit2.form,
// Unit3.form): button centres. The main window's menu bar sits above its designed client area.
constexpr int kMainClientHeight = 241;
constexpr int kMainButtonX = 104 + 37;
constexpr int kHealingButtonY = 109 + 12;
constexpr int kPastButtonY = 149 + 12;
constexpr int kCodingButtonY = 189 + 12;
constexpr int kOkX = 8 + 50 + 37;
constexpr int kHealingOkY = 8 + 122 + 12;
constexpr int kPastOkY = 8 + 114 + 12;
// The reference switch puts its "OK" where the healing window has it.

constexpr int kAppearMs = 20000;
constexpr int kQuietMs = 500;
constexpr int kSwitchQuietMs = 400;

std::string pictureFolder;

double ms(long long us) {
    return static_cast<double>(us) / 1000.0;
}

Window need(Observer& screen, Window w, const std::string& what) {
    if (!w) {
        if (!pictureFolder.empty())
            screen.save(pictureFolder + "/failed.ppm", screen.snapshot());
        throw std::runtime_error(what + " did not appear");
    }
    return w;
}

void clickAt(Observer& screen, Window w, int x, int y) {
    const Rect g = screen.geometry(w);
    screen.pointerTo(g.x + x, g.y + y);
    screen.settle(150, 2000);
    screen.click();
}

int menuBarHeight(Observer& screen, Window main) {
    return screen.geometry(main).h - kMainClientHeight;
}

// Index of the first frame from which the screen stays as it ends, or -1 if nothing changed.
int firstSettledFrame(const Observer& screen) {
    const auto& frames = screen.frames();
    if (frames.empty())
        return -1;
    Replay replay(screen);
    for (const Frame& f : frames)
        replay.apply(f);
    const std::vector<uint32_t> last = replay.picture();
    Replay again(screen);
    int settled = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
        again.apply(frames[i]);
        if (again.picture() == last) {
            if (settled < 0)
                settled = static_cast<int>(i);
        } else {
            settled = -1;
        }
    }
    return settled;
}

uint64_t digest(const std::vector<uint32_t>& p) {
    uint64_t h = 1469598103934665603ULL;
    for (uint32_t v : p)
        h = (h ^ v) * 1099511628211ULL;
    return h;
}

bool isTitle(uint32_t c) {
    return c == kActiveTitleColour || c == kInactiveTitleColour;
}

} // namespace

void setPictureFolder(const std::string& folder) {
    pictureFolder = folder;
}

Figures measureStartup(Desktop& desktop, Observer& screen, const Subject& who) {
    screen.settle(200, 5000);
    screen.record();
    Program program(who.argv, desktop.environment(), desktop.log(who.name));
    screen.watchProgram = [&program] { return program.totals(); };
    const Window client = need(screen, screen.waitClient(who.title, kAppearMs), who.title);
    const bool quiet = screen.settle(kQuietMs, 15000);
    screen.stopRecording();
    screen.watchProgram = nullptr;

    Figures out;
    const int settled = firstSettledFrame(screen);
    if (!quiet || settled < 0)
        throw std::runtime_error(who.name + ": the screen did not settle");
    const Frame& painted = screen.frames()[static_cast<size_t>(settled)];
    out["painted"] = ms(painted.drawnUs - program.startedUs());
    out["cpu"] = static_cast<double>(painted.program.cpuNs) / 1e6;
    const Window frame = screen.topLevel(client);
    for (const WindowEvent& e : screen.windowEvents())
        if (e.mapped && (e.window == frame || e.window == client) && e.us > program.startedUs()) {
            out["mapped"] = ms(e.us - program.startedUs());
            break;
        }
    out["frames"] = static_cast<double>(screen.frames().size());
    out["rss"] = static_cast<double>(program.stop().peakRssKb) / 1024.0;
    screen.settle(200, 5000);
    return out;
}

Figures measureSwitch(Desktop& desktop, Observer& screen, const Subject& who, bool mendora) {
    screen.settle(200, 5000);
    Program program(who.argv, desktop.environment(), desktop.log(who.name));
    Window window = need(screen, screen.waitClient(who.title, kAppearMs), who.title);
    screen.settle(300, 10000);
    std::string title = who.title;
    Figures out;
    if (mendora) {
        // The healing window's first show: the click on "Healing" until it is painted.
        const Rect main = screen.geometry(window);
        screen.pointerTo(main.x + kMainButtonX,
                         main.y + menuBarHeight(screen, window) + kHealingButtonY);
        screen.settle(150, 2000);
        screen.press();
        screen.settle(150, 2000);
        screen.record();
        const long long openUs = screen.release();
        title = "Healing...";
        window = need(screen, screen.waitClient(title, kAppearMs), title);
        screen.settle(kQuietMs, 10000);
        screen.stopRecording();
        const int shown = firstSettledFrame(screen);
        if (shown >= 0)
            out["open"] = ms(screen.frames()[static_cast<size_t>(shown)].drawnUs - openUs);
    }
    const Rect g = screen.geometry(window);
    // The pointer rests on "OK" first, so that its hover look is in the idle picture.
    screen.pointerTo(g.x + kOkX, g.y + kHealingOkY);
    screen.settle(300, 5000);
    const Window oldFrame = screen.topLevel(window);
    screen.watch(window);
    // The button acts on its release; the pressed look belongs to the idle picture.
    screen.press();
    screen.settle(200, 5000);
    screen.record();
    const long long clickUs = screen.release();
    screen.settle(kSwitchQuietMs, 5000);
    screen.stopRecording();
    const Window full = screen.findClient(title);
    const Window newFrame = full ? screen.topLevel(full) : 0;

    const auto& frames = screen.frames();
    const std::vector<uint32_t>& idle = screen.base();
    Replay end(screen);
    for (const Frame& f : frames)
        end.apply(f);
    const std::vector<uint32_t> last = end.picture();
    const int settled = firstSettledFrame(screen);
    out["final"] = settled >= 0 ? ms(frames[static_cast<size_t>(settled)].drawnUs - clickUs) : 0;

    // Every distinct picture between the idle window and the first black full-screen one.
    Replay replay(screen);
    uint64_t previous = digest(idle);
    int between = 0, desktopShown = 0, titleShown = 0;
    bool black = false;
    for (const Frame& f : frames) {
        replay.apply(f);
        const std::vector<uint32_t>& p = replay.picture();
        const uint64_t now = digest(p);
        if (now == previous)
            continue;
        previous = now;
        if (!pictureFolder.empty())
            screen.save(pictureFolder + "/switch-" + who.name.substr(0, who.name.find(' ')) + "-" +
                            std::to_string(between + 1) + ".ppm",
                        p);
        bool allBlack = true;
        long desktopPixels = 0, titlePixels = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] != 0 && p[i] != last[i])
                allBlack = false;
            if (p[i] == kDesktopColour && idle[i] != kDesktopColour)
                ++desktopPixels;
            if (isTitle(p[i]) && !isTitle(idle[i]))
                ++titlePixels;
        }
        if (allBlack) {
            out["black"] = ms(f.drawnUs - clickUs);
            black = true;
            break;
        }
        ++between;
        desktopShown += desktopPixels > 0;
        titleShown += titlePixels > 0;
    }
    if (!black)
        throw std::runtime_error(who.name + ": no black full-screen frame after the click");
    out["between"] = between;
    out["desktop"] = desktopShown;
    out["titlebar"] = titleShown;
    out["rects"] = static_cast<double>(
        std::count_if(screen.drawings().begin(), screen.drawings().end(), [clickUs](long long t) {
            return t >= clickUs - 1000 && t <= clickUs + 500000;
        }));

    // How long the window was off the screen while its frame changed.
    long long unmappedAt = -1;
    double unmapped = 0;
    for (const WindowEvent& e : screen.windowEvents()) {
        if (e.us < clickUs)
            continue;
        if (!e.mapped && unmappedAt < 0 && (e.window == window || e.window == oldFrame))
            unmappedAt = e.us;
        else if (e.mapped && unmappedAt >= 0 && (e.window == full || e.window == newFrame)) {
            unmapped += ms(e.us - unmappedAt);
            unmappedAt = -1;
        }
    }
    out["unmapped"] = unmapped;
    program.stop();
    screen.settle(200, 5000);
    return out;
}

namespace {

struct Ticks {
    std::vector<long long> at; // on screen
    std::vector<ThreadTotals> totals;
};

// Every change on screen after the switch has settled is a tick: changes less than 300 ms apart
// are one tick, seen when its first drawing was done.
Ticks watchTicks(Observer& screen, int ticks, long long afterUs) {
    Ticks out;
    const long long deadline = nowUs() + (ticks + 5) * 1000000LL;
    size_t seen = 0;
    Replay replay(screen);
    long long lastChange = -1;
    while (static_cast<int>(out.at.size()) < ticks && nowUs() < deadline) {
        screen.pump(50);
        const auto& frames = screen.frames();
        for (; seen < frames.size(); ++seen) {
            const Frame& f = frames[seen];
            const std::vector<uint32_t>& before = replay.picture();
            bool changed = false;
            for (int row = 0; row < f.rect.h && !changed; ++row)
                changed = !std::equal(
                    f.pixels.begin() + static_cast<long>(row) * f.rect.w,
                    f.pixels.begin() + static_cast<long>(row + 1) * f.rect.w,
                    before.begin() + static_cast<long>(f.rect.y + row) * screen.width() + f.rect.x);
            replay.apply(f);
            if (!changed || f.drawnUs < afterUs)
                continue;
            if (lastChange < 0 || f.drawnUs - lastChange > 300000) {
                out.at.push_back(f.drawnUs);
                out.totals.push_back(f.program);
            }
            lastChange = f.drawnUs;
        }
    }
    return out;
}

void tickFigures(const Ticks& t, long long clickUs, Figures& out) {
    const size_t n = t.at.size();
    out["ticks_seen"] = static_cast<double>(n);
    if (n < 2)
        return;
    std::vector<double> error(n);
    double worst = 0;
    for (size_t k = 0; k < n; ++k) {
        error[k] = ms(t.at[k] - t.at[0]) - 1000.0 * static_cast<double>(k);
        worst = std::max(worst, std::fabs(error[k]));
    }
    // Growth: the least-squares slope of the error over the ticks, across the whole run.
    double sk = 0, se = 0, skk = 0, ske = 0;
    for (size_t k = 0; k < n; ++k) {
        sk += static_cast<double>(k);
        se += error[k];
        skk += static_cast<double>(k * k);
        ske += static_cast<double>(k) * error[k];
    }
    const double dn = static_cast<double>(n);
    const double slope = (dn * ske - sk * se) / (dn * skk - sk * sk);
    out["tick_worst"] = worst;
    out["tick_growth"] = slope * (dn - 1);
    out["tick_first"] = ms(t.at[0] - clickUs) - 1000.0;
    // How the first ticks settle against the click: a coarse timer's come at a phase of its own.
    for (size_t k = 0; k < std::min<size_t>(n, 5); ++k)
        out["tick_late" + std::to_string(k + 1)] =
            ms(t.at[k] - clickUs) - 1000.0 * static_cast<double>(k + 1);
    const ThreadTotals& a = t.totals.front();
    const ThreadTotals& b = t.totals.back();
    out["tick_wakeups"] = static_cast<double>(b.wakeups - a.wakeups) / (dn - 1);
    out["tick_cpu"] = static_cast<double>(b.cpuNs - a.cpuNs) / 1e6 / (dn - 1);
}

void idleFigures(Observer& screen, Program& program, int seconds, const std::string& prefix,
                 Figures& out) {
    screen.settle(1000, 10000);
    const ThreadTotals a = program.totals();
    const long long start = nowUs();
    while (nowUs() - start < seconds * 1000000LL)
        screen.pump(static_cast<int>((seconds * 1000000LL - (nowUs() - start)) / 1000) + 1);
    const ThreadTotals b = program.totals();
    const double perMinute = 60.0 / static_cast<double>(seconds);
    out[prefix + "wakeups"] = static_cast<double>(b.wakeups - a.wakeups) * perMinute;
    out[prefix + "cpu"] = static_cast<double>(b.cpuNs - a.cpuNs) / 1e6 * perMinute;
}

// Opens the other five windows from Mendora's main window, as a user would, and times each
// first show: the release of the button or the command key until the window is painted.
void openAll(Observer& screen, Window main, Figures& out) {
    const int bar = menuBarHeight(screen, main);
    const struct {
        int buttonY;
        const char* key;
        const char* title;
        const char* figure;
    } steps[] = {{kHealingButtonY, nullptr, "Healing...", "open_healing"},
                 {kPastButtonY, nullptr, "Past healing...", "open_past"},
                 {kCodingButtonY, nullptr, "Coding...", "open_coding"},
                 {0, "a", "About...", "open_about"},
                 {0, "h", "Help...", "open_help"}};
    for (const auto& step : steps) {
        // The window shown last activates itself once it is up; only then can the main window
        // take over.
        screen.settle(300, 5000);
        if (!screen.activate(main))
            need(screen, 0, "the main window's activation");
        long long startUs = 0;
        ThreadTotals before;
        if (step.key) {
            // The menu's own opening is timed too: what its opening starts in the program must
            // not hold it back from the screen.
            screen.record();
            const long long menuUs = nowUs();
            screen.key("f", "Alt_L");
            screen.settle(100, 2000);
            screen.stopRecording();
            const int menu = firstSettledFrame(screen);
            if (menu >= 0)
                out[std::string(step.figure) + "_menu"] =
                    ms(screen.frames()[static_cast<size_t>(menu)].drawnUs - menuUs);
            screen.record();
            before = screen.watchProgram();
            startUs = nowUs();
            screen.key(step.key);
        } else {
            const Rect g = screen.geometry(main);
            screen.pointerTo(g.x + kMainButtonX, g.y + bar + step.buttonY);
            screen.settle(150, 2000);
            screen.press();
            screen.settle(150, 2000);
            screen.record();
            before = screen.watchProgram();
            startUs = screen.release();
        }
        need(screen, screen.waitClient(step.title, kAppearMs), step.title);
        screen.settle(kQuietMs, 10000);
        screen.stopRecording();
        const int shown = firstSettledFrame(screen);
        if (shown >= 0) {
            const Frame& painted = screen.frames()[static_cast<size_t>(shown)];
            out[step.figure] = ms(painted.drawnUs - startUs);
            out[std::string(step.figure) + "_cpu"] =
                static_cast<double>(painted.program.cpuNs - before.cpuNs) / 1e6;
        }
    }
    screen.settle(300, 5000);
}

} // namespace

Figures measureLong(const Subject& who, const std::string& kind, bool mendora,
                    const Durations& durations) {
    Desktop desktop(1280, 1024);
    Observer screen(desktop.display());
    screen.prepareDesktop();
    Program program(who.argv, desktop.environment(), desktop.log(who.name));
    screen.watchProgram = [&program] { return program.totals(); };
    const Window main = need(screen, screen.waitClient(who.title, kAppearMs), who.title);
    Figures out;
    if (kind == "idle") {
        idleFigures(screen, program, durations.idleSeconds, "idle_", out);
        return out;
    }
    Window countdown = main;
    if (mendora && kind == "all") {
        openAll(screen, main, out);
        idleFigures(screen, program, durations.idleSeconds, "idle_", out);
        // The past healing first: three seconds full-screen, then it counts on hidden.
        const Window past = need(screen, screen.findClient("Past healing..."), "Past healing...");
        need(screen, screen.activate(past) ? past : 0, "the past-healing window's activation");
        clickAt(screen, past, kOkX, kPastOkY);
        screen.settle(300, 5000);
        const Window full = screen.findClient("Past healing...");
        if (!screen.waitGone(full ? full : past, 10000))
            throw std::runtime_error("the past healing did not end");
        // Its timer runs on, hidden, by design: the idle from here is that of a program with a
        // one-second timer.
        idleFigures(screen, program, durations.idleSeconds, "after_", out);
        screen.settle(300, 5000);
        countdown = need(screen, screen.findClient("Healing..."), "Healing...");
        need(screen, screen.activate(countdown) ? countdown : 0, "the healing window's activation");
    } else {
        if (kind == "countdown")
            idleFigures(screen, program, durations.idleSeconds, "idle_", out);
        if (mendora) {
            clickAt(screen, main, kMainButtonX, menuBarHeight(screen, main) + kHealingButtonY);
            countdown = need(screen, screen.waitClient("Healing...", kAppearMs), "Healing...");
        }
    }
    screen.settle(300, 5000);
    const Rect g = screen.geometry(countdown);
    screen.pointerTo(g.x + kOkX, g.y + kHealingOkY);
    screen.settle(300, 5000);
    screen.press();
    screen.settle(200, 5000);
    screen.record();
    const long long clickUs = screen.release();
    // The switch itself is not a tick: ticks are what changes after it has settled.
    screen.settle(kSwitchQuietMs, 5000);
    const Ticks ticks = watchTicks(screen, durations.ticks, nowUs());
    tickFigures(ticks, clickUs, out);
    return out;
}

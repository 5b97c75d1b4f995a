// SPDX-License-Identifier: MIT
// How closely the real clock keeps a countdown's seconds: a 1-second timer runs for a number of
// ticks (default 10) and every tick's lateness against its ideal time is printed, with the worst
// and the drift at the end. Also the same for Qt's default coarse timer, which the clock avoids.
// Usage: bench_timer [ticks]   (runs offscreen; takes about 2 x ticks seconds)
#include "platform/Clock.h"
#include "platform/Forms.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Result {
    long long worst = 0;
    long long last = 0;
};

Result report(const char* what, const std::vector<long long>& lateness) {
    Result r;
    std::printf("%s:", what);
    for (long long ms : lateness) {
        std::printf(" %+lld", ms);
        r.worst = std::max(r.worst, ms < 0 ? -ms : ms);
    }
    r.last = lateness.empty() ? 0 : lateness.back();
    std::printf("  (ms against the ideal; worst %lld, drift after %zu ticks %+lld)\n", r.worst,
                lateness.size(), r.last);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();

    std::vector<long long> lateness;
    QEventLoop loop;
    QElapsedTimer since;
    since.start();
    auto timer = Application->TimerClock().start(1000, [&] {
        lateness.push_back(since.elapsed() -
                           1000LL * (static_cast<long long>(lateness.size()) + 1));
        if (static_cast<int>(lateness.size()) == ticks)
            loop.quit();
    });
    loop.exec();
    timer.reset();
    report("layer clock (precise)", lateness);

    lateness.clear();
    QTimer coarse;
    coarse.setTimerType(Qt::CoarseTimer);
    coarse.setInterval(1000);
    QObject::connect(&coarse, &QTimer::timeout, [&] {
        lateness.push_back(since.elapsed() -
                           1000LL * (static_cast<long long>(lateness.size()) + 1));
        if (static_cast<int>(lateness.size()) == ticks)
            loop.quit();
    });
    since.restart();
    coarse.start();
    loop.exec();
    report("Qt coarse timer      ", lateness);
    return 0;
}

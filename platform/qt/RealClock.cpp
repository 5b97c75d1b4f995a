// SPDX-License-Identifier: MIT
// The real clock (Qt's precise timers), the event loop's queue, and the resources built into
// the program.
#include "../Clock.h"
#include "../Errors.h"
#include "../WidgetSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// The monotonic clock, which Qt's own timers wait on too. On Linux it stops while the machine is
// suspended: a healing interrupted by a suspend goes on after the resume with the seconds it
// had left, as it would after a pause, rather than ending at once or in a burst of every tick
// the night would have given. A program that is stopped or held up while the machine runs
// gets its ticks afterwards (Clock::start).
long long monotonicMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Qt's default coarse timer moves a one-second tick by up to a quarter of a second to batch
// wake-ups, which shows in a countdown; the precise one keeps it to a millisecond or two.
class RealAlarm : public ClockAlarm {
public:
    explicit RealAlarm(std::function<void()> wake) : wake_(std::move(wake)) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        // The call may take this alarm away (a handler that stops its timer): it runs on a copy.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            const auto wake = wake_;
            wake();
        });
    }
    void wakeAt(long long at) override {
        const long long wait = std::clamp(at - monotonicMs(), 0LL,
                                          static_cast<long long>(std::numeric_limits<int>::max()));
        timer_.start(static_cast<int>(wait));
        if (!timer_.isActive())
            throw EOutOfResources(kNoTimerAvailable);
    }

private:
    std::function<void()> wake_;
    QTimer timer_;
};

class RealClock : public Clock {
public:
    long long now() const override { return monotonicMs(); }

protected:
    std::unique_ptr<ClockAlarm> alarm(std::function<void()> wake) override {
        return std::make_unique<RealAlarm>(std::move(wake));
    }
};

} // namespace

std::unique_ptr<Clock> ws::makeRealClock() {
    return std::make_unique<RealClock>();
}

void ws::post(std::function<void()> call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
}

void ws::processEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool ws::readResource(const std::string& name, std::string& text) {
    QFile file(QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll().toStdString();
    return true;
}

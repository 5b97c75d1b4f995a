// SPDX-License-Identifier: MIT
// The real clock (Qt's precise timers), the event loop's queue, and the resources built into
// the program.
#include "../Clock.h"
#include "../Errors.h"
#include "../WidgetSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

// Qt's default coarse timer may fire a one-second tick well away from its second at first and
// settles only after a few ticks; a precise timer keeps each tick within a few milliseconds.
class RealTimer : public ClockTimer {
public:
    RealTimer(int intervalMs, std::function<void()> tick) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
        if (!timer_.isActive())
            throw EOutOfResources(kNoTimerAvailable);
    }

private:
    QTimer timer_;
};

class RealClock : public Clock {
public:
    std::unique_ptr<ClockTimer> start(int intervalMs, std::function<void()> tick) override {
        return std::make_unique<RealTimer>(intervalMs, std::move(tick));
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

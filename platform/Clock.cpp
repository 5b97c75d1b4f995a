// SPDX-License-Identifier: MIT
// The real clock (the system's precise timers) and the virtual clock the tests drive.
#include "Clock.h"

#include "Errors.h"
#include "qt/Peer.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

const char* const kNoTimer = "Not enough timers available";

// The coarse timer Qt uses by default fired a 1 s tick 235 ms early here and drifted by 50 ms a
// tick; a precise timer keeps each tick within a few milliseconds of its second.
class RealTimer : public ClockTimer {
public:
    RealTimer(int intervalMs, std::function<void()> tick) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
        timer_.start();
        if (!timer_.isActive())
            throw EOutOfResources(kNoTimer);
    }

private:
    QTimer timer_;
};

} // namespace

class RealClock : public Clock {
public:
    std::unique_ptr<ClockTimer> start(int intervalMs, std::function<void()> tick) override {
        return std::make_unique<RealTimer>(intervalMs, std::move(tick));
    }
};

std::unique_ptr<Clock> platform::makeRealClock() {
    return std::make_unique<RealClock>();
}

// --- VirtualClock -----------------------------------------------------------------------------

struct VirtualClock::State {
    struct Entry {
        int id;
        int interval;
        long long due;
        std::function<void()> tick;
    };
    long long now = 0;
    int nextId = 1;
    int failures = 0;
    std::vector<Entry> timers;
};

namespace {
class VirtualTimer : public ClockTimer {
public:
    VirtualTimer(std::weak_ptr<VirtualClock::State> state, int id)
        : state_(std::move(state)), id_(id) {}
    ~VirtualTimer() override {
        if (auto s = state_.lock())
            std::erase_if(s->timers, [this](const auto& e) { return e.id == id_; });
    }

private:
    std::weak_ptr<VirtualClock::State> state_;
    int id_;
};
} // namespace

VirtualClock::VirtualClock() : state_(std::make_shared<State>()) {}
VirtualClock::~VirtualClock() = default;

std::unique_ptr<ClockTimer> VirtualClock::start(int intervalMs, std::function<void()> tick) {
    if (state_->failures > 0) {
        --state_->failures;
        throw EOutOfResources(kNoTimer);
    }
    const int id = state_->nextId++;
    state_->timers.push_back({id, intervalMs, state_->now + intervalMs, std::move(tick)});
    return std::make_unique<VirtualTimer>(state_, id);
}

void VirtualClock::advance(long long ms) {
    const long long target = state_->now + ms;
    for (;;) {
        auto& timers = state_->timers;
        auto next = std::min_element(timers.begin(), timers.end(),
                                     [](const auto& a, const auto& b) { return a.due < b.due; });
        if (next == timers.end() || next->due > target)
            break;
        state_->now = next->due;
        next->due += next->interval;
        const int id = next->id;
        // Posted, not called, so the tick arrives as an event; a timer stopped before it is
        // delivered does not tick.
        std::weak_ptr<State> weak = state_;
        QMetaObject::invokeMethod(
            qApp,
            [weak, id] {
                auto s = weak.lock();
                if (!s)
                    return;
                auto it = std::find_if(s->timers.begin(), s->timers.end(),
                                       [id](const auto& e) { return e.id == id; });
                if (it != s->timers.end()) {
                    auto tick = it->tick;
                    tick();
                }
            },
            Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    state_->now = target;
}

long long VirtualClock::now() const {
    return state_->now;
}
void VirtualClock::failNextStarts(int count) {
    state_->failures = count;
}
int VirtualClock::running() const {
    return static_cast<int>(state_->timers.size());
}

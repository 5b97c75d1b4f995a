// SPDX-License-Identifier: MIT
// Periodic ticks on any clock, and the virtual clock the tests drive; the real one is the
// toolkit's (platform/qt/RealClock.cpp).
#include "Clock.h"

#include "Errors.h"
#include "WidgetSet.h"

#include <algorithm>
#include <vector>

// --- Periodic ticks ---------------------------------------------------------------------------

namespace {

// Each tick is due at its own moment, start + k x interval, and is never dropped: a toolkit's
// periodic timer that comes back late ticks once and counts its next interval from then, so a
// countdown held up for two seconds ends two seconds late. Here the alarm is set for the next
// tick's moment after every tick; when that moment has passed already, the next tick comes at
// once, as an event of its own, so what the handler shows keeps up with the clock one tick at a
// time.
class PeriodicTimer : public ClockTimer {
public:
    PeriodicTimer(Clock& clock, int interval, std::function<void()> tick)
        : interval_(interval), next_(clock.now() + interval), tick_(std::move(tick)) {}
    ~PeriodicTimer() override { *alive_ = false; }

    void setAlarm(std::unique_ptr<ClockAlarm> alarm) {
        alarm_ = std::move(alarm);
        alarm_->wakeAt(next_);
    }
    void wake() {
        next_ += interval_;
        // The handler may stop this timer (and start another): then nothing here is touched.
        const auto alive = alive_;
        const auto tick = tick_;
        tick();
        if (*alive)
            platform::dispatch([this] { alarm_->wakeAt(next_); });
    }

private:
    int interval_;
    long long next_;
    std::function<void()> tick_;
    std::unique_ptr<ClockAlarm> alarm_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

std::unique_ptr<ClockTimer> Clock::start(int intervalMs, std::function<void()> tick) {
    auto timer = std::make_unique<PeriodicTimer>(*this, intervalMs, std::move(tick));
    timer->setAlarm(alarm([t = timer.get()] { t->wake(); }));
    return timer;
}

// --- VirtualClock -----------------------------------------------------------------------------

struct VirtualClock::State {
    struct Entry {
        int id;
        bool set;
        long long at;
        std::function<void()> wake;
    };
    long long now = 0;
    int nextId = 1;
    int failures = 0;
    std::vector<Entry> alarms;

    Entry* find(int id) {
        auto it = std::find_if(alarms.begin(), alarms.end(), [id](auto& e) { return e.id == id; });
        return it != alarms.end() ? &*it : nullptr;
    }
};

namespace {
class VirtualAlarm : public ClockAlarm {
public:
    VirtualAlarm(std::weak_ptr<VirtualClock::State> state, int id)
        : state_(std::move(state)), id_(id) {}
    ~VirtualAlarm() override {
        if (auto s = state_.lock())
            std::erase_if(s->alarms, [this](const auto& e) { return e.id == id_; });
    }
    void wakeAt(long long at) override {
        if (auto s = state_.lock())
            if (auto* e = s->find(id_)) {
                e->set = true;
                e->at = at;
            }
    }

private:
    std::weak_ptr<VirtualClock::State> state_;
    int id_;
};
} // namespace

VirtualClock::VirtualClock() : state_(std::make_shared<State>()) {}
VirtualClock::~VirtualClock() = default;

std::unique_ptr<ClockAlarm> VirtualClock::alarm(std::function<void()> wake) {
    if (state_->failures > 0) {
        --state_->failures;
        throw EOutOfResources(kNoTimerAvailable);
    }
    const int id = state_->nextId++;
    state_->alarms.push_back({id, false, 0, std::move(wake)});
    return std::make_unique<VirtualAlarm>(state_, id);
}

void VirtualClock::advance(long long ms) {
    const long long target = state_->now + ms;
    for (;;) {
        auto& alarms = state_->alarms;
        auto next = alarms.end();
        for (auto it = alarms.begin(); it != alarms.end(); ++it)
            if (it->set && it->at <= target && (next == alarms.end() || it->at < next->at))
                next = it;
        if (next == alarms.end())
            break;
        state_->now = std::max(state_->now, next->at);
        next->set = false;
        const int id = next->id;
        // Posted, not called, so the tick arrives as an event; an alarm taken away before it is
        // delivered does not go off.
        std::weak_ptr<State> weak = state_;
        ws::post([weak, id] {
            auto s = weak.lock();
            if (auto* e = s ? s->find(id) : nullptr) {
                auto wake = e->wake;
                wake();
            }
        });
        ws::processEvents();
    }
    state_->now = target;
}

void VirtualClock::stall(long long ms) {
    state_->now += ms;
}

long long VirtualClock::now() const {
    return state_->now;
}
void VirtualClock::failNextStarts(int count) {
    state_->failures = count;
}
int VirtualClock::running() const {
    return static_cast<int>(state_->alarms.size());
}

// SPDX-License-Identifier: MIT
// The virtual clock the tests drive; the real one is the toolkit's (platform/qt/RealClock.cpp).
#include "Clock.h"

#include "Errors.h"
#include "WidgetSet.h"

#include <algorithm>
#include <vector>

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
        throw EOutOfResources(kNoTimerAvailable);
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
        ws::post([weak, id] {
            auto s = weak.lock();
            if (!s)
                return;
            auto it = std::find_if(s->timers.begin(), s->timers.end(),
                                   [id](const auto& e) { return e.id == id; });
            if (it != s->timers.end()) {
                auto tick = it->tick;
                tick();
            }
        });
        ws::processEvents();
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

// SPDX-License-Identifier: MIT
// Where timers take their ticks from. The real clock is the system's precise timer; tests install
// a virtual clock they advance by hand, so a 50-second countdown runs in milliseconds.
#pragma once

#include <functional>
#include <memory>

// A running periodic timer; destroying it stops the ticks.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Ticks come through the event loop every interval, the first one interval from now. Raises
    // EOutOfResources when no timer can be had.
    virtual std::unique_ptr<ClockTimer> start(int intervalMs, std::function<void()> tick) = 0;
};

// A clock that stands still until advanced. Each due tick is posted to the event loop and
// delivered before the next one is due, as real ticks would be.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;

    std::unique_ptr<ClockTimer> start(int intervalMs, std::function<void()> tick) override;

    // Moves time forward, delivering every tick that falls due on the way.
    void advance(long long ms);
    long long now() const;
    // The next `count` starts fail as if the system had run out of timers.
    void failNextStarts(int count);
    int running() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

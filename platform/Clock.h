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

// The clock's part of a timer: one call through the event loop at a moment of the clock.
class ClockAlarm {
public:
    virtual ~ClockAlarm() = default;
    // Calls once, through the event loop, when the clock reaches `at` (milliseconds of now()), or
    // at once if it is already past; setting it again replaces the moment. Raises
    // EOutOfResources when no timer can be had.
    virtual void wakeAt(long long at) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Ticks come through the event loop every interval, the first one interval from now: tick k
    // is due k intervals after the start by the clock. A program held up past a tick (stopped,
    // swapping, blocked on the display) gets every tick that fell due as soon as it runs again,
    // each one an event of its own, in turn; the ticks after them keep their moments. Raises
    // EOutOfResources when no timer can be had.
    std::unique_ptr<ClockTimer> start(int intervalMs, std::function<void()> tick);

    // Milliseconds since a moment of the clock's choosing; it never goes back.
    virtual long long now() const = 0;

protected:
    // An alarm that is not set yet. Raises EOutOfResources when no timer can be had.
    virtual std::unique_ptr<ClockAlarm> alarm(std::function<void()> wake) = 0;
};

// A clock that stands still until advanced. Each tick that falls due is posted to the event loop
// and delivered before the next one is due, as real ticks would be.
class VirtualClock : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;

    // Moves time forward, delivering every tick that falls due on the way, at its moment.
    void advance(long long ms);
    // Moves time forward as for a program that is held up: nothing is delivered until the next
    // advance, which first delivers what fell due meanwhile (advance(0) only that).
    void stall(long long ms);
    long long now() const override;
    // The next `count` starts fail as if the system had run out of timers.
    void failNextStarts(int count);
    // The timers started and not yet stopped.
    int running() const;

    struct State;

protected:
    std::unique_ptr<ClockAlarm> alarm(std::function<void()> wake) override;

private:
    std::shared_ptr<State> state_;
};

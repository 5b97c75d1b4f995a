// SPDX-License-Identifier: MIT
// TTimer: a periodic call on the application's clock, delivered through the event loop.
#include "Timer.h"

#include "Clock.h"
#include "Forms.h"
#include "qt/Peer.h"

TTimer::TTimer() = default;
TTimer::~TTimer() = default;

void TTimer::SetInterval(int milliseconds) {
    if (interval_ == milliseconds)
        return;
    interval_ = milliseconds;
    running_.reset();
    update();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::Loaded() {
    update();
}

void TTimer::update() {
    if (loading_)
        return;
    if (!enabled_ || interval_ <= 0 || !OnTimer) {
        running_.reset();
        return;
    }
    if (running_)
        return;
    try {
        running_ = Application->TimerClock().start(
            interval_, [this] { platform::dispatchEvent(OnTimer, this); });
    } catch (...) {
        // A timer that could not be had is not running, and says so.
        enabled_ = false;
        throw;
    }
}

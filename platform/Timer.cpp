// SPDX-License-Identifier: MIT
// TTimer: a periodic call on the application's clock, delivered through the event loop.
#include "Timer.h"

#include "Clock.h"
#include "Errors.h"
#include "Forms.h"
#include "Properties.h"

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
    TComponent::Loaded();
    update();
}

bool TTimer::ReadProperty(const Property& p, PropertyReader& r) {
    if (p.name == "Interval")
        SetInterval(r.integer(p));
    else if (p.name == "Enabled")
        SetEnabled(r.boolean(p));
    else if (p.name == "OnTimer")
        r.handler(p, OnTimer);
    else
        return TComponent::ReadProperty(p, r);
    return true;
}

void TTimer::update() {
    if (Loading())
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

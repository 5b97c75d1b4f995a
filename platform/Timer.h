// SPDX-License-Identifier: MIT
// A timer that calls its handler every interval while enabled, through the event loop.
#pragma once

#include "Controls.h"

#include <memory>

class ClockTimer;

class TTimer : public TComponent {
public:
    TTimer();
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    bool Enabled() const { return enabled_; }
    // Enabling starts a fresh interval: the first tick comes one whole interval later. Raises
    // EOutOfResources when the system has no timer to give, leaving the timer disabled.
    void SetEnabled(bool enabled);

    TNotifyEvent OnTimer;

    void Loaded() override;
    bool ReadProperty(const Property& property, PropertyReader& reader) override;

private:
    void update();

    int interval_ = 1000;
    bool enabled_ = true;
    std::unique_ptr<ClockTimer> running_;
};

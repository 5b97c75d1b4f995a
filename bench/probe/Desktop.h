// SPDX-License-Identifier: MIT
// A private X server (Xvfb) with openbox and a session bus of its own, for one measurement or a
// series of them.
#pragma once

#include "Program.h"

#include <memory>
#include <string>
#include <vector>

// Colours no window of the measured programs uses, so that a picture tells what shows: the bare
// desktop, and the title bars openbox draws (active and inactive).
constexpr unsigned kDesktopColour = 0x17a89b;
constexpr unsigned kActiveTitleColour = 0xff00ff;
constexpr unsigned kInactiveTitleColour = 0xb000b0;

class Desktop {
public:
    Desktop(int width, int height);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    const std::string& display() const { return display_; }
    // The environment a measured program runs in on this desktop.
    std::vector<std::string> environment() const;
    // Where a measured program's output goes.
    std::string log(const std::string& name) const { return dir_ + "/" + name + ".log"; }

private:
    std::string busPath() const { return dir_ + "/bus"; }

    std::string dir_;
    std::string display_;
    std::unique_ptr<Program> xvfb_;
    std::unique_ptr<Program> bus_;
    std::unique_ptr<Program> wm_;
};

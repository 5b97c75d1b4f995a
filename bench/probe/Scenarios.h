// SPDX-License-Identifier: MIT
// The measurements, each on a desktop of its own or shared: start-up, the switch at "OK", the
// countdown's ticks on screen, and the wake-ups and CPU time idle and while counting.
#pragma once

#include "Desktop.h"
#include "Observer.h"

#include <map>
#include <string>
#include <vector>

// Figures of one run, by name (milliseconds, MiB, counts).
using Figures = std::map<std::string, double>;

struct Subject {
    std::string name;              // as the table shows it
    std::vector<std::string> argv; // how it is started
    std::string title;             // the title of the window it opens first
};

struct Durations {
    int idleSeconds = 60;
    int ticks = 50;
};

// Where the pictures of each switch and of a failed run go, for looking at; none when empty.
void setPictureFolder(const std::string& folder);

// exec → main window mapped and painted; CPU time until painted; peak memory.
Figures measureStartup(Desktop& desktop, Observer& screen, const Subject& who);

// The click on "OK" → the first black full-screen frame and the settled picture; the frames in
// between and what they show. Mendora's healing window is opened from its main window first.
Figures measureSwitch(Desktop& desktop, Observer& screen, const Subject& who, bool mendora);

// A program's own long run on a desktop of its own:
//   "idle":     the first window, idle;
//   "countdown": idle, then a healing (or the reference's countdown) on screen, tick by tick;
//   "all":      Mendora opening the five other windows (each first show timed), idle with all
//               six open, idle again once the past healing has ended (its timer runs on), then
//               both countdowns running.
Figures measureLong(const Subject& who, const std::string& kind, bool mendora,
                    const Durations& durations);

// SPDX-License-Identifier: MIT
// The benchmark's eyes and hands on one X server: every drawing the server does is reported
// (XDamage on the root window, one event per rectangle drawn), the changed part of the screen is
// copied right after (MIT-SHM), and clicks and keys go in through XTEST like a user's.
#pragma once

#include "Program.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    Rect united(const Rect& o) const;
};

// What one copy of the screen found changed: the rectangle drawn since the copy before, with its
// pixels (0xRRGGBB, row by row).
struct Frame {
    Rect rect;
    std::vector<uint32_t> pixels;
    long long drawnUs = 0; // when the last drawing this copy shows was done
    ThreadTotals program;  // the watched program's totals at the copy, when one is watched
};

struct WindowEvent {
    Window window = 0;
    bool mapped = false;
    long long us = 0;
};

class Observer {
public:
    explicit Observer(const std::string& display);
    ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // The bare desktop in its own colour, and the pointer parked in the bottom right corner.
    void prepareDesktop();

    // From here on every drawing is copied: the whole screen now, then each change.
    void record();
    void stopRecording() { recording_ = false; }
    const std::vector<uint32_t>& base() const { return base_; }
    const std::vector<Frame>& frames() const { return frames_; }
    // When each rectangle was drawn, since record().
    const std::vector<long long>& drawings() const { return drawings_; }
    // Called after each copy, for the watched program's totals.
    std::function<ThreadTotals()> watchProgram;

    // Handles what the server sends within `ms`, copying what was drawn when recording.
    void pump(int ms);
    // Pumps until nothing has been drawn for quietMs (true) or timeoutMs has passed (false).
    bool settle(int quietMs, int timeoutMs);
    long long lastDrawUs() const { return lastDrawUs_; }

    // Map and unmap of the root's children (window frames) and of watched windows.
    const std::vector<WindowEvent>& windowEvents() const { return windowEvents_; }
    void watch(Window w);

    // A client window on screen with this title (window manager's client list), or 0.
    Window findClient(const std::string& title);
    Window waitClient(const std::string& title, int timeoutMs);
    bool waitGone(Window w, int timeoutMs);
    bool viewable(Window w);
    Rect geometry(Window w);
    // The root's child that holds w: the frame the window manager put around it.
    Window topLevel(Window w);
    // Asks the window manager to activate w and waits until it is the active window.
    bool activate(Window w, int timeoutMs = 5000);

    void pointerTo(int x, int y);
    // The first button, where the pointer is; a click is both. The time is when the release went.
    void press();
    long long release();
    long long click() {
        press();
        return release();
    }
    void key(const std::string& keysym, const std::string& modifier = "");

    // The whole screen now, and a picture written out as a PPM file (for looking at by hand).
    std::vector<uint32_t> snapshot() { return copy({0, 0, width_, height_}); }
    void save(const std::string& path, const std::vector<uint32_t>& picture) const;

    // A server time stamp (milliseconds, wrapping) on the benchmark's clock.
    long long localUs(unsigned long serverMs) const;

private:
    void handle(XEvent& e);
    void copyPending();
    void syncClocks();
    std::vector<uint32_t> copy(const Rect& r);

    Display* dpy_ = nullptr;
    Window root_ = 0;
    Window own_ = 0;
    int width_ = 0, height_ = 0;
    int damageEvent_ = 0;
    unsigned long damage_ = 0;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr;
    bool recording_ = false;
    Rect pending_;
    long long pendingDrawnUs_ = 0;
    long long lastDrawUs_ = 0;
    unsigned long syncServerMs_ = 0;
    long long syncLocalUs_ = 0;
    std::vector<uint32_t> base_;
    std::vector<Frame> frames_;
    std::vector<long long> drawings_;
    std::vector<WindowEvent> windowEvents_;
};

// The whole screen as it was after each frame, replayed from the base picture.
class Replay {
public:
    explicit Replay(const Observer& s) : width_(s.width()), picture_(s.base()) {}
    void apply(const Frame& f);
    const std::vector<uint32_t>& picture() const { return picture_; }

private:
    int width_;
    std::vector<uint32_t> picture_;
};

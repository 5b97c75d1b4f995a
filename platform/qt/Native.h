// SPDX-License-Identifier: MIT
// Inside the backend: the run's Qt objects, what the window system needs told that Qt does not
// tell it, and small helpers the backend's sources share.
#pragma once

#include "../Types.h"

#include <QColor>
#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QWidget;

namespace platform {

// What the window manager (or the Wayland compositor) does that the program answers to. On X11
// it is learnt from what the window manager says of itself, once, and again whenever a window
// manager comes or goes; elsewhere it follows from the platform.
struct WindowManagerProfile {
    // It turns a shown window full screen when asked (EWMH, a Wayland compositor); without one
    // (X11 without a window manager, the framebuffer and offscreen platforms), the window has to
    // cover the screen by itself.
    bool doesFullScreen = false;
    // It decides per window what it offers (EWMH maximise actions): a single-bordered window's
    // frame hints keep it from being resized by dragging its border (tellFrame) while its size
    // hints leave it maximisable. Elsewhere such a window keeps a fixed size.
    bool framesOfferPerWindow = false;
    // A Wayland compositor: no window says what its frame offers, a window of fixed size cannot
    // be maximised, and a size it gives a window (tiling it) is the window's.
    bool compositor = false;
};

// What the window system needs told that Qt does not tell it. Off X11 it does nothing.
class NativeWindowing {
public:
    virtual ~NativeWindowing() = default;
    // The display connection is gone (another program closed it, or the server ended).
    virtual bool connectionBroken() const { return false; }
    virtual std::string displayName() const { return {}; }
    // Leaves a window off the task bar; called before every show, since the window manager
    // forgets it when the window is hidden. `fullScreen` says whether it is about to be shown
    // full screen.
    virtual void keepOffTaskbar(QWidget* window, bool fullScreen) {
        (void)window;
        (void)fullScreen;
    }
    // What the running window manager does, as last learnt.
    virtual WindowManagerProfile profile() const;
    // Tells the window manager, before every show, what the window's frame offers and shows,
    // where Qt's own hints would say otherwise.
    virtual void tellFrame(QWidget* window, TFormBorderStyle style) {
        (void)window;
        (void)style;
    }
    // The window manager lets the window be minimised (mutter, for one, lets no window off
    // the task bar be minimised, whatever its frame offers).
    virtual bool mayMinimise(QWidget* window) const {
        (void)window;
        return true;
    }
    // A mouse button is held: the window manager may be in the middle of a drag on a frame,
    // and may drop what a window asks for meanwhile.
    virtual bool pointerButtonHeld() const { return false; }
    // The window's size as the window system has it; Qt's may be a request that was dropped.
    virtual std::optional<QSize> serverSize(QWidget* window) const {
        (void)window;
        return std::nullopt;
    }
    // Asks for the size again, past Qt, which believes the window has it already.
    virtual void askSize(QWidget* window, QSize size) {
        (void)window;
        (void)size;
    }
    // Calls `lost` (through the event loop) when another program destroys the window's native
    // window while Qt still holds it; called at every show, since the native window can change.
    virtual void watch(QWidget* window, std::function<void()> lost) {
        (void)window;
        (void)lost;
    }
    // Acts at once on the notices of losses that are still waiting for the event loop.
    virtual void deliverLosses() {}
    // While `fill` is set, the window system clears the window to that colour whenever it
    // grows, instead of keeping its old picture in a corner until the program paints it anew.
    virtual void fillWhenResized(QWidget* window, std::optional<QColor> fill) {
        (void)window;
        (void)fill;
    }
    // Asks the window manager to activate a window whose map request has just gone out, as
    // the user's last key or click asked for it; false where it cannot be asked that way (no
    // window manager that takes the request, no user input yet), and Qt's own way is left.
    virtual bool askFocusWithMap(QWidget* window) {
        (void)window;
        return false;
    }
};
std::unique_ptr<NativeWindowing> makeNativeWindowing();
// Null outside a run.
NativeWindowing* nativeWindowing();
// What the running window manager does (nothing outside a run).
WindowManagerProfile windowManager();
// Once the display connection has broken: one line naming the display, the first time only.
void sayLostDisplay();

// Maps the designed font faces to installed metric-compatible ones.
void installFontSubstitutes();
// Gives the windows, panels and labels their roles and names for assistive technology.
void installAccessibility();
// The program's icon, as the main window carries it.
QIcon applicationIcon();
// Dialog-framed windows show no icon. X11 window managers draw a stock picture for a window
// that has none, so these carry a fully transparent one instead.
QIcon blankIcon();
// Leaves a window other than the main one off the task bar (see NativeWindowing).
void keepOffTaskbar(QWidget* window, bool fullScreen = false);
// Brings an open modal box back on top (see Boxes.cpp).
void bringBackOpenBox();
// Centres a top-level window, frame included, on its screen (left and top edges not off it).
void centreOnScreen(QWidget* window);
QPoint centredFrameTopLeft(const QWidget* window, QSize frame);
// The geometry of the screen the window is on, or of the primary screen.
QRect screenRectOf(const QWidget* window);
// Draws a bevelled frame the way the panels need it; returns the rectangle inside it.
QRect drawBevel(QPainter& p, QRect r, TBevelCut cut, int width);
// One pixel of edge inside `r`, its top and left in one colour, bottom and right in the other;
// returns what lies inside it.
QRect drawEdge(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight);

} // namespace platform

// SPDX-License-Identifier: MIT
// The one room for what the window manager needs of a window beyond what Qt tells it, each
// decision read from the window manager's profile (Native.h): the size hints of a frame that
// must not be dragged, the full-screen switch and the frame that waits for it, a size taken
// back after a drag on the border, minimising where the window manager will not, and a Wayland
// window maximisable once it is on the screen.
#pragma once

#include "../Types.h"

#include <QObject>
#include <QSize>

#include <optional>

class FormWidget;
class QTimer;

class ManagedWindow : public QObject {
public:
    explicit ManagedWindow(FormWidget* window);

    // Size hints from the window's designed size, border style and window state.
    void setSizeHints();
    // Tells the window manager what the frame offers and shows, before a show.
    void tellFrame();
    // Minimises the window; one off the task bar (`offTaskbar`) that the window manager will
    // not minimise leaves the screen instead, with the program.
    void minimise(bool offTaskbar);
    // Shows the window in its full-screen look.
    void showFullScreen();
    // The new frame of a window on the screen that is being taken to its full-screen look:
    // where the window manager does full screen, the frame waits for it (true); elsewhere the
    // caller sets it now (false).
    bool frameWaitsForFullScreen(Qt::WindowFlags flags);
    // Takes `flags` in place, without drawing meanwhile, once the window manager has made the
    // window full screen (or after a while at most).
    void switchFrameWhenFullScreen(Qt::WindowFlags flags);
    // Forgets a frame still waiting for the full screen: the window was given another since.
    void dropPendingFrame();

    // What happens to the window, passed on by it once it has laid itself out.
    void resized(bool spontaneous);
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void takePendingFrame();
    void takePendingFrameOnceFullScreen();
    void takeBackSize();
    void maximisableOnceShown(QSize designed);

    FormWidget* window_;
    QTimer* keepSize_ = nullptr;
    int sizeAsks_ = 0;
    bool relaxWhenShown_ = false;
    std::optional<Qt::WindowFlags> pendingFrame_;
    QTimer* frameDeadline_ = nullptr;
};

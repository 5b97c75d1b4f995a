// SPDX-License-Identifier: MIT
// What the window manager needs of one window, each decision read from its profile.
#include "WindowManager.h"

#include "Native.h"
#include "Widgets.h"

#include <QTimer>
#include <QWindow>

using platform::nativeWindowing;
using platform::windowManager;

ManagedWindow::ManagedWindow(FormWidget* window) : QObject(window), window_(window) {}

void ManagedWindow::setSizeHints() {
    FormWidget* w = window_;
    const TForm& form = *w->owner();
    const QSize designed(form.Width(), form.Height());
    const platform::WindowManagerProfile manager = windowManager();
    const TWindowState state = form.WindowState();
    if (state == wsNormal && form.BorderStyle() == bsSingle && manager.compositor) {
        if (w->isVisible())
            w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        else
            maximisableOnceShown(designed);
    } else if (state == wsNormal && form.BorderStyle() == bsSingle &&
               manager.framesOfferPerWindow) {
        // Maximisable: the frame hints, not the size hints, keep the border from being dragged.
        w->setMinimumSize(designed);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!w->isMaximized())
            w->resize(designed);
    } else if (state == wsNormal && form.BorderStyle() != bsSizeable) {
        w->setFixedSize(designed);
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (state == wsNormal)
            w->resize(designed);
    }
}

void ManagedWindow::tellFrame() {
    platform::NativeWindowing* native = nativeWindowing();
    const TFormBorderStyle style = window_->owner()->BorderStyle();
    if (native &&
        (style == bsDialog || (style == bsSingle && windowManager().framesOfferPerWindow)))
        native->tellFrame(window_, style);
}

void ManagedWindow::minimise(bool offTaskbar) {
    // Where the window manager will not minimise a window off the task bar (mutter), it leaves
    // the screen all the same and comes back with the main window.
    platform::NativeWindowing* native = nativeWindowing();
    if (offTaskbar && native && !native->mayMinimise(window_))
        window_->withdrawWithProgram();
    else
        window_->showMinimized();
}

void ManagedWindow::showFullScreen() {
    // Measured with Qt 6.4 on X11: a window that is not on the screen yet covers the whole
    // screen, with a window manager or without one, only when given the screen's geometry
    // first. A window on the screen is taken to full screen by the window manager; given the
    // geometry first, it would show at the screen's size still framed for a moment.
    if (!window_->isVisible() || !windowManager().doesFullScreen)
        window_->setGeometry(platform::screenRectOf(window_));
    window_->showFullScreen();
}

bool ManagedWindow::frameWaitsForFullScreen(Qt::WindowFlags flags) {
    if (window_->windowFlags() == flags || !window_->owner()->FullScreenLook() ||
        !windowManager().doesFullScreen)
        return false;
    // The window manager takes the window to full screen as it stands, frame and all, and
    // full-screen windows have no frame: the new frame hints follow once it is there. Told
    // first, the window manager would draw the window without its title bar, then move it,
    // before it grew; a change of flags would unmap it, the desktop showing through. Until it
    // covers the screen the window is not drawn anew, so its old picture stays.
    switchFrameWhenFullScreen(flags);
    return true;
}

void ManagedWindow::switchFrameWhenFullScreen(Qt::WindowFlags flags) {
    pendingFrame_ = flags;
    window_->setUpdatesEnabled(false);
    if (platform::NativeWindowing* native = nativeWindowing())
        native->fillWhenResized(window_, platform::resolveColor(window_->owner()->Color()));
    if (!frameDeadline_) {
        frameDeadline_ = new QTimer(window_);
        frameDeadline_->setSingleShot(true);
        // A window manager that never answers must not leave the window undrawn.
        frameDeadline_->setInterval(500);
        connect(frameDeadline_, &QTimer::timeout, this, &ManagedWindow::takePendingFrame);
    }
    frameDeadline_->start();
}

void ManagedWindow::dropPendingFrame() {
    if (!pendingFrame_)
        return;
    pendingFrame_.reset();
    frameDeadline_->stop();
    if (platform::NativeWindowing* native = nativeWindowing())
        native->fillWhenResized(window_, std::nullopt);
    window_->setUpdatesEnabled(true);
}

void ManagedWindow::takePendingFrame() {
    if (!pendingFrame_)
        return;
    const Qt::WindowFlags flags = *pendingFrame_;
    dropPendingFrame();
    window_->overrideWindowFlags(flags);
    if (QWindow* handle = window_->windowHandle())
        handle->setFlags(flags);
    // Drawn now: an update() asked for here, with no resize to follow (a window manager that
    // never makes the window full screen), was never drawn, nor anything after it (Qt 6.4, X11).
    window_->repaint();
}

// The state and the size come in either order.
void ManagedWindow::takePendingFrameOnceFullScreen() {
    if (pendingFrame_ && window_->isFullScreen() &&
        window_->size() == platform::screenRectOf(window_).size())
        takePendingFrame();
}

void ManagedWindow::maximisableOnceShown(QSize designed) {
    window_->setFixedSize(designed);
    window_->create();
    if (QWindow* handle = window_->windowHandle()) {
        relaxWhenShown_ = true;
        handle->installEventFilter(this);
    }
}

// The compositor has the window's first picture, taken at its fixed size: from the next one on
// it may be maximised (sway floats a window of fixed size when it first maps it; kwin_wayland
// maximises no window of fixed size).
bool ManagedWindow::eventFilter(QObject* watched, QEvent* e) {
    if (relaxWhenShown_ && e->type() == QEvent::Expose && watched == window_->windowHandle() &&
        window_->windowHandle()->isExposed()) {
        relaxWhenShown_ = false;
        QTimer::singleShot(0, this, [this] {
            const TForm& form = *window_->owner();
            if (form.WindowState() == wsNormal && form.BorderStyle() == bsSingle)
                window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        });
    }
    return QObject::eventFilter(watched, e);
}

void ManagedWindow::stateChanged() {
    takePendingFrameOnceFullScreen();
}

void ManagedWindow::resized(bool spontaneous) {
    takePendingFrameOnceFullScreen();
    // Where the window manager was let resize a single-bordered window so that it can maximise
    // it, a size set by dragging the border is taken back once the drag rests. The wait lets a
    // maximise or restore settle first: its new state may come after its new size.
    const TForm& form = *window_->owner();
    if (form.BorderStyle() != bsSingle || form.WindowState() != wsNormal)
        return;
    if (!keepSize_) {
        keepSize_ = new QTimer(window_);
        keepSize_->setSingleShot(true);
        keepSize_->setInterval(150);
        connect(keepSize_, &QTimer::timeout, this, &ManagedWindow::takeBackSize);
    }
    if (spontaneous)
        sizeAsks_ = 0;
    keepSize_->start();
}

// Some window managers (kwin, marco) drop a size asked for while they hold the drag's grab, and
// Qt, which sent the request, believes the window has the size: the window waits for the
// button's release, then asks and looks again at what the window system says, a few times.
void ManagedWindow::takeBackSize() {
    const TForm& form = *window_->owner();
    const QSize designed(form.Width(), form.Height());
    const auto states = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    if (!window_->isVisible() || (window_->windowState() & states) ||
        form.WindowState() != wsNormal)
        return;
    platform::NativeWindowing* native = nativeWindowing();
    // A Wayland compositor that tiles a window sizes it without a state Qt reports (sway): a
    // size it gives is the window's.
    if (windowManager().compositor)
        return;
    if (native && native->pointerButtonHeld()) {
        keepSize_->start();
        return;
    }
    const QSize actual =
        (native ? native->serverSize(window_) : std::nullopt).value_or(window_->size());
    if (actual == designed && window_->size() == designed)
        return;
    if (window_->size() != designed)
        window_->resize(designed);
    else if (native)
        native->askSize(window_, designed);
    constexpr int kAsks = 4;
    if (++sizeAsks_ < kAsks)
        keepSize_->start();
}

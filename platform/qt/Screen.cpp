// SPDX-License-Identifier: MIT
// Where windows go on the screen: the screen's resolution, centring with the window manager's
// frame included, and waiting for windows to be back on the screen.
#include "Native.h"
#include "Widgets.h"

#include "../Errors.h"
#include "../WidgetSet.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>
#include <memory>

int ws::screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return qRound(screen->logicalDotsPerInchY());
}

namespace platform {

QRect screenRectOf(const QWidget* w) {
    // A window never shown yet belongs on the primary screen, not on the one its first place
    // (the origin, until it is centred) happens to be on.
    const QScreen* s =
        w->windowHandle() && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : w->geometry();
}

namespace {
// Frame sizes are known only once the window manager has framed a window, and differ with the
// frame a window asks for: openbox gives a resizable window a grip along its bottom, a dialog
// none. So each frame seen is kept by the window's flags, and a window not framed yet takes the
// frame that a window with its flags had, else that of another window of ours on the screen.
// The first move after this window's own framing corrects any difference, once: a window
// placed by a wrong guess moves on the screen.
QSize frameGrowth(const QWidget* w) {
    return w->frameGeometry().size() - w->size();
}

std::map<int, QSize>& framesSeen() {
    static std::map<int, QSize> seen;
    return seen;
}

class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget* w) : QObject(w), window_(w) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize)
            return false;
        const QRect frame = window_->frameGeometry();
        if (frame.size() == window_->size())
            return false;
        window_->removeEventFilter(this);
        deleteLater();
        if (!window_->isWindow() || window_->isMaximized() || window_->isFullScreen())
            return false;
        framesSeen()[static_cast<int>(window_->windowFlags())] = frame.size() - window_->size();
        const QPoint target = centredFrameTopLeft(window_, frame.size());
        if ((frame.topLeft() - target).manhattanLength() > 1)
            window_->move(target);
        return false;
    }

private:
    QWidget* window_;
};

QSize expectedFrameGrowth(const QWidget* window) {
    const auto seen = framesSeen().find(static_cast<int>(window->windowFlags()));
    if (seen != framesSeen().end())
        return seen->second;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == window || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint) ||
            w->isFullScreen())
            continue;
        if (const QSize growth = frameGrowth(w); growth != QSize(0, 0))
            return growth;
    }
    return {0, 0};
}
} // namespace

QPoint centredFrameTopLeft(const QWidget* w, QSize frame) {
    const QRect screen = screenRectOf(w);
    return {std::max(screen.x(), screen.x() + (screen.width() - frame.width()) / 2),
            std::max(screen.y(), screen.y() + (screen.height() - frame.height()) / 2)};
}

void centreOnScreen(QWidget* w) {
    w->move(centredFrameTopLeft(w, w->size() + expectedFrameGrowth(w)));
    w->installEventFilter(new CentreWhenFramed(w));
}

} // namespace platform

namespace {
// Calls its action once every window it waits for is exposed again (or hidden meanwhile), or
// after a second at most: a window manager may keep a window off the screen.
class WhenOnScreen : public QObject {
public:
    WhenOnScreen(QWidget* context, std::vector<QPointer<QWidget>> waiting,
                 std::function<void()> then)
        : QObject(context), waiting_(std::move(waiting)), then_(std::move(then)) {
        for (const QPointer<QWidget>& w : waiting_)
            if (w && w->windowHandle())
                w->windowHandle()->installEventFilter(this);
        QTimer::singleShot(1000, Qt::PreciseTimer, this, [this] { finish(); });
        checkSoon();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Expose || e->type() == QEvent::Hide)
            checkSoon();
        return false;
    }

private:
    // From the event loop: an exposure may be delivered while Qt is still reading the window
    // system's events.
    void checkSoon() {
        if (checkQueued_)
            return;
        checkQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            checkQueued_ = false;
            if (allOnScreen())
                finish();
        });
    }

    bool allOnScreen() const {
        return std::all_of(waiting_.begin(), waiting_.end(), [](const QPointer<QWidget>& w) {
            return !w || !w->isVisible() || (w->windowHandle() && w->windowHandle()->isExposed());
        });
    }

    void finish() {
        if (done_)
            return;
        done_ = true;
        deleteLater();
        const std::function<void()> then = std::move(then_);
        platform::dispatch(then);
    }

    std::vector<QPointer<QWidget>> waiting_;
    std::function<void()> then_;
    bool checkQueued_ = false;
    bool done_ = false;
};
} // namespace

void ws::whenOnScreen(const std::vector<TForm*>& forms, TForm& context,
                      std::function<void()> then) {
    std::vector<QPointer<QWidget>> waiting;
    for (TForm* f : forms)
        waiting.emplace_back(platform::windowOf(f));
    new WhenOnScreen(platform::windowOf(&context), std::move(waiting), std::move(then));
}

// SPDX-License-Identifier: MIT
// Conversions between the layer's values and Qt's, and the fonts the designs are drawn in.
#include "Peer.h"

#include "../Forms.h"
#include "../Menus.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {
// Translates controls, forms, menu items, colours and fonts into their Qt counterparts, and places
// windows, waits for them and draws bevels. The lookups go through a component's peer and give
// null where there is none; the window functions build on them. Centring takes two steps:
// centreOnScreen moves the window using a frame borrowed from another window, then an event filter
// compares the result with the real frame and moves it once more if needed. Both steps share
// centredFrameTopLeft, so they agree on the target.
QIcon applicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/mendora/icon.png"));
    QDirIterator it(QStringLiteral(":/mendora/icons"));
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}
} // namespace

void prepareApplication() {
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Mendora"));
    // Closing or hiding the last visible window must not end the event loop; the program ends it
    // explicitly.
    QApplication::setQuitOnLastWindowClosed(false);
    installFontSubstitutes();
    installAccessibility();
}

// The form must already have its widget, since the result of windowOf is used unchecked.
void makeMainWindow(TForm* form, const std::string& title) {
    // Only the main window carries the icon; dialog-framed windows show none.
    windowOf(form)->setWindowIcon(applicationIcon());
    setTaskbarName(form, title);
}

void setTaskbarName(TForm* form, const std::string& title) {
    // The program's task-bar button is the main window's; where a task bar names a button by
    // the window's icon name (iconified windows, window lists), it reads the application title.
    windowOf(form)->setWindowIconText(toQt(title));
}

QWidget* widgetOf(const TControl* control) {
    return control && control->Peer() ? control->Peer()->widget.data() : nullptr;
}

QWidget* windowOf(const TForm* form) {
    return widgetOf(form);
}

QAction* actionOf(const TMenuItem* item) {
    return item && item->Peer() ? item->Peer()->action.data() : nullptr;
}

// The reverse of windowOf, by a search through the application's forms. Null before the
// application object exists, for a null window, and for a window that belongs to no form.
TForm* formOfWidget(const QWidget* window) {
    if (!Application || !window)
        return nullptr;
    for (const auto& f : Application->Forms())
        if (windowOf(f.get()) == window)
            return f.get();
    return nullptr;
}

QString toQt(const std::string& s) {
    return QString::fromStdString(s);
}
std::string fromQt(const QString& s) {
    return s.toStdString();
}

// An ordinary colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x336699
// gives red 0x33, green 0x66 and blue 0x99. System colours are read from the palette at each call;
// one without a case of its own gets the button colour.
QColor resolveColor(TColor color) {
    if (!isSystemColor(color))
        return QColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    const QPalette pal = QApplication::palette();
    switch (color) {
    case clWindowText:
        return pal.color(QPalette::WindowText);
    case clBtnFace:
    default:
        return pal.color(QPalette::Button);
    }
}

QFont toQFont(const TFont& font) {
    QFont f(toQt(font.Name()));
    // Qt rejects a pixel size of zero or less, so such a height becomes 1.
    f.setPixelSize(std::max(1, font.Height()));
    f.setBold(font.Style().count(fsBold) != 0);
    f.setItalic(font.Style().count(fsItalic) != 0);
    f.setUnderline(font.Style().count(fsUnderline) != 0);
    f.setStrikeOut(font.Style().count(fsStrikeOut) != 0);
    return f;
}

int screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
}

// Built on first use, which must come after the application object exists, because pixmaps need
// it. The transparent pictures make this a non-null icon; with a null one the window would fall
// back to the application's icon.
QIcon blankIcon() {
    static const QIcon icon = [] {
        QIcon blank;
        for (int size : {16, 32, 48}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            blank.addPixmap(pixmap);
        }
        return blank;
    }();
    return icon;
}

// Qt tries the substitutes in list order when the named family is missing, so toQFont can keep
// asking for the designed name.
void installFontSubstitutes() {
    // The designed faces are not on Linux desktops, and fontconfig's default fallback is some
    // 15 % wider than they are, which pushes the longest texts past their panels. Liberation
    // Sans keeps the designed widths.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial Black"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
}

namespace {
// Frame sizes are known only once the window manager has framed a window. A window of ours that
// is already framed tells what the frame will be; the first move after this window's own
// framing corrects any difference, once.
class CentreWhenFramed : public QObject {
public:
    // The window is also the parent, so the filter dies with it and window_ cannot outlive its
    // target.
    explicit CentreWhenFramed(QWidget* w) : QObject(w), window_(w) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Move && e->type() != QEvent::Resize)
            return false;
        const QRect frame = window_->frameGeometry();
        // Equal sizes mean no frame yet: the filter stays installed and waits for a later event.
        if (frame.size() == window_->size())
            return false;
        // Removed before the move below, whose own Move event would otherwise come back in here.
        // Deletion is deferred because this object's handler is still running.
        window_->removeEventFilter(this);
        deleteLater();
        if (!window_->isWindow() || window_->isMaximized() || window_->isFullScreen())
            return false;
        const QPoint target = centredFrameTopLeft(window_, frame.size());
        // A difference of one pixel in total is left alone, so that rounding causes no visible
        // jump.
        if ((frame.topLeft() - target).manhattanLength() > 1)
            window_->move(target);
        return false;
    }

private:
    QWidget* window_;
};

// Returns the frame's thickness on each side, taken from the first visible, framed window other
// than the given one. With no such window the margins are zero, and the first placing centres the
// bare window.
QMargins frameOfAnotherWindow(const QWidget* except) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == except || !w->isVisible() || (w->windowFlags() & Qt::FramelessWindowHint) ||
            w->isFullScreen())
            continue;
        const QRect fg = w->frameGeometry(), g = w->geometry();
        if (fg.size() != g.size())
            return {g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                    fg.bottom() - g.bottom()};
    }
    return {};
}
} // namespace

QPoint centredFrameTopLeft(const QWidget* w, QSize frame) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect screen = s->geometry();
    // A frame of 800 by 600 on a 1920 by 1080 screen at the origin lands at (560, 240). One 2000
    // wide would start at -40; the maximum holds it at the screen's left edge, so the top left
    // corner stays visible.
    return {std::max(screen.x(), screen.x() + (screen.width() - frame.width()) / 2),
            std::max(screen.y(), screen.y() + (screen.height() - frame.height()) / 2)};
}

void centreOnScreen(QWidget* w) {
    const QMargins m = frameOfAnotherWindow(w);
    // For a top-level window, move places the frame's corner, not the client area's, so the size
    // passed on includes the margins.
    w->move(centredFrameTopLeft(w, w->size().grownBy(m)));
    w->installEventFilter(new CentreWhenFramed(w));
}

void whenExposed(const std::vector<QWidget*>& windows, QWidget* context,
                 std::function<void()> then) {
    // Guarded pointers, because a window may be destroyed during the wait; a destroyed or hidden
    // one no longer holds up the action.
    std::vector<QPointer<QWidget>> waiting(windows.begin(), windows.end());
    // The timer belongs to the context: if that is destroyed first, the action never runs.
    auto* poll = new QTimer(context);
    poll->setInterval(10);
    auto deadline = std::make_shared<QElapsedTimer>();
    deadline->start();
    const auto check = [poll, waiting, deadline, then = std::move(then)] {
        const bool allOnScreen =
            std::all_of(waiting.begin(), waiting.end(), [](const QPointer<QWidget>& w) {
                return !w || !w->isVisible() ||
                       (w->windowHandle() && w->windowHandle()->isExposed());
            });
        // After a second the action runs even if some window is still not exposed. An empty list
        // passes at the first tick, never inside this call.
        if (!allOnScreen && deadline->elapsed() < 1000)
            return;
        poll->stop();
        poll->deleteLater();
        dispatch(then);
    };
    QObject::connect(poll, &QTimer::timeout, poll, check);
    poll->start();
}

// Draws one ring per unit of width, moving inwards, and returns what is left inside: 100 by 50
// with width 2 leaves 96 by 46. Drawing stops early once a side is down to one pixel.
QRect drawBevel(QPainter& p, QRect r, TBevelCut cut, int width) {
    if (cut == bvNone || width <= 0)
        return r;
    const QPalette pal = QApplication::palette();
    const QColor light = pal.color(QPalette::Light);
    const QColor dark = pal.color(QPalette::Dark);
    const QColor topLeft = cut == bvRaised ? light : dark;
    const QColor bottomRight = cut == bvRaised ? dark : light;
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        // The light and dark lines meet without overlapping: these two stop a pixel short, leaving
        // the top right and bottom left corners to the other colour.
        p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
        p.setPen(bottomRight);
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

} // namespace platform

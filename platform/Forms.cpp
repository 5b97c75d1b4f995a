// SPDX-License-Identifier: MIT
// Windows: their frame, size, place on the screen, and the show, hide and close rules.
#include "Forms.h"

#include "Errors.h"
#include "Menus.h"
#include "qt/Peer.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

Qt::WindowFlags flagsFor(TFormBorderStyle style) {
    switch (style) {
    case bsNone:
        return Qt::Window | Qt::FramelessWindowHint;
    case bsDialog:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    case bsSingle:
    case bsSizeable:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

QRect screenRect(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s->geometry();
}

} // namespace

// --- FormWidget -------------------------------------------------------------------------------

FormWidget::FormWidget(TForm* owner) : owner_(owner), client_(new QWidget(this)) {
    client_->setObjectName(QStringLiteral("client"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window itself can hold the focus, for when its focused button is hidden.
    setFocusPolicy(Qt::NoFocus);
}

QMenuBar* FormWidget::ensureMenuBar() {
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        menuBar_->setNativeMenuBar(false);
        layoutParts();
    }
    return menuBar_;
}

int FormWidget::menuBarHeight() const {
    return menuBar_ ? menuBar_->heightForWidth(std::max(1, owner_->ClientWidth())) : 0;
}

void FormWidget::layoutParts() {
    const int mb = menuBarHeight();
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), mb);
    client_->setGeometry(0, mb, width(), height() - mb);
}

void FormWidget::dropNativeWindow() {
    hide();
    destroy();
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The window never closes behind the program's back: Close decides (hide or end).
    e->ignore();
    platform::dispatch([this] { owner_->Close(); });
}

void FormWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), platform::resolveColor(owner_->Color()));
}

void FormWidget::resizeEvent(QResizeEvent*) {
    layoutParts();
    // Where the window manager was let resize a single-bordered window so that it can maximise
    // it, a size set by dragging the border is taken back once the drag rests. The wait lets a
    // maximise or restore settle first: its new state may come after its new size.
    if (owner_->BorderStyle() == bsSingle && owner_->WindowState() == wsNormal) {
        if (!keepSize_) {
            keepSize_ = new QTimer(this);
            keepSize_->setSingleShot(true);
            keepSize_->setInterval(150);
            connect(keepSize_, &QTimer::timeout, this, [this] {
                const QSize designed(owner_->Width(), owner_->Height());
                if (isVisible() &&
                    !(windowState() &
                      (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) &&
                    size() != designed)
                    resize(designed);
            });
        }
        keepSize_->start();
    }
}

void FormWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && Application)
        Application->activated(owner_);
    if (e->type() == QEvent::WindowStateChange && Application &&
        Application->MainForm() == owner_) {
        const bool was = static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized;
        const bool is = windowState() & Qt::WindowMinimized;
        if (is && !was)
            owner_->minimiseOthers();
        else if (was && !is)
            owner_->restoreOthers();
    }
    QWidget::changeEvent(e);
}

// --- TForm ------------------------------------------------------------------------------------

TForm::TForm() {
    auto* w = new FormWidget(this);
    peer_->widget = w;
    peer_->container = w->client();
    visible_ = false;
    SetBorderStyle(bsSizeable);
}

TForm::~TForm() {
    if (Application)
        Application->forget(this);
    // Controls first, the last created first, while their widgets still exist.
    while (!components_.empty())
        components_.pop_back();
}

void TForm::LoadDescription(const std::string& resource, const FormBinding& binding) {
    QFile file(platform::toQt(resource));
    if (!file.open(QIODevice::ReadOnly))
        throw EPlatformError("cannot read the window description " + resource);
    LoadDescriptionText(resource.substr(resource.find_last_of("/:") + 1),
                        file.readAll().toStdString(), binding);
}

void TForm::LoadDescriptionText(const std::string& source, const std::string& text,
                                const FormBinding& binding) {
    loadDescription(*this, source, text, binding);
    applyGeometry();
}

TComponent* TForm::FindComponent(const std::string& name) const {
    for (const auto& c : components_)
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

void TForm::SetClientWidth(int w) {
    clientWidth_ = w;
    applyGeometry();
}

void TForm::SetClientHeight(int h) {
    clientHeight_ = h;
    applyGeometry();
}

void TForm::applyGeometry() {
    auto* w = static_cast<FormWidget*>(peer_->widget.data());
    if (!w)
        return;
    const QSize designed(clientWidth_, clientHeight_ + w->menuBarHeight());
    width_ = designed.width();
    height_ = designed.height();
    platform::NativeWindowing* native = platform::nativeWindowing();
    if (windowState_ == wsNormal && borderStyle_ == bsSingle && native &&
        native->canForbidDragResize()) {
        // Maximisable: the frame hints, not the size hints, keep the border from being dragged.
        w->setMinimumSize(designed);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (!w->isMaximized())
            w->resize(designed);
    } else if (windowState_ == wsNormal && borderStyle_ != bsSizeable) {
        w->setFixedSize(designed);
    } else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (windowState_ == wsNormal)
            w->resize(designed);
    }
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    peer_->widget->setWindowTitle(platform::toQt(caption));
}

void TForm::SetColor(TColor color) {
    TControl::SetColor(color);
    for (TControl* child : children_)
        if (QWidget* w = platform::widgetOf(child))
            w->update();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    frameChanged();
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    frameChanged();
}

bool TForm::fullScreenLook() const {
    return windowState_ == wsMaximized && borderStyle_ == bsNone;
}

// A shown window takes its new frame or state once the handler that changed it has returned:
// a handler that sets both (the countdown's switch to its full-screen look) changes the window
// on the screen once, not once per property.
void TForm::frameChanged() {
    QWidget* w = peer_->widget;
    if (loading_ || !w->isVisible()) {
        applyFrame();
        return;
    }
    platform::afterHandler(w, [this] { updateShownFrame(); });
}

void TForm::applyFrame() {
    QWidget* w = peer_->widget;
    const Qt::WindowFlags flags = flagsFor(borderStyle_);
    if (w->windowFlags() != flags) {
        // On a shown window this unmaps it; the caller shows it again.
        w->setWindowFlags(flags);
        if (borderStyle_ == bsDialog)
            w->setWindowIcon(platform::blankIcon());
    }
    applyGeometry();
}

void TForm::updateShownFrame() {
    QWidget* w = peer_->widget;
    if (!w->isVisible()) {
        applyFrame();
        return;
    }
    const Qt::WindowFlags flags = flagsFor(borderStyle_);
    platform::NativeWindowing* native = platform::nativeWindowing();
    if (w->windowFlags() != flags && fullScreenLook() && native &&
        native->windowManagerDoesFullScreen()) {
        // The window manager takes the window to full screen as it stands; telling it the new
        // frame in place spares the unmap and map a change of flags costs, during which the
        // desktop would show through.
        w->overrideWindowFlags(flags);
        if (QWindow* handle = w->windowHandle())
            handle->setFlags(flags);
        applyGeometry();
    } else {
        applyFrame();
    }
    showNative();
}

void TForm::SetMenu(TMainMenu* menu) {
    menu_ = menu;
    auto* w = static_cast<FormWidget*>(peer_->widget.data());
    QMenuBar* bar = w->ensureMenuBar();
    bar->clear();
    if (menu) {
        std::function<void(QMenu*, TMenuItem*)> addItem = [&](QMenu* into, TMenuItem* item) {
            if (!item->Items().empty()) {
                QMenu* sub = into ? into->addMenu(platform::toQt(item->Caption()))
                                  : bar->addMenu(platform::toQt(item->Caption()));
                item->Peer()->menu = sub;
                item->Peer()->action = sub->menuAction();
                for (TMenuItem* child : item->Items())
                    addItem(sub, child);
                return;
            }
            QAction* a = into ? into->addAction(platform::toQt(item->Caption()))
                              : bar->addAction(platform::toQt(item->Caption()));
            item->Peer()->action = a;
            QObject::connect(a, &QAction::triggered, a, [item] { item->Click(); });
        };
        for (TMenuItem* item : menu->Items())
            addItem(nullptr, item);
    }
    applyGeometry();
}

void TForm::place() {
    QWidget* w = peer_->widget;
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (position_ != poScreenCenter)
        return;
    platform::centreOnScreen(w);
}

void TForm::showNative() {
    auto* w = static_cast<FormWidget*>(peer_->widget.data());
    platform::NativeWindowing* native = platform::nativeWindowing();
    // The program has one task-bar button, the main window's.
    if (!Application || Application->MainForm() != this)
        platform::keepOffTaskbar(w, fullScreenLook());
    if (borderStyle_ == bsSingle && native && native->canForbidDragResize())
        native->forbidDragResize(w);
    if (fullScreenLook()) {
        // Measured with Qt 6.4 on X11: a window that is not on the screen yet covers the whole
        // screen, with a window manager or without one, only when given the screen's geometry
        // first. A window on the screen is taken to full screen by the window manager; given
        // the geometry first, it would show at the screen's size still framed for a moment.
        if (!w->isVisible() || !native || !native->windowManagerDoesFullScreen())
            w->setGeometry(screenRect(w));
        w->showFullScreen();
    } else if (windowState_ == wsMaximized) {
        w->showMaximized();
    } else if (windowState_ == wsMinimized) {
        w->showMinimized();
    } else {
        w->showNormal();
    }
    if (platform::NativeWindowing* native = platform::nativeWindowing())
        native->watch(w, [this] { platform::dispatch([this] { nativeWindowLost(); }); });
}

// Another program destroyed the window's native window. The main window ends the program, as
// closing it does; any other is hidden as a close request would hide it, and its next show
// makes it anew in the state it was left in.
void TForm::nativeWindowLost() {
    if (Application && Application->MainForm() == this) {
        Close();
        return;
    }
    static_cast<FormWidget*>(peer_->widget.data())->dropNativeWindow();
    visible_ = false;
    activateNext();
}

void TForm::Show() {
    QWidget* w = peer_->widget;
    if (!shownOnce_)
        place();
    visible_ = true;
    // A window minimised on its own has no task-bar button to restore it from; showing it does.
    if (!w->isVisible() || w->isMinimized())
        showNative();
    w->raise();
    w->activateWindow();
}

void TForm::SetVisible(bool visible) {
    if (visible)
        Show();
    else
        Hide();
}

void TForm::Hide() {
    QWidget* w = peer_->widget;
    // Qt's widgets forget the active window when a shown window's flags change (the switch to
    // the full-screen look), while the window keeps the keyboard; ask the window system.
    const bool wasActive =
        w->isActiveWindow() || (w->windowHandle() && w->windowHandle()->isActive());
    visible_ = false;
    w->hide();
    if (wasActive)
        activateNext();
}

void TForm::activateNext() {
    platform::activateMostRecentWindow(this);
}

namespace platform {
void activateMostRecentWindow(const TForm* except) {
    if (!Application)
        return;
    for (TForm* next : Application->ActivationOrder()) {
        QWidget* nw = windowOf(next);
        if (next != except && nw && nw->isVisible()) {
            nw->activateWindow();
            return;
        }
    }
}
} // namespace platform

// The program minimises as one: the others have no task-bar button of their own, so they go
// down with the main window and come back with it, the least recently active first so that
// they stack as they were.
void TForm::minimiseOthers() {
    minimisedWithMe_.clear();
    if (!Application)
        return;
    for (const auto& f : Application->Forms()) {
        QWidget* w = platform::windowOf(f.get());
        if (f.get() != this && f->visible_ && w && w->isVisible() && !w->isMinimized())
            minimisedWithMe_.push_back(f.get());
    }
    // Never-activated windows count as the least recently active.
    const auto& order = Application->ActivationOrder();
    const auto recency = [&order](TForm* f) { return std::find(order.begin(), order.end(), f); };
    std::stable_sort(minimisedWithMe_.begin(), minimisedWithMe_.end(),
                     [&](TForm* a, TForm* b) { return recency(a) > recency(b); });
    for (TForm* f : minimisedWithMe_)
        platform::windowOf(f)->showMinimized();
}

void TForm::restoreOthers() {
    std::vector<TForm*> back;
    back.swap(minimisedWithMe_);
    std::vector<QWidget*> shown;
    for (TForm* f : back)
        // A window that hid itself meanwhile (its countdown ended) stays hidden.
        if (f->visible_ && platform::windowOf(f)) {
            f->showNative();
            shown.push_back(platform::windowOf(f));
        }
    if (shown.empty())
        return;
    // The main window, which the user brought back, ends on top and active. The window
    // manager may hand the focus to each window it maps again, so the activation waits until
    // they are all back on the screen.
    QWidget* target = peer_->widget;
    platform::whenExposed(shown, target, [target] {
        target->raise();
        target->activateWindow();
    });
}

void TForm::Close() {
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

bool TForm::Active() const {
    return peer_->widget && peer_->widget->isActiveWindow();
}

void TForm::Loaded() {
    // The focus chain follows each container's tab order, depth first, as the layouts number it.
    std::vector<QWidget*> chain;
    std::function<void(const TControl*)> walk = [&](const TControl* parent) {
        std::vector<TControl*> kids = parent->Controls();
        std::stable_sort(kids.begin(), kids.end(), [](const TControl* a, const TControl* b) {
            return a->TabOrder() < b->TabOrder();
        });
        for (const TControl* c : kids) {
            QWidget* w = platform::widgetOf(c);
            if (w && (w->focusPolicy() & Qt::TabFocus))
                chain.push_back(w);
            walk(c);
        }
    };
    walk(this);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // The first button takes the focus when the window is first activated.
    if (!chain.empty())
        chain.front()->setFocus(Qt::OtherFocusReason);
}

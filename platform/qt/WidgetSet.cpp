// SPDX-License-Identifier: MIT
// The backend for the controls, the windows and the menus: it reads the component's state and
// puts it on Qt's widgets. Window flags, the native show, the full-screen switch and the focus
// chain live here; the rules of when to show, hide or activate a window are the components'.
#include "../WidgetSet.h"

#include "../Errors.h"
#include "Native.h"
#include "Widgets.h"
#include "WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

void ws::WidgetDeleter::operator()(ws::Widget* w) const {
    if (w)
        delete w->widget.data();
    delete w;
}

namespace {

ws::WidgetPtr own(QWidget* widget) {
    ws::WidgetPtr w(new ws::Widget);
    w->widget = widget;
    return w;
}

FormWidget* formWidget(const TForm& form) {
    return static_cast<FormWidget*>(platform::windowOf(&form));
}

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

bool isMain(const TForm& form) {
    return Application && Application->MainForm() == &form;
}

// The frame from the border style, on a hidden window (or one that may be unmapped for it).
void applyFlags(TForm& form) {
    FormWidget* w = formWidget(form);
    w->managed()->dropPendingFrame();
    const Qt::WindowFlags flags = flagsFor(form.BorderStyle());
    if (w->windowFlags() == flags)
        return;
    // On a shown window this unmaps it; the caller shows it again.
    w->setWindowFlags(flags);
    if (form.BorderStyle() == bsDialog)
        w->setWindowIcon(platform::blankIcon());
}

} // namespace

namespace platform {

QWidget* widgetOf(const TControl* control) {
    return control && control->Widget() ? control->Widget()->widget.data() : nullptr;
}

QWidget* windowOf(const TForm* form) {
    return widgetOf(form);
}

QAction* actionOf(const TMenuItem* item) {
    return item && item->Widget() ? item->Widget()->action.data() : nullptr;
}

} // namespace platform

using platform::widgetOf;

// --- Controls ---------------------------------------------------------------------------------

ws::WidgetPtr ws::createPanel(TPanel& panel) {
    return own(new PanelWidget(&panel));
}

ws::WidgetPtr ws::createLabel(TLabel& label) {
    return own(new LabelWidget(&label));
}

ws::WidgetPtr ws::createButton(TButton& button) {
    return own(new ButtonWidget(&button));
}

void ws::parentChanged(TControl& control) {
    QWidget* w = widgetOf(&control);
    TControl* parent = control.Parent();
    QWidget* host = widgetOf(parent);
    if (auto* form = dynamic_cast<TForm*>(parent))
        host = formWidget(*form)->client();
    w->setParent(host);
    boundsChanged(control);
    w->setVisible(control.Visible());
}

void ws::boundsChanged(TControl& control) {
    // A window's place is its own business (centring, the user's moves); its size comes from
    // its client size (formSizeChanged).
    if (dynamic_cast<TForm*>(&control))
        return;
    widgetOf(&control)->setGeometry(control.Left(), control.Top(), control.Width(),
                                    control.Height());
}

void ws::visibilityChanged(TControl& control) {
    widgetOf(&control)->setVisible(control.Visible());
}

void ws::focusWindowItself(TControl& control) {
    QWidget* w = widgetOf(&control);
    QWidget* window = w->window();
    QWidget* focused = window->focusWidget();
    if (focused && (focused == w || w->isAncestorOf(focused)) && window != w)
        window->setFocus(Qt::OtherFocusReason);
}

void ws::appearanceChanged(TControl& control) {
    widgetOf(&control)->update();
}

void ws::fontChanged(TControl& control) {
    QWidget* w = widgetOf(&control);
    w->setFont(platform::toQFont(*control.Font()));
    w->update();
}

void ws::captionChanged(TControl& control) {
    QWidget* w = widgetOf(&control);
    if (auto* button = qobject_cast<QPushButton*>(w))
        button->setText(platform::toQt(control.Caption()));
    else if (w->isWindow())
        w->setWindowTitle(platform::toQt(control.Caption()));
    w->update();
}

ws::Size ws::measureText(const TLabel& label) {
    const QSize s = static_cast<LabelWidget*>(widgetOf(&label))->measure();
    return {s.width(), s.height()};
}

// --- Windows ----------------------------------------------------------------------------------

ws::WidgetPtr ws::createForm(TForm& form) {
    return own(new FormWidget(&form));
}

int ws::menuBarHeight(const TForm& form) {
    return formWidget(form)->menuBarHeight();
}

void ws::formSizeChanged(TForm& form) {
    formWidget(form)->managed()->setSizeHints();
}

void ws::formFrameChanged(TForm& form, bool shown) {
    FormWidget* w = formWidget(form);
    if (!shown || !w->isVisible()) {
        applyFlags(form);
        formSizeChanged(form);
        return;
    }
    if (!w->managed()->frameWaitsForFullScreen(flagsFor(form.BorderStyle())))
        applyFlags(form);
    formSizeChanged(form);
    showForm(form);
}

void ws::prepareDrawing(TForm& form) {
    QWidget* client = formWidget(form)->client();
    QImage scratch(client->size(), QImage::Format_ARGB32_Premultiplied);
    client->render(&scratch);
}

namespace {

// A window manager takes a while to frame and map a new window (openbox about 10 ms), while the
// program waits idle for the expose; drawing the window meanwhile leaves only the copy to the
// screen for then. Qt draws only mapped windows, so the window counts as mapped for this one
// repaint. The controls shown with it have asked for a repaint later; that is taken first, or
// it would make the whole window dirty again. The expose then finds nothing dirty, or only what
// changed since, and draws just that. A full-screen or maximised window is drawn once its new
// size is known, as before.
void drawBeforeMapped(QWidget* w) {
    if (w->testAttribute(Qt::WA_Mapped) || !w->isVisible() || w->isMinimized() ||
        !w->updatesEnabled())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    w->setAttribute(Qt::WA_Mapped, true);
    w->repaint();
    w->setAttribute(Qt::WA_Mapped, false);
}

} // namespace

void ws::showForm(TForm& form, bool takesFocus) {
    FormWidget* w = formWidget(form);
    w->backOnScreen();
    platform::NativeWindowing* native = platform::nativeWindowing();
    // The program has one task-bar button, the main window's.
    if (!isMain(form))
        platform::keepOffTaskbar(w, form.FullScreenLook());
    w->managed()->tellFrame();
    if (form.FullScreenLook()) {
        w->managed()->showFullScreen();
    } else if (form.WindowState() == wsMaximized) {
        w->showMaximized();
    } else if (form.WindowState() == wsMinimized) {
        w->showMinimized();
    } else {
        w->showNormal();
        // Qt asks for the focus of a window on its way to the screen only once the window
        // manager has mapped it: under openbox that is after the frame has been drawn, and the
        // window shows unfocused first. Asked right behind the map request, before the window
        // is drawn, the focus comes as the window is mapped.
        w->focusAskedWithMap(takesFocus && native && !QApplication::activeModalWidget() &&
                             native->askFocusWithMap(w));
        drawBeforeMapped(w);
    }
    if (native)
        native->watch(w, [&form] { platform::dispatch([&form] { form.DestroyedByOthers(); }); });
}

void ws::forgetLostWindow(TForm& form) {
    formWidget(form)->dropNativeWindow();
}

void ws::deliverNotices() {
    if (platform::NativeWindowing* native = platform::nativeWindowing())
        native->deliverLosses();
}

bool ws::formOnScreen(const TForm& form) {
    return formWidget(form)->isVisible();
}

bool ws::formMinimised(const TForm& form) {
    const FormWidget* w = formWidget(form);
    return w->isMinimized() || w->withdrawnWithProgram();
}

bool ws::formActive(const TForm& form) {
    // Qt's widgets forget the active window when a shown window's flags change (the switch to
    // the full-screen look), while the window keeps the keyboard; ask the window system too.
    QWidget* w = formWidget(form);
    return w->isActiveWindow() || (w->windowHandle() && w->windowHandle()->isActive());
}

void ws::hideForm(TForm& form) {
    formWidget(form)->backOnScreen();
    formWidget(form)->hide();
}

void ws::minimiseForm(TForm& form) {
    formWidget(form)->managed()->minimise(!isMain(form));
}

void ws::raiseAndActivate(TForm& form) {
    FormWidget* w = formWidget(form);
    w->raise();
    if (!w->takeFocusAsked())
        w->activateWindow();
    platform::bringBackOpenBox();
}

void ws::activate(TForm& form) {
    formWidget(form)->activateWindow();
}

void ws::centreForm(TForm& form) {
    platform::centreOnScreen(formWidget(form));
}

void ws::makeMainWindow(TForm& form, const std::string& title) {
    // Only the main window carries the icon; dialog-framed windows show none.
    formWidget(form)->setWindowIcon(platform::applicationIcon());
    setTaskbarName(form, title);
}

void ws::setTaskbarName(TForm& form, const std::string& title) {
    // The program's task-bar button is the main window's; where a task bar names a button by
    // the window's icon name (iconified windows, window lists), it reads the application title.
    formWidget(form)->setWindowIconText(platform::toQt(title));
}

void ws::setTabOrder(TForm&, const std::vector<TControl*>& chain) {
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(widgetOf(chain[i - 1]), widgetOf(chain[i]));
    // The first button takes the focus when the window is first activated.
    if (!chain.empty())
        widgetOf(chain.front())->setFocus(Qt::OtherFocusReason);
}

// --- Menus ------------------------------------------------------------------------------------

namespace {

// Tells the item once its menu has been drawn, each time the menu opens: after the paint, so
// that what the item does then never holds the menu back from the screen.
class MenuOpenedWatch : public QObject {
public:
    MenuOpenedWatch(QMenu* menu, TMenuItem* item) : QObject(menu), item_(item) {
        menu->installEventFilter(this);
        connect(menu, &QMenu::aboutToShow, this, [this] { opening_ = true; });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (opening_ && event->type() == QEvent::Paint) {
            opening_ = false;
            // Queued on this object, which goes with the menu, after the paint has reached the
            // screen.
            QMetaObject::invokeMethod(
                this, [item = item_] { item->Opened(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TMenuItem* item_;
    bool opening_ = false;
};

} // namespace

ws::WidgetPtr ws::createMenuItem(TMenuItem&) {
    return ws::WidgetPtr(new ws::Widget);
}

void ws::menuItemCaptionChanged(TMenuItem& item) {
    if (QAction* a = platform::actionOf(&item))
        a->setText(platform::toQt(item.Caption()));
}

void ws::menuChanged(TForm& form) {
    QMenuBar* bar = formWidget(form)->ensureMenuBar();
    bar->clear();
    TMainMenu* menu = form.Menu();
    if (!menu)
        return;
    std::function<void(QMenu*, TMenuItem*)> addItem = [&](QMenu* into, TMenuItem* item) {
        const QString caption = platform::toQt(item->Caption());
        if (!item->Items().empty()) {
            QMenu* sub = into ? into->addMenu(caption) : bar->addMenu(caption);
            // A menu is a window of its own, which would take the desktop's default face;
            // it takes the face of the window it belongs to, as the menu bar does.
            sub->setAttribute(Qt::WA_WindowPropagation);
            sub->setFont(QFont());
            new MenuOpenedWatch(sub, item);
            item->Widget()->menu = sub;
            item->Widget()->action = sub->menuAction();
            for (TMenuItem* child : item->Items())
                addItem(sub, child);
            return;
        }
        QAction* a = into ? into->addAction(caption) : bar->addAction(caption);
        item->Widget()->action = a;
        QObject::connect(a, &QAction::triggered, a, [item] { item->Click(); });
    };
    for (TMenuItem* item : menu->Items())
        addItem(nullptr, item);
}

// SPDX-License-Identifier: MIT
// The program against its reference model (model/Model.h) under long random sequences of what a
// user and time can do: clicks on buttons, labels and panels, the keyboard, the File menu by
// mouse and by its access keys, close boxes and the window manager's close, activation, the
// clock moving on by any amount, timers running out, and the boxes opened and dismissed with
// the clock going on inside them. After every step the windows are compared with the model; at
// the first difference the run stops and prints its seed and the shortest sequence of steps,
// found by replaying from a fresh start with steps left out, that still shows a difference.
//
// The normal run plays 50 seeds of 2,000 steps (100,000 steps). A longer run on demand:
//   QT_QPA_PLATFORM=offscreen MENDORA_MODEL_SEED=1234 MENDORA_MODEL_STEPS=1000000 tst_model
// plays that one seed for that many steps (without MENDORA_MODEL_STEPS 100,000; without
// MENDORA_MODEL_SEED seed 1). A seed reproduces its run exactly; a run is a fresh start of the
// program that lasts until a step ends it or the seed's steps are used up.
#include "model/Model.h"
#include "support/Fixture.h"

#include "platform/Menus.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

using model::Window;

namespace {

// --- steps ------------------------------------------------------------------------------------

struct Step {
    enum Kind {
        Click,
        Key,
        Menu,
        CloseRequest, // close box or the window manager's close: a close event from outside
        WidgetClose,  // QWidget::close, as a session manager or task bar asks
        Activate,
        BoxButton,
        BoxClose,
        Advance,
        TimersRunOut
    };
    explicit Step(Kind k) : kind(k) {}

    Kind kind;
    Window window = model::Main;
    std::string control;
    double fx = 0.5, fy = 0.5; // where on the control, as a fraction of its size
    model::Key key = model::Key::Tab;
    model::Command command = model::Command::Cancel;
    bool byMouse = false;
    long long ms = 0;

    std::string describe() const {
        std::ostringstream s;
        const char* w = model::windowName(window);
        switch (kind) {
        case Click:
            s << "click " << w << " " << (control.empty() ? "(background)" : control) << " at "
              << fx << "," << fy;
            break;
        case Key:
            s << "key " << model::keyName(key);
            break;
        case Menu:
            s << "File menu " << (byMouse ? "by mouse: " : "by keys: ")
              << model::commandName(command);
            break;
        case CloseRequest:
            s << "close request to " << w;
            break;
        case WidgetClose:
            s << "QWidget::close on " << w;
            break;
        case Activate:
            s << "activate " << w;
            break;
        case BoxButton:
            s << "box: OK";
            break;
        case BoxClose:
            s << "box: close box";
            break;
        case Advance:
            s << "clock +" << ms << " ms";
            break;
        case TimersRunOut:
            s << "timers run out";
            break;
        }
        return s.str();
    }
};

void applyToModel(model::Model& m, const Step& s) {
    switch (s.kind) {
    case Step::Click:
        m.click(s.window, s.control);
        break;
    case Step::Key:
        m.key(s.key);
        break;
    case Step::Menu:
        m.menu(s.command, s.byMouse);
        break;
    case Step::CloseRequest:
    case Step::WidgetClose:
        m.closeRequest(s.window);
        break;
    case Step::Activate:
        m.activate(s.window);
        break;
    case Step::BoxButton:
        m.boxButton();
        break;
    case Step::BoxClose:
        m.boxCloseRequest();
        break;
    case Step::Advance:
        m.advance(s.ms);
        break;
    case Step::TimersRunOut:
        m.timersRunOut();
        break;
    }
}

// --- the program's side -----------------------------------------------------------------------

TForm* formOf(int w) {
    switch (w) {
    case model::Main:
        return Form1;
    case model::Healing:
        return Form2;
    case model::PastHealing:
        return Form3;
    case model::About:
        return Form4;
    case model::Help:
        return Form5;
    case model::Coding:
        return Form6;
    }
    qFatal("no window %d", w);
}

QWidget* windowOf(int w) {
    return fixture::window(formOf(w));
}

TControl* controlOf(int w, const std::string& name) {
    auto* c = dynamic_cast<TControl*>(formOf(w)->FindComponent(name));
    if (!c)
        qFatal("%s has no control %s", model::windowName(w), name.c_str());
    return c;
}

Qt::Key qtKey(model::Key k) {
    switch (k) {
    case model::Key::Tab:
        return Qt::Key_Tab;
    case model::Key::Backtab:
        return Qt::Key_Backtab;
    case model::Key::Left:
        return Qt::Key_Left;
    case model::Key::Right:
        return Qt::Key_Right;
    case model::Key::Up:
        return Qt::Key_Up;
    case model::Key::Down:
        return Qt::Key_Down;
    case model::Key::Enter:
        return Qt::Key_Return;
    case model::Key::KeypadEnter:
        return Qt::Key_Enter;
    case model::Key::Space:
        return Qt::Key_Space;
    case model::Key::Escape:
        return Qt::Key_Escape;
    case model::Key::LetterA:
        return Qt::Key_A;
    case model::Key::LetterH:
        return Qt::Key_H;
    case model::Key::LetterQ:
        return Qt::Key_Q;
    case model::Key::LetterX:
        return Qt::Key_X;
    }
    qFatal("no such key");
}

// The unlikely orders that the runs reached.
struct Reached {
    long long zeroWithABoxOpen = 0;
    long long bothZerosInOneAdvance = 0;
    long long showsWhileCountingHidden = 0;
};

// One run of the program from a fresh start, step by step, beside a fresh model. Steps come
// from `next` until it has none; a box's own event loop is driven from inside, so a sequence
// goes on while a box is open and a later step dismisses it.
class Run {
public:
    using Next = std::function<std::optional<Step>(const model::Model&)>;
    explicit Run(Next next) : next_(std::move(next)) {}

    // The first difference between program and model, or "" when there was none.
    std::string play() {
        fixture::createWindows(clock_);
        // The real error box, with its own event loop, instead of the fixture's hook.
        platform::setErrorBoxHook(nullptr);
        // The program's own loop runs the steps, so that ending it works as it does for real:
        // the loop stops once the current event is done and the windows are destroyed.
        QTimer::singleShot(0, qApp, [this] {
            settle();
            difference_ = compare();
            watch_ = new QTimer(qApp);
            watch_->setInterval(0);
            QObject::connect(watch_, &QTimer::timeout, watch_, [this] { onModal(); });
            watch_->start();
            drive(nullptr);
            delete watch_;
            if (!Application->Terminated())
                Application->Terminate();
        });
        Application->Run();
        if (difference_.empty() && !Application->Forms().empty())
            difference_ = "the windows outlived the program's end\n";
        fixture::destroyWindows();
        return difference_;
    }

    const std::vector<Step>& played() const { return played_; }
    const Reached& reached() const { return reached_; }

private:
    // Runs steps until the box this level of the loop belongs to has been dismissed, the steps
    // run out, the program ends or a difference shows.
    void drive(QPointer<QWidget> box) {
        for (;;) {
            if (box && !box->isVisible())
                return;
            if (finished_ || !difference_.empty()) {
                // Unwind: the box's loop has to end for the run to end. What follows is not the
                // user's doing, so nothing is compared from here on.
                unwinding_ = true;
                if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                    dialog->reject();
                return;
            }
            std::optional<Step> step = next_(model_);
            if (!step) {
                finished_ = true;
                continue;
            }
            played_.push_back(*step);
            const model::Model before = model_;
            applyToModel(model_, *step);
            tally(before, *step);
            perform(*step);
            settle();
            // A step that dismissed this level's box is compared by the level that opened it,
            // once the box's call has returned.
            if (box && !box->isVisible())
                return;
            if (difference_.empty() && !unwinding_)
                difference_ = compare();
            if (model_.ended)
                finished_ = true;
        }
    }

    void tally(const model::Model& before, const Step& step) {
        const bool zero[2] = {model_.zeros[0] > before.zeros[0], model_.zeros[1] > before.zeros[1]};
        if (step.kind == Step::Advance && before.box != model::Box::None && (zero[0] || zero[1]))
            ++reached_.zeroWithABoxOpen;
        if (step.kind == Step::Advance && zero[0] && zero[1])
            ++reached_.bothZerosInOneAdvance;
        reached_.showsWhileCountingHidden +=
            model_.showsWhileCountingHidden - before.showsWhileCountingHidden;
    }

    // A box has opened somewhere inside a step: go on with the steps from inside its loop.
    void onModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == driving_)
            return;
        watch_->stop();
        QPointer<QWidget> outer = driving_;
        driving_ = modal;
        settle();
        if (difference_.empty())
            difference_ = compare();
        drive(modal);
        driving_ = outer;
        watch_->start();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    static void clickAt(QWidget* window, QPoint at) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The point in the window that a click on `control` goes to.
    static std::optional<QPoint> pointOn(int w, const Step& s) {
        QWidget* window = windowOf(w);
        if (s.control.empty()) {
            // The window's own background: beside or below its outer panel.
            const QRect panel(fixture::widget(controlOf(w, "Panel1"))->mapTo(window, QPoint()),
                              fixture::widget(controlOf(w, "Panel1"))->size());
            const QRect r = window->rect();
            if (r.right() > panel.right() + 2)
                return QPoint(panel.right() + 1 + int(s.fx * (r.right() - panel.right() - 1)),
                              int(s.fy * r.height()));
            if (panel.left() > 2)
                return QPoint(int(s.fx * panel.left()), int(s.fy * r.height()));
            return std::nullopt;
        }
        QWidget* target = fixture::widget(controlOf(w, s.control));
        const QRect r(target->mapTo(window, QPoint()), target->size());
        if (!dynamic_cast<TPanel*>(controlOf(w, s.control)))
            return r.topLeft() + QPoint(int(s.fx * r.width()), int(s.fy * r.height()));
        // A panel's own surface, not a control on it: look from the chosen point on.
        for (int i = 0; i < 400; ++i) {
            const double fx = std::fmod(s.fx + 0.137 * i, 1.0),
                         fy = std::fmod(s.fy + 0.311 * i, 1.0);
            const QPoint p = r.topLeft() + QPoint(int(fx * r.width()), int(fy * r.height()));
            if (window->childAt(p) == target)
                return p;
        }
        return std::nullopt;
    }

    void perform(const Step& s) {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* window = windowOf(s.window);
        switch (s.kind) {
        case Step::Click: {
            if (!window->isVisible())
                return;
            // The window manager activates a window that is clicked; not past a modal box.
            if (!modal) {
                window->activateWindow();
                settle();
            }
            if (const auto at = pointOn(s.window, s))
                clickAt(window, *at);
            return;
        }
        case Step::Key: {
            QWindow* target = QGuiApplication::focusWindow();
            if (target)
                QTest::keyClick(target, qtKey(s.key),
                                s.key == model::Key::KeypadEnter ? Qt::KeypadModifier
                                                                 : Qt::NoModifier);
            return;
        }
        case Step::Menu:
            pickFromMenu(s);
            return;
        case Step::CloseRequest: {
            // Qt drops a window manager's close for a window blocked by a modal box; the steps
            // do not send one then.
            if (!window->isVisible() || modal)
                return;
            QCloseEvent close;
            QCoreApplication::sendEvent(window->windowHandle(), &close);
            return;
        }
        case Step::WidgetClose:
            if (window->isVisible() && !modal)
                window->close();
            return;
        case Step::Activate:
            if (window->isVisible() && !modal)
                window->activateWindow();
            return;
        case Step::BoxButton:
            if (modal) {
                QPushButton* ok = nullptr;
                if (auto* box = qobject_cast<QMessageBox*>(modal))
                    ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
                else
                    ok = modal->findChild<QPushButton*>();
                clickAt(modal, ok->mapTo(modal, ok->rect().center()));
            }
            return;
        case Step::BoxClose:
            if (modal) {
                QCloseEvent close;
                QCoreApplication::sendEvent(modal->windowHandle(), &close);
            }
            return;
        case Step::Advance:
            clock_.advance(s.ms);
            return;
        case Step::TimersRunOut:
            clock_.failNextStarts(1);
            return;
        }
    }

    // The offscreen platform activates a popup menu like any window it shows and leaves the
    // activation with it once it closes; X11 never gives a popup the focus. What the popup took
    // goes back to where it was, as it would on a desktop.
    static void takeBackFromPopup(QWindow* before) {
        settle();
        QWindow* now = QGuiApplication::focusWindow();
        bool tookByPopup = !now;
        for (QMenu* menu : windowOf(model::Main)->findChildren<QMenu*>())
            tookByPopup = tookByPopup || menu->windowHandle() == now;
        if (tookByPopup && before && before->isVisible()) {
            before->requestActivate();
            settle();
        }
    }

    void pickFromMenu(const Step& s) {
        if (s.byMouse && !QApplication::activeModalWidget()) {
            windowOf(model::Main)->activateWindow();
            settle();
        }
        QPointer<QWindow> before = QGuiApplication::focusWindow();
        openAndPick(s, before);
        takeBackFromPopup(before);
    }

    void openAndPick(const Step& s, QWindow* before) {
        QWidget* main = windowOf(model::Main);
        QMenuBar* bar = static_cast<FormWidget*>(main)->menuBar();
        QAction* file = bar->actions().first();
        QAction* item = nullptr;
        switch (s.command) {
        case model::Command::About:
            item = platform::actionOf(Form1->About1);
            break;
        case model::Command::Help:
            item = platform::actionOf(Form1->Help1);
            break;
        case model::Command::Quit:
            item = platform::actionOf(Form1->Quit1);
            break;
        case model::Command::Cancel:
            break;
        }
        if (s.byMouse) {
            const QRect fileAt = bar->actionGeometry(file);
            clickAt(main, bar->mapTo(main, fileAt.center()));
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!popup)
                return;
            if (item)
                clickAt(popup, popup->actionGeometry(item).center());
            else
                clickAt(main, bar->mapTo(main, fileAt.center())); // closes it again
            return;
        }
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            return;
        QTest::keyClick(target, Qt::Key_F, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        QWindow* into = popup ? popup->windowHandle() : QGuiApplication::focusWindow();
        if (!into)
            return;
        switch (s.command) {
        case model::Command::About:
            QTest::keyClick(into, Qt::Key_A);
            break;
        case model::Command::Help:
            QTest::keyClick(into, Qt::Key_H);
            break;
        case model::Command::Quit:
            QTest::keyClick(into, Qt::Key_Q);
            break;
        case model::Command::Cancel:
            // The first Esc closes the menu and leaves the menu bar selected; the second leaves
            // the menu bar.
            QTest::keyClick(into, Qt::Key_Escape);
            takeBackFromPopup(before);
            if (QWindow* bar = QGuiApplication::focusWindow())
                QTest::keyClick(bar, Qt::Key_Escape);
            break;
        }
    }

    // --- comparing ----------------------------------------------------------------------------

    std::string compare() const {
        std::ostringstream out;
        auto differ = [&](const std::string& what, const auto& program, const auto& model) {
            if (!(program == model))
                out << what << ": program " << program << ", model " << model << "\n";
        };
        const model::Model& m = model_;
        differ("ended", Application->Terminated(), m.ended);
        if (m.ended)
            return out.str();

        QWidget* modal = QApplication::activeModalWidget();
        std::string box = "none";
        if (modal) {
            if (modal->objectName() == "MessageBox")
                box = "message: " + modal->findChild<QLabel*>("MessageText")->text().toStdString();
            else if (auto* error = qobject_cast<QMessageBox*>(modal))
                box = "error: " + error->text().toStdString();
            else
                box = std::string("a ") + modal->metaObject()->className();
        }
        differ("box", box,
               std::string(m.box == model::Box::None ? "none"
                           : m.box == model::Box::Message
                               ? "message: Your item/items has been coded."
                               : "error: Not enough timers available."));

        // The active window is the one the keyboard goes to: the focus window. (Qt's widget
        // side forgets the active window when a shown window's flags change, as the switch to
        // the full-screen look does, while the window keeps the keyboard.)
        QWindow* focusWindow = QGuiApplication::focusWindow();
        std::string active = "none";
        if (focusWindow && modal && focusWindow == modal->windowHandle())
            active = model::windowName(model::kBox);
        else if (focusWindow) {
            active = "the window '" + focusWindow->title().toStdString() + "'";
            for (int w = 0; w < model::kWindows; ++w)
                if (windowOf(w)->windowHandle() == focusWindow)
                    active = model::windowName(w);
        }
        differ("active", active, std::string(model::windowName(m.active)));
        if (QApplication::activePopupWidget())
            out << "a menu is left open\n";

        int started = 0;
        for (int w = 0; w < model::kWindows; ++w) {
            const std::string name = model::windowName(w);
            QWidget* window = windowOf(w);
            differ(name + " visible", window->isVisible(), m.visible[w]);
            differ(name + " focus", focusOf(w), m.focus[w]);
            const int c = model::Model::countdownIndex(static_cast<Window>(w));
            if (c < 0)
                continue;
            const model::Countdown& mc = m.countdowns[c];
            started += mc.started;
            auto* f = static_cast<TCountdownForm*>(formOf(w));
            differ(name + " look", lookOf(f), std::string(mc.started ? "full screen" : "idle"));
            differ(name + " timer", f->Timer1->Enabled(), mc.started);
            differ(name + " Countdown", f->Countdown, mc.count);
            differ(name + " Label1", f->Label1->Caption(), mc.label1);
            differ(name + " Label2", f->Label2->Caption(), mc.label2);
            differ(name + " Label3", f->Label3->Caption(), mc.label3);
            if (mc.started && m.visible[w])
                differ(name + " covers the screen",
                       window->geometry() == window->screen()->geometry(), true);
        }
        differ("timers running", clock_.running(), started);
        return out.str();
    }

    static std::string focusOf(int w) {
        QWidget* window = windowOf(w);
        QWidget* focused = window->focusWidget();
        if (!focused || focused == window)
            return "";
        for (const auto& c : formOf(w)->Components())
            if (auto* control = dynamic_cast<TControl*>(c.get());
                control && fixture::widget(control) == focused)
                return control->Name();
        return std::string("<") + focused->metaObject()->className() + ">";
    }

    static std::string lookOf(TCountdownForm* f) {
        QWidget* w = fixture::window(f);
        const bool frameless = w->windowFlags() & Qt::FramelessWindowHint;
        const bool buttons = fixture::widget(f->Button1)->isVisibleTo(w) &&
                             fixture::widget(f->Button2)->isVisibleTo(w);
        const bool noButtons = !fixture::widget(f->Button1)->isVisibleTo(w) &&
                               !fixture::widget(f->Button2)->isVisibleTo(w);
        if (frameless && noButtons && f->Color() == clBlack && f->Panel1->Color() == clBlack &&
            f->WindowState() == wsMaximized && f->Label1->Font()->Color() == clYellow)
            return "full screen";
        if (!frameless && buttons && f->Color() == clBtnFace && f->Panel1->Color() == clBtnFace &&
            f->WindowState() == wsNormal)
            return "idle";
        return "neither idle nor full screen";
    }

    Next next_;
    VirtualClock clock_;
    model::Model model_;
    std::vector<Step> played_;
    Reached reached_;
    std::string difference_;
    bool finished_ = false;
    bool unwinding_ = false;
    QPointer<QWidget> driving_;
    QTimer* watch_ = nullptr;
};

// --- random steps -----------------------------------------------------------------------------

class Generator {
public:
    Generator(std::uint64_t seed, long long budget) : rng_(seed), budget_(budget) {}

    std::optional<Step> operator()(const model::Model& m) {
        if (budget_ <= 0)
            return std::nullopt;
        --budget_;
        for (;;) {
            Step s = m.box == model::Box::None ? free(m) : boxed(m);
            // Ending the program is one way out of many; runs should live long enough to reach
            // the unlikely states.
            const bool ends = (s.kind == Step::Menu && s.command == model::Command::Quit) ||
                              ((s.kind == Step::CloseRequest || s.kind == Step::WidgetClose) &&
                               s.window == model::Main);
            if (!ends || below(40) == 0)
                return s;
        }
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    double fraction() { return std::uniform_real_distribution<double>(0.15, 0.85)(rng_); }

    Window visibleWindow(const model::Model& m) {
        std::vector<Window> shown;
        for (int w = 0; w < model::kWindows; ++w)
            if (m.visible[w])
                shown.push_back(static_cast<Window>(w));
        if (shown.size() > 1 && below(3) == 0)
            return model::Main;
        return shown[below(static_cast<int>(shown.size()))];
    }

    Step click(const model::Model& m) {
        Step s{Step::Click};
        s.window = visibleWindow(m);
        const auto& controls = model::controlsOf(s.window);
        std::vector<std::string> buttons;
        for (const auto& c : controls)
            if (c.kind == model::Control::Button)
                buttons.push_back(c.name);
        if (!buttons.empty() && below(3) != 0)
            s.control = buttons[below(static_cast<int>(buttons.size()))];
        else if (s.window != model::Main && below(6) == 0)
            s.control = "";
        else
            s.control = controls[below(static_cast<int>(controls.size()))].name;
        s.fx = fraction();
        s.fy = fraction();
        return s;
    }

    Step key() {
        static const model::Key keys[] = {
            model::Key::Tab,    model::Key::Tab,         model::Key::Backtab, model::Key::Left,
            model::Key::Right,  model::Key::Up,          model::Key::Down,    model::Key::Enter,
            model::Key::Enter,  model::Key::KeypadEnter, model::Key::Space,   model::Key::Space,
            model::Key::Escape, model::Key::LetterA,     model::Key::LetterH, model::Key::LetterQ,
            model::Key::LetterX};
        Step s{Step::Key};
        s.key = keys[below(std::size(keys))];
        return s;
    }

    Step advance(const model::Model& m) {
        Step s{Step::Advance};
        std::vector<Window> counting;
        for (Window w : {model::Healing, model::PastHealing})
            if (m.countdowns[model::Model::countdownIndex(w)].started)
                counting.push_back(w);
        const int r = below(100);
        if (!counting.empty() && r < 30) {
            const Window w = counting[below(static_cast<int>(counting.size()))];
            // Exactly onto the next tick, or onto the tick that brings the count to 0.
            const long long at =
                below(2) ? m.countdowns[model::Model::countdownIndex(w)].nextTick : m.nextZero(w);
            s.ms = at - m.now;
        } else if (counting.size() == 2 && r < 40) {
            // Past both zeros in one go.
            s.ms = std::max(m.nextZero(model::Healing), m.nextZero(model::PastHealing)) - m.now +
                   below(1000);
        } else if (r < 65) {
            s.ms = 1 + below(999);
        } else if (r < 80) {
            s.ms = 1000;
        } else if (r < 95) {
            s.ms = 1 + below(5000);
        } else {
            s.ms = 30000 + below(170000);
        }
        return s;
    }

    Step menu() {
        Step s{Step::Menu};
        const int r = below(20);
        s.command = r < 8    ? model::Command::About
                    : r < 16 ? model::Command::Help
                    : r < 19 ? model::Command::Cancel
                             : model::Command::Quit;
        s.byMouse = below(2) == 0;
        return s;
    }

    Step free(const model::Model& m) {
        const int r = below(100);
        if (r < 34)
            return click(m);
        if (r < 54)
            return key();
        if (r < 62)
            return menu();
        if (r < 72) {
            Step s{r < 69 ? Step::CloseRequest : Step::WidgetClose};
            s.window = visibleWindow(m);
            return s;
        }
        if (r < 77) {
            Step s{Step::Activate};
            s.window = visibleWindow(m);
            return s;
        }
        if (r < 98)
            return advance(m);
        return Step{Step::TimersRunOut};
    }

    // With a box open: its ways out, the clock, and what the blocked windows do not take.
    Step boxed(const model::Model& m) {
        const int r = below(100);
        if (r < 12)
            return Step{Step::BoxButton};
        if (r < 16)
            return Step{Step::BoxClose};
        if (r < 22) {
            Step s{Step::Key};
            const model::Key out[] = {model::Key::Enter, model::Key::KeypadEnter, model::Key::Space,
                                      model::Key::Escape};
            s.key = out[below(4)];
            return s;
        }
        if (r < 55)
            return advance(m);
        if (r < 70)
            return key();
        if (r < 92)
            return click(m);
        return menu();
    }

    std::mt19937_64 rng_;
    long long budget_;
};

// --- replaying and shrinking ------------------------------------------------------------------

std::string replay(const std::vector<Step>& steps) {
    size_t at = 0;
    Run run([&](const model::Model&) -> std::optional<Step> {
        if (at == steps.size())
            return std::nullopt;
        return steps[at++];
    });
    return run.play();
}

// Leaves out ever smaller runs of steps while a difference still shows.
std::vector<Step> shrink(std::vector<Step> steps) {
    QElapsedTimer spent;
    spent.start();
    for (size_t chunk = std::max<size_t>(1, steps.size() / 2);; chunk /= 2) {
        for (size_t i = 0; i + chunk <= steps.size() && spent.elapsed() < 120000;) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i),
                        fewer.begin() + static_cast<std::ptrdiff_t>(i + chunk));
            if (!replay(fewer).empty())
                steps = std::move(fewer);
            else
                i += chunk;
        }
        if (chunk == 1)
            break;
    }
    return steps;
}

std::string report(std::uint64_t seed, int run, const std::vector<Step>& failing) {
    const std::vector<Step> shortest = shrink(failing);
    std::ostringstream out;
    out << "seed " << seed << ", run " << run << ": the program differs from the model after step "
        << failing.size() << ":\n"
        << replay(failing) << "shortest sequence that shows a difference (" << shortest.size()
        << " steps, from a fresh start):\n";
    for (size_t i = 0; i < shortest.size(); ++i)
        out << "  " << i + 1 << ". " << shortest[i].describe() << "\n";
    out << "which gives:\n" << replay(shortest);
    return out.str();
}

} // namespace

class ModelTest : public QObject {
    Q_OBJECT

    Reached reached;
    long long played = 0;

private slots:
    void randomUse_data() {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<qint64>("steps");
        const QByteArray seed = qgetenv("MENDORA_MODEL_SEED");
        const QByteArray steps = qgetenv("MENDORA_MODEL_STEPS");
        if (!seed.isEmpty() || !steps.isEmpty()) {
            const quint64 s = seed.isEmpty() ? 1 : seed.toULongLong();
            QTest::addRow("seed %llu", s) << s << (steps.isEmpty() ? 100000 : steps.toLongLong());
            return;
        }
        for (quint64 s = 1; s <= 50; ++s)
            QTest::addRow("seed %llu", s) << s << qint64(2000);
    }
    void randomUse() {
        QFETCH(quint64, seed);
        QFETCH(qint64, steps);
        Generator generate(seed, steps);
        long long fromThisSeed = 0;
        for (int run = 1; fromThisSeed < steps; ++run) {
            Run r(std::ref(generate));
            const std::string difference = r.play();
            fromThisSeed += static_cast<long long>(r.played().size());
            reached.zeroWithABoxOpen += r.reached().zeroWithABoxOpen;
            reached.bothZerosInOneAdvance += r.reached().bothZerosInOneAdvance;
            reached.showsWhileCountingHidden += r.reached().showsWhileCountingHidden;
            if (!difference.empty())
                QFAIL(report(seed, run, r.played()).c_str());
            if (r.played().empty())
                break;
        }
        played += fromThisSeed;
    }

    // The steps above are only worth their number if they get to the unlikely orders.
    void reachedTheUnlikelyOrders() {
        qInfo("%lld steps; a count reaching 0 with a box open %lld times, both counts passing 0 "
              "in one advance %lld times, a counting window shown again %lld times",
              played, reached.zeroWithABoxOpen, reached.bothZerosInOneAdvance,
              reached.showsWhileCountingHidden);
        QVERIFY(played >= 100000 || qEnvironmentVariableIsSet("MENDORA_MODEL_STEPS"));
        QVERIFY(reached.zeroWithABoxOpen > 0);
        QVERIFY(reached.bothZerosInOneAdvance > 0);
        QVERIFY(reached.showsWhileCountingHidden > 0);
    }
};

int main(int argc, char** argv) {
    // A long run on demand outlasts Qt Test's five minutes for one test function: give it a
    // millisecond a step on top (as many steps take a quarter of that here).
    const qint64 steps = qEnvironmentVariableIntValue("MENDORA_MODEL_STEPS");
    if (steps > 0 && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT",
                QByteArray::number(std::min<qint64>(300000 + steps, INT_MAX)));
    QApplication app(argc, argv);
    ModelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_model.moc"

// SPDX-License-Identifier: MIT
// How windows are shown, hidden and closed, where they appear, and how the keyboard moves
// through them.
#include "support/Fixture.h"

#include "platform/Menus.h"
#include "platform/qt/Widgets.h"
#include "platform/qt/WindowManager.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {
// The five windows the main window opens; a row names one of these or does not compile.
enum class Opened { Healing, PastHealing, Coding, About, Help };
using ControlOf = TControl* (*)();
using FormOf = TForm* (*)();
} // namespace
Q_DECLARE_METATYPE(Opened)
Q_DECLARE_METATYPE(ControlOf)
Q_DECLARE_METATYPE(FormOf)

namespace {
// Opens a window the way the user would from the main window.
TForm* openFromMain(Opened which) {
    switch (which) {
    case Opened::Healing:
        fixture::click(Form1->Healing);
        return Form2;
    case Opened::PastHealing:
        fixture::click(Form1->Button2);
        return Form3;
    case Opened::Coding:
        fixture::click(Form1->Button3);
        return Form6;
    case Opened::About:
        platform::actionOf(Form1->About1)->trigger();
        return Form4;
    case Opened::Help:
        platform::actionOf(Form1->Help1)->trigger();
        return Form5;
    }
    qFatal("no such window");
}

void addWindowRows() {
    QTest::addColumn<Opened>("which");
    QTest::newRow("healing") << Opened::Healing;
    QTest::newRow("past healing") << Opened::PastHealing;
    QTest::newRow("coding") << Opened::Coding;
    QTest::newRow("about") << Opened::About;
    QTest::newRow("help") << Opened::Help;
}

bool allPrepared() {
    return std::all_of(Application->Forms().begin(), Application->Forms().end(),
                       [](const auto& f) { return f->WidgetsCreated(); });
}

// Opens the File menu as the user would and waits until it has done what its opening does:
// every window made, and drawn ahead.
void openFileMenu() {
    QMenu* file = Form1->File1->Widget()->menu;
    auto* bar = static_cast<FormWidget*>(fixture::window(Form1))->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                      bar->actionGeometry(file->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QTRY_VERIFY(allPrepared() && !Application->Preparing());
    file->close();
}

// Where the widgets of a window draw themselves, in the window's coordinates.
struct PaintWatch : QObject {
    QWidget* window = nullptr;
    QRegion painted;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            painted +=
                static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(window, QPoint()));
        }
        return false;
    }
};

bool activate(TForm* f) {
    QWidget* w = fixture::window(f);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}
} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

private slots:
    void init() {
        fixture::createWindows(clock);
        Form1->Show();
        QVERIFY(activate(Form1));
    }
    void cleanup() { fixture::destroyWindows(); }

    void closingOtherWindowsNeverEndsTheProgram_data() { addWindowRows(); }
    void closingOtherWindowsNeverEndsTheProgram() {
        QFETCH(Opened, which);
        TForm* f = openFromMain(which);
        QVERIFY(fixture::window(f)->isVisible());
        fixture::window(f)->close();
        QVERIFY(!fixture::window(f)->isVisible());
        QVERIFY(!Application->Terminated());
        QVERIFY(fixture::window(Form1)->isVisible());
    }

    void showingTwiceLeavesOneWindow_data() { addWindowRows(); }
    void showingTwiceLeavesOneWindow() {
        QFETCH(Opened, which);
        TForm* f = openFromMain(which);
        const QRect where = fixture::window(f)->geometry();
        openFromMain(which);
        QCOMPARE(fixture::visibleForms(), (std::vector<TForm*>{Form1, f}));
        int onScreen = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            onScreen += w->isVisible();
        QCOMPARE(onScreen, 2);
        QCOMPARE(fixture::window(f)->geometry(), where);
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(f)));
    }

    // Hidden and shown again, a window is exactly as it was left.
    void hiddenWindowKeepsItsState() {
        TForm* f = openFromMain(Opened::Coding);
        Form6->Label3->SetCaption("Changed.");
        Form6->Button2->SetVisible(false);
        Form6->Panel1->SetColor(clYellow);
        f->Close();
        openFromMain(Opened::Coding);
        QCOMPARE(Form6->Label3->Caption(), std::string("Changed."));
        QVERIFY(!fixture::widget(Form6->Button2)->isVisible());
        QCOMPARE(Form6->Panel1->Color(), clYellow);
    }

    // Opening a menu makes the controls of the windows not shown yet, and shows none of them.
    void anOpenedMenuPreparesTheHiddenWindows() {
        QVERIFY(!Form5->WidgetsCreated());
        openFileMenu();
        QCOMPARE(fixture::visibleForms(), std::vector<TForm*>{Form1});
        // The window that is then picked shows as it would have without it.
        openFromMain(Opened::Help);
        QWidget* address = fixture::widget(Form5->Label15);
        const QFontMetrics bold(address->font());
        QVERIFY(address->font().bold());
        QCOMPARE(address->size(),
                 QSize(bold.size(0, QString::fromStdString(Form5->Label15->Caption())).width(),
                       bold.height()));
        QVERIFY(address->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(Form5)));
    }

    // A window made and drawn ahead by the menu shows the very picture it shows without that.
    void firstShowLooksTheSameWhenPrepared_data() {
        QTest::addColumn<Opened>("which");
        QTest::addColumn<bool>("menuOpenedFirst");
        const std::pair<Opened, const char*> windows[] = {{Opened::Healing, "healing"},
                                                          {Opened::Coding, "coding"},
                                                          {Opened::About, "about"},
                                                          {Opened::Help, "help"}};
        for (bool prepared : {false, true})
            for (const auto& [which, name] : windows)
                QTest::addRow("%s, %s", name, prepared ? "prepared" : "as it comes")
                    << which << prepared;
    }
    void firstShowLooksTheSameWhenPrepared() {
        static QHash<int, QImage> unprepared;
        QFETCH(Opened, which);
        QFETCH(bool, menuOpenedFirst);
        if (menuOpenedFirst)
            openFileMenu();
        QWidget* w = fixture::window(openFromMain(which));
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // What the first show put on the screen, not a picture drawn again for the test.
        const QImage shown = w->screen()->grabWindow(w->winId()).toImage();
        QVERIFY(!shown.isNull());
        if (!menuOpenedFirst) {
            unprepared.insert(static_cast<int>(which), shown);
            return;
        }
        if (!unprepared.contains(static_cast<int>(which)))
            QSKIP("runs after the rows without the menu");
        QCOMPARE(shown, unprepared.value(static_cast<int>(which)));
    }

    // A window is drawn while the window manager maps it, not after: when its show returns,
    // before any event, its picture is in its backing store already, the same as the window
    // drawn again once it is on the screen. The expose then copies it, and nothing dirty is
    // left for it to draw. The first show, readied by a menu or not, and a later one with a new
    // text.
    void drawnBeforeItIsMapped_data() {
        QTest::addColumn<FormOf>("form");
        QTest::addColumn<bool>("menuOpenedFirst");
        QTest::addColumn<bool>("shownBefore");
        const std::pair<FormOf, const char*> forms[] = {
            {[]() -> TForm* { return Form2; }, "healing"},
            {[]() -> TForm* { return Form3; }, "past"},
            {[]() -> TForm* { return Form4; }, "about"},
            {[]() -> TForm* { return Form5; }, "help"},
            {[]() -> TForm* { return Form6; }, "coding"}};
        for (const auto& [form, name] : forms) {
            QTest::addRow("%s, first show", name) << form << false << false;
            QTest::addRow("%s, first show, readied", name) << form << true << false;
        }
        QTest::addRow("help, shown again") << forms[3].first << false << true;
    }
    void drawnBeforeItIsMapped() {
        QFETCH(FormOf, form);
        QFETCH(bool, menuOpenedFirst);
        QFETCH(bool, shownBefore);
        TForm* f = form();
        QWidget* w = fixture::window(f);
        if (menuOpenedFirst)
            openFileMenu();
        if (shownBefore) {
            f->Show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            f->Hide();
            QTRY_VERIFY(!w->testAttribute(Qt::WA_Mapped));
            // The picture left from the last show is not the one to show now.
            Form5->Label13->SetCaption("to an exam, or after it.");
        }
        f->Show();
        // Not on the screen yet: what follows would hold without drawing ahead otherwise.
        QVERIFY(!w->testAttribute(Qt::WA_Mapped));
        QBackingStore* store = w->backingStore();
        QVERIFY(store);
        QCOMPARE(store->size(), w->size());
        const auto* drawn = dynamic_cast<const QImage*>(store->paintDevice());
        QVERIFY(drawn);
        const QImage ahead = drawn->copy();
        // Once the window is up and active, only what shows the focus is drawn again.
        PaintWatch watch;
        watch.window = w;
        QRegion focusable;
        w->installEventFilter(&watch);
        for (QWidget* c : w->findChildren<QWidget*>()) {
            c->installEventFilter(&watch);
            if (c->focusPolicy() != Qt::NoFocus)
                focusable += QRect(c->mapTo(w, QPoint()), c->size());
        }
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
        const QRegion again = watch.painted.subtracted(focusable);
        QVERIFY2(again.isEmpty(), qPrintable(QString("drawn again: %1 rectangles, first at %2,%3")
                                                 .arg(again.rectCount())
                                                 .arg(again.boundingRect().x())
                                                 .arg(again.boundingRect().y())));
        QCOMPARE(ahead, w->grab().toImage().convertToFormat(ahead.format()));
    }

    // What changes on a window before it was ever shown is there at its first show, as it would
    // be on a window that had been shown before: the text, its measured size, a font, a hidden
    // button. Also when a menu has made its controls already.
    void changesBeforeTheFirstShowAreShown_data() {
        QTest::addColumn<bool>("menuOpenedFirst");
        QTest::newRow("not prepared") << false;
        QTest::newRow("prepared by the menu") << true;
    }
    void changesBeforeTheFirstShowAreShown() {
        QFETCH(bool, menuOpenedFirst);
        if (menuOpenedFirst)
            openFileMenu();
        const std::string longer = "Press OK, and a good deal more than that.";
        Form6->Label3->SetCaption(longer);
        Form6->Label1->Font()->SetSize(15);
        Form6->Button2->SetVisible(false);
        openFromMain(Opened::Coding);
        QWidget* label = fixture::widget(Form6->Label3);
        const QRect bounds(Form6->Label3->Left(), Form6->Label3->Top(), Form6->Label3->Width(),
                           Form6->Label3->Height());
        QCOMPARE(label->geometry(), bounds);
        QCOMPARE(bounds.width(),
                 QFontMetrics(label->font()).horizontalAdvance(QString::fromStdString(longer)));
        QCOMPARE(fixture::widget(Form6->Label1)->font().pixelSize(), 20);
        QCOMPARE(Form6->Label1->Height(),
                 QFontMetrics(fixture::widget(Form6->Label1)->font()).height());
        QVERIFY(!fixture::widget(Form6->Button2)->isVisible());
        QVERIFY(fixture::widget(Form6->Button1)->isVisible());
    }

    // Centred on its first show only; after that a window comes back where it was left.
    void centredOnFirstShowOnly_data() { addWindowRows(); }
    void centredOnFirstShowOnly() {
        QFETCH(Opened, which);
        TForm* f = openFromMain(which);
        QWidget* w = fixture::window(f);
        const QPoint offCentre = w->frameGeometry().center() - w->screen()->geometry().center();
        QVERIFY2(qAbs(offCentre.x()) <= 2 && qAbs(offCentre.y()) <= 2,
                 qPrintable(QString("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
        w->move(30, 40); // as the user drags it
        const QPoint moved = w->pos();
        f->Close();
        openFromMain(which);
        QCOMPARE(w->pos(), moved);
    }

    // A window whose designed size is larger than the screen still starts on it.
    void centringKeepsEdgesOnTheScreen() {
        Form5->SetClientHeight(2000);
        QWidget* w = fixture::window(Form5);
        openFromMain(Opened::Help);
        QVERIFY(w->frameGeometry().top() >= 0);
        QVERIFY(w->frameGeometry().left() >= 0);
    }

    // The first activation focuses the first button in tab order; a window without buttons
    // keeps the focus itself (no control).
    void firstActivationFocus_data() {
        QTest::addColumn<FormOf>("open");
        QTest::addColumn<ControlOf>("focused");
        QTest::newRow("main") << FormOf([] { return static_cast<TForm*>(Form1); })
                              << ControlOf([]() -> TControl* { return Form1->Healing; });
        QTest::newRow("healing") << FormOf([] { return openFromMain(Opened::Healing); })
                                 << ControlOf([]() -> TControl* { return Form2->Button1; });
        QTest::newRow("past healing") << FormOf([] { return openFromMain(Opened::PastHealing); })
                                      << ControlOf([]() -> TControl* { return Form3->Button1; });
        QTest::newRow("coding") << FormOf([] { return openFromMain(Opened::Coding); })
                                << ControlOf([]() -> TControl* { return Form6->Button1; });
        QTest::newRow("help") << FormOf([] { return openFromMain(Opened::Help); })
                              << ControlOf([]() -> TControl* { return Form5->Button1; });
        QTest::newRow("about (no button)") << FormOf([] { return openFromMain(Opened::About); })
                                           << ControlOf([]() -> TControl* { return nullptr; });
    }
    void firstActivationFocus() {
        QFETCH(FormOf, open);
        QFETCH(ControlOf, focused);
        TForm* f = open();
        QVERIFY(activate(f));
        QWidget* w = fixture::window(f);
        if (!focused()) {
            QVERIFY(!w->focusWidget() || w->focusWidget() == w);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), fixture::widget(focused()));
    }

    // Later activations return the focus to where it last was.
    void focusComesBackToTheLastControl() {
        TForm* f = openFromMain(Opened::Healing);
        QVERIFY(activate(f));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form2->Button2));
        QVERIFY(activate(Form1));
        QVERIFY(activate(f));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form2->Button2));
        f->Close();
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(Form1)));
        openFromMain(Opened::Healing);
        QVERIFY(activate(f));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form2->Button2));
    }

    void tabCyclesTheButtons() {
        const QList<QWidget*> order{
            fixture::widget(Form1->Healing), fixture::widget(Form1->Button2),
            fixture::widget(Form1->Button3), fixture::widget(Form1->Healing)};
        QCOMPARE(QApplication::focusWidget(), order[0]);
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), order[2]);
    }

    void keysOnTheFocusedButton_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Enter on Healing") << 0 << int(Qt::Key_Return) << "Healing...";
        QTest::newRow("keypad Enter on Past healing")
            << 1 << int(Qt::Key_Enter) << "Past healing...";
        QTest::newRow("Space on Coding") << 2 << int(Qt::Key_Space) << "Coding...";
        QTest::newRow("Esc does nothing") << 0 << int(Qt::Key_Escape) << "";
    }
    void keysOnTheFocusedButton() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, opens);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QStringList shown;
        for (TForm* f : fixture::visibleForms())
            if (f != Form1)
                shown << fixture::window(f)->windowTitle();
        QCOMPARE(shown, opens.isEmpty() ? QStringList{} : QStringList{opens});
    }

    // The arrows walk the buttons and panels of one parent in tab order, round the ends; the
    // banner panel takes its turn, and on it Enter and Space press nothing.
    void arrowKeysAmongSiblings_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<ControlOf>("focused");
        const ControlOf banner = [] { return static_cast<TControl*>(Form1->Panel2); };
        QTest::newRow("down") << QList<int>{Qt::Key_Down}
                              << ControlOf([]() -> TControl* { return Form1->Button2; });
        QTest::newRow("right twice") << QList<int>{Qt::Key_Right, Qt::Key_Right}
                                     << ControlOf([]() -> TControl* { return Form1->Button3; });
        QTest::newRow("up to the banner") << QList<int>{Qt::Key_Up} << banner;
        QTest::newRow("left round the end")
            << QList<int>{Qt::Key_Left, Qt::Key_Left}
            << ControlOf([]() -> TControl* { return Form1->Button3; });
        QTest::newRow("down round the end")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << banner;
        QTest::newRow("there and back")
            << QList<int>{Qt::Key_Down, Qt::Key_Up, Qt::Key_Left} << banner;
    }
    void arrowKeysAmongSiblings() {
        QFETCH(QList<int>, keys);
        QFETCH(ControlOf, focused);
        for (int k : keys)
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(focused()));
    }
    void keysOnTheBannerPressNothing() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form1->Panel2));
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(QApplication::focusWidget(), k);
        QCOMPARE(fixture::visibleForms(), std::vector<TForm*>{Form1});
        // Tab leaves the banner for a button again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
    }
    // A hidden button is passed over, and the keypad's Enter presses like the main one.
    void arrowsSkipHiddenButtons() {
        Form1->Button2->SetVisible(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form1->Button3));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(fixture::window(Form6)->isVisible(), true);
    }

    // The program minimises as one and comes back as one; what was hidden stays hidden.
    void minimisingTheMainWindowTakesTheOthers() {
        openFromMain(Opened::About);
        openFromMain(Opened::Help);
        openFromMain(Opened::Coding);
        Form6->Close();
        QWidget* main = fixture::window(Form1);
        main->showMinimized();
        for (TForm* f : {static_cast<TForm*>(Form4), static_cast<TForm*>(Form5)})
            QVERIFY2(fixture::window(f)->isMinimized(), f->Name().c_str());
        QVERIFY(!fixture::window(Form6)->isVisible());
        // Its countdown ends while the program is down: the window stays hidden after restore.
        Form4->Close();
        main->showNormal();
        QVERIFY(!main->isMinimized());
        QVERIFY(fixture::window(Form5)->isVisible() && !fixture::window(Form5)->isMinimized());
        QVERIFY(!fixture::window(Form4)->isVisible());
        QVERIFY(!fixture::window(Form6)->isVisible());
    }
    // The full-screen look comes back full screen.
    void restoringBringsTheFullScreenLookBack() {
        openFromMain(Opened::PastHealing);
        fixture::click(Form3->Button1);
        QWidget* main = fixture::window(Form1);
        main->showMinimized();
        QVERIFY(fixture::window(Form3)->isMinimized());
        main->showNormal();
        QVERIFY(fixture::window(Form3)->isFullScreen());
    }
    // Where the window manager makes windows full screen, the frameless look waits for it (for
    // half a second at most). A window given another look meanwhile keeps the later one.
    void aFrameWaitingForTheFullScreenGivesWayToALaterOne() {
        openFromMain(Opened::PastHealing);
        fixture::click(Form3->Button1);
        auto* w = static_cast<FormWidget*>(fixture::window(Form3));
        w->managed()->switchFrameWhenFullScreen(w->windowFlags());
        Form3->Hide();
        Form3->SetBorderStyle(bsDialog);
        const Qt::WindowFlags dialog = w->windowFlags();
        QVERIFY(w->updatesEnabled());
        // Until the window's deadline has fired or been called off, the old frame could come.
        QTRY_VERIFY(std::none_of(w->children().begin(), w->children().end(), [](QObject* o) {
            auto* t = qobject_cast<QTimer*>(o);
            return t && t->isActive();
        }));
        QCOMPARE(w->windowFlags(), dialog);
        QVERIFY(!(dialog & Qt::FramelessWindowHint));
    }
    // A held Return repeats as releases and presses at the same moment; only the first press
    // counts, whether Qt marks the repeats as such or, reading them late, takes them for new.
    void aHeldReturnPressesOnce_data() {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("afterRelease"); // ms
        QTest::addColumn<bool>("pressesAgain");
        QTest::newRow("repeat as Qt marks it") << true << 0 << false;
        QTest::newRow("repeat Qt took for new") << false << 0 << false;
        QTest::newRow("let go and pressed again") << false << 90 << true;
    }
    void aHeldReturnPressesOnce() {
        QFETCH(bool, marked);
        QFETCH(int, afterRelease);
        QFETCH(bool, pressesAgain);
        QWidget* button = platform::widgetOf(Form1->Healing);
        const auto send = [button](QEvent::Type type, bool repeat, ulong at) {
            // As the X server sends it: its key code and its time.
            constexpr quint32 kReturnKeyCode = 36;
            QKeyEvent e(type, Qt::Key_Return, Qt::NoModifier, kReturnKeyCode, 0, 0,
                        QStringLiteral("\r"), repeat);
            e.setTimestamp(at);
            QApplication::sendEvent(button, &e);
        };
        send(QEvent::KeyPress, false, 1000);
        QVERIFY(Form2->Visible());
        Form2->Hide();
        send(QEvent::KeyRelease, marked, 1700);
        send(QEvent::KeyPress, marked, 1700 + afterRelease);
        QCOMPARE(Form2->Visible(), pressesAgain);
    }
    // Return and the keypad's Enter press the focused button; with Ctrl, Alt or Shift they do
    // not.
    void returnPressesOnlyUnmodified_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Shift+keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::KeypadModifier)
            << false;
        QTest::newRow("Alt+Return")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    }
    void returnPressesOnlyUnmodified() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, presses);
        QKeyEvent e(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(platform::widgetOf(Form1->Healing), &e);
        QCOMPARE(Form2->Visible(), presses);
    }
    // A window minimised on its own has no task-bar button: showing it again restores it.
    void showingAMinimisedWindowRestoresIt() {
        TForm* f = openFromMain(Opened::About);
        fixture::window(f)->showMinimized();
        openFromMain(Opened::About);
        QVERIFY(!fixture::window(f)->isMinimized());
    }

    // Esc is no cancel key in any of the program's windows.
    void escapeKeepsWindowsOpen_data() { addWindowRows(); }
    void escapeKeepsWindowsOpen() {
        QFETCH(Opened, which);
        TForm* f = openFromMain(which);
        QVERIFY(activate(f));
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : fixture::window(f);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(fixture::window(f)->isVisible());
    }

    // When the active window hides, the most recently active of the visible windows takes
    // over, which need not be the main window.
    void hidingTheActiveWindowActivatesTheMostRecent_data() {
        QTest::addColumn<QList<FormOf>>("activated"); // in this order, after the main window
        QTest::addColumn<FormOf>("hidden");
        QTest::addColumn<FormOf>("next");
        const FormOf main = [] { return static_cast<TForm*>(Form1); };
        const FormOf about = [] { return static_cast<TForm*>(Form4); };
        const FormOf help = [] { return static_cast<TForm*>(Form5); };
        const FormOf coding = [] { return static_cast<TForm*>(Form6); };
        QTest::newRow("the one shown before")
            << QList<FormOf>{about, coding, help} << help << coding;
        QTest::newRow("one activated again")
            << QList<FormOf>{about, coding, help, about, help} << help << about;
        QTest::newRow("the main window when it was")
            << QList<FormOf>{about, help, main, help} << help << main;
        QTest::newRow("passed over when hidden")
            << QList<FormOf>{about, coding, help} << coding << about;
    }
    void hidingTheActiveWindowActivatesTheMostRecent() {
        QFETCH(QList<FormOf>, activated);
        QFETCH(FormOf, hidden);
        QFETCH(FormOf, next);
        for (FormOf f : activated) {
            f()->Show();
            QVERIFY(QTest::qWaitForWindowActive(fixture::window(f())));
        }
        // A window hidden while another is active changes nothing; then the active one hides.
        if (!fixture::window(hidden())->isActiveWindow()) {
            hidden()->Close();
            QCoreApplication::processEvents();
            QVERIFY(fixture::window(activated.last()())->isActiveWindow());
            hidden = activated.last();
        }
        hidden()->Close();
        // Settled first: until the activation has been processed the hidden window still
        // counts as active, and a wait for it would pass at once.
        QCoreApplication::processEvents();
        QVERIFY(!fixture::window(hidden())->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), fixture::window(next()));
    }

    // A window that hides while the user works in another program's window takes nothing from
    // it: the count reaching 0 activates no window of the program.
    void hidingWhileAnotherProgramIsActiveActivatesNothing() {
        fixture::click(Form1->Button2);
        fixture::click(Form3->Button1);
        QWidget elsewhere; // stands for another program's window
        elsewhere.setWindowTitle(QStringLiteral("another program"));
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        clock.advance(3000);
        QCoreApplication::processEvents();
        QVERIFY(!fixture::window(Form3)->isVisible());
        QCOMPARE(QApplication::activeWindow(), &elsewhere);
    }

    // After the switch to the full-screen look Qt's widgets no longer count the window as the
    // active one, though it keeps the keyboard; hiding it must hand the keyboard on all the same.
    void hidingTheFullScreenLookHandsTheKeyboardOn_data() {
        QTest::addColumn<bool>("closeRequest");
        QTest::newRow("count reaches 0") << false;
        QTest::newRow("close request") << true;
    }
    void hidingTheFullScreenLookHandsTheKeyboardOn() {
        QFETCH(bool, closeRequest);
        fixture::click(Form1->Button2);
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(Form3)));
        fixture::click(Form3->Button1);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::focusWindow(), fixture::window(Form3)->windowHandle());
        if (closeRequest)
            fixture::window(Form3)->close();
        else
            clock.advance(3000);
        QCoreApplication::processEvents();
        QVERIFY(!fixture::window(Form3)->isVisible());
        QCOMPARE(QGuiApplication::focusWindow(), fixture::window(Form1)->windowHandle());
    }

    // Restoring the program gives the other windows back in the order they were stacked: a
    // window manager puts each window it maps again on top of the others, so the least
    // recently active comes back first and the most recently active ends on top.
    void restoringKeepsTheStackingOrder() {
        for (Opened o : {Opened::Help, Opened::About, Opened::Coding, Opened::Help})
            QVERIFY(QTest::qWaitForWindowActive(fixture::window(openFromMain(o))));
        QStringList restored;
        QObject watch;
        struct Recorder : QObject {
            Recorder(QObject* parent, TForm* f, QStringList& out)
                : QObject(parent), form(f), order(out) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::WindowStateChange &&
                    (static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMinimized) &&
                    !fixture::window(form)->isMinimized())
                    order << QString::fromStdString(form->Caption());
                return false;
            }
            TForm* form;
            QStringList& order;
        };
        for (TForm* f :
             {static_cast<TForm*>(Form4), static_cast<TForm*>(Form5), static_cast<TForm*>(Form6)})
            fixture::window(f)->installEventFilter(new Recorder(&watch, f, restored));
        QWidget* main = fixture::window(Form1);
        main->showMinimized();
        main->showNormal();
        QCOMPARE(restored, (QStringList{"About...", "Coding...", "Help..."}));
    }
};

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"

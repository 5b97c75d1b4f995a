// SPDX-License-Identifier: MIT
// How windows are shown, hidden and closed, where they appear, and how the keyboard moves
// through them.
#include "support/Fixture.h"

#include "platform/Menus.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {
// Opens a window the way the user would from the main window.
TForm* openFromMain(const QString& which) {
    if (which == "healing") {
        fixture::click(Form1->Healing);
        return Form2;
    }
    if (which == "past healing") {
        fixture::click(Form1->Button2);
        return Form3;
    }
    if (which == "coding") {
        fixture::click(Form1->Button3);
        return Form6;
    }
    if (which == "about") {
        platform::actionOf(Form1->About1)->trigger();
        return Form4;
    }
    platform::actionOf(Form1->Help1)->trigger();
    return Form5;
}

void addWindowRows() {
    QTest::addColumn<QString>("which");
    for (const char* w : {"healing", "past healing", "coding", "about", "help"})
        QTest::newRow(w) << w;
}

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
        QFETCH(QString, which);
        TForm* f = openFromMain(which);
        QVERIFY(fixture::window(f)->isVisible());
        fixture::window(f)->close();
        QVERIFY(!fixture::window(f)->isVisible());
        QVERIFY(!Application->Terminated());
        QVERIFY(fixture::window(Form1)->isVisible());
    }

    void showingTwiceLeavesOneWindow_data() { addWindowRows(); }
    void showingTwiceLeavesOneWindow() {
        QFETCH(QString, which);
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
        TForm* f = openFromMain("coding");
        Form6->Label3->SetCaption("Changed.");
        Form6->Button2->SetVisible(false);
        Form6->Panel1->SetColor(clYellow);
        f->Close();
        openFromMain("coding");
        QCOMPARE(Form6->Label3->Caption(), std::string("Changed."));
        QVERIFY(!fixture::widget(Form6->Button2)->isVisible());
        QCOMPARE(Form6->Panel1->Color(), clYellow);
    }

    // Centred on its first show only; after that a window comes back where it was left.
    void centredOnFirstShowOnly_data() { addWindowRows(); }
    void centredOnFirstShowOnly() {
        QFETCH(QString, which);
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
        openFromMain("help");
        QVERIFY(w->frameGeometry().top() >= 0);
        QVERIFY(w->frameGeometry().left() >= 0);
    }

    // The first activation focuses the first button in tab order.
    void firstActivationFocus_data() {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("focused");
        QTest::newRow("main") << "main"
                              << "Healing";
        QTest::newRow("healing") << "healing"
                                 << "Button1";
        QTest::newRow("past healing") << "past healing"
                                      << "Button1";
        QTest::newRow("coding") << "coding"
                                << "Button1";
        QTest::newRow("help") << "help"
                              << "Button1";
        QTest::newRow("about (no button)") << "about"
                                           << "";
    }
    void firstActivationFocus() {
        QFETCH(QString, which);
        QFETCH(QString, focused);
        TForm* f = which == "main" ? static_cast<TForm*>(Form1) : openFromMain(which);
        QVERIFY(activate(f));
        QWidget* w = fixture::window(f);
        if (focused.isEmpty()) {
            QVERIFY(!w->focusWidget() || w->focusWidget() == w);
            return;
        }
        auto* expected = dynamic_cast<TControl*>(f->FindComponent(focused.toStdString()));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(expected));
    }

    // Later activations return the focus to where it last was.
    void focusComesBackToTheLastControl() {
        TForm* f = openFromMain("healing");
        QVERIFY(activate(f));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form2->Button2));
        QVERIFY(activate(Form1));
        QVERIFY(activate(f));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(Form2->Button2));
        f->Close();
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(Form1)));
        openFromMain("healing");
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
        QTest::addColumn<QString>("keys"); // d = down, u = up, r = right, l = left
        QTest::addColumn<QString>("focused");
        QTest::newRow("down") << "d"
                              << "Button2";
        QTest::newRow("right twice") << "rr"
                                     << "Button3";
        QTest::newRow("up to the banner") << "u"
                                          << "Panel2";
        QTest::newRow("left round the end") << "ll"
                                            << "Button3";
        QTest::newRow("down round the end") << "ddd"
                                            << "Panel2";
        QTest::newRow("there and back") << "dul"
                                        << "Panel2";
    }
    void arrowKeysAmongSiblings() {
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        const QHash<QChar, Qt::Key> arrow{
            {'d', Qt::Key_Down}, {'u', Qt::Key_Up}, {'r', Qt::Key_Right}, {'l', Qt::Key_Left}};
        for (QChar k : keys)
            QTest::keyClick(QApplication::focusWidget(), arrow[k]);
        auto* expected = dynamic_cast<TControl*>(Form1->FindComponent(focused.toStdString()));
        QCOMPARE(QApplication::focusWidget(), fixture::widget(expected));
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
        openFromMain("about");
        openFromMain("help");
        openFromMain("coding");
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
        openFromMain("past healing");
        fixture::click(Form3->Button1);
        QWidget* main = fixture::window(Form1);
        main->showMinimized();
        QVERIFY(fixture::window(Form3)->isMinimized());
        main->showNormal();
        QVERIFY(fixture::window(Form3)->isFullScreen());
    }
    // A window minimised on its own has no task-bar button: showing it again restores it.
    void showingAMinimisedWindowRestoresIt() {
        TForm* f = openFromMain("about");
        fixture::window(f)->showMinimized();
        openFromMain("about");
        QVERIFY(!fixture::window(f)->isMinimized());
    }

    // Esc is no cancel key in any of the program's windows.
    void escapeKeepsWindowsOpen_data() { addWindowRows(); }
    void escapeKeepsWindowsOpen() {
        QFETCH(QString, which);
        TForm* f = openFromMain(which);
        QVERIFY(activate(f));
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : fixture::window(f);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(fixture::window(f)->isVisible());
    }

    // When the active window hides, the program's next window becomes active.
    void hidingTheActiveWindowActivatesTheNext() {
        TForm* f = openFromMain("about");
        QVERIFY(activate(f));
        Form4->Close();
        QVERIFY(QTest::qWaitForWindowActive(fixture::window(Form1)));
    }
};

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"

// SPDX-License-Identifier: MIT
// The healing and past-healing windows: idle layout, the switch to the black full-screen look,
// the countdown tick by tick, hiding at 0 and counting on while hidden.
#include "support/Fixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {
// The two countdown windows; a row names one of these or does not compile.
enum class Which { Healing, PastHealing };
} // namespace
// Registering the type with the meta-type system lets addColumn and QFETCH carry it in a test
// table. The macro specialises a Qt template, so it has to stand at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(Which)

class CountdownTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

    // A table row holds the enumerator and not the window, because Qt Test builds the rows before
    // init() has created that case's windows. The global pointer is therefore looked up here, once
    // the case is running.
    static TCountdownForm* form(Which which) {
        switch (which) {
        case Which::Healing:
            return Form2;
        case Which::PastHealing:
            return Form3;
        }
        // The switch has no default, so a compiler can warn about an enumerator left out. qFatal
        // does not return, which is why no return value follows.
        qFatal("no such window");
    }

    // No virtual time is added between the two clicks, so a caller counts its seconds from the
    // press on Button1.
    void openAndStart(TCountdownForm* f) {
        fixture::click(f == Form2 ? Form1->Healing : Form1->Button2);
        QVERIFY(fixture::window(f)->isVisible());
        fixture::click(f->Button1);
    }

    // True only while the window is on screen, so it also fails for a window that has hidden at
    // zero. The button is tested twice, by the control's own property and by its Qt widget, so
    // that the two cannot disagree unnoticed.
    static bool fullScreenLook(TCountdownForm* f) {
        QWidget* w = fixture::window(f);
        return w->isVisible() && (w->windowFlags() & Qt::FramelessWindowHint) &&
               w->geometry() == w->screen()->geometry() && f->Color() == clBlack &&
               f->Panel1->Color() == clBlack && !f->Button1->Visible() &&
               !fixture::widget(f->Button1)->isVisible();
    }

private slots:
    // Each row gets new windows and so a full count, but the clock is one member shared by all
    // cases. The tests therefore work with time differences and never expect an absolute time.
    void init() {
        fixture::createWindows(clock);
        Form1->Show();
    }
    void cleanup() { fixture::destroyWindows(); }

    // The label and Countdown part ways at zero: the label keeps "0" while Countdown is already
    // back at the full length. For healing, tick 50 gives "0" and 50, and tick 51 gives "49" and
    // 49.
    void ticks_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("countdown");
        QTest::newRow("healing before tick 1") << Which::Healing << 0 << "" << true << 50;
        QTest::newRow("healing tick 1") << Which::Healing << 1 << "49" << true << 49;
        QTest::newRow("healing tick 2") << Which::Healing << 2 << "48" << true << 48;
        QTest::newRow("healing tick 3") << Which::Healing << 3 << "47" << true << 47;
        QTest::newRow("healing tick 49") << Which::Healing << 49 << "1" << true << 1;
        QTest::newRow("healing tick 50 hides") << Which::Healing << 50 << "0" << false << 50;
        QTest::newRow("healing tick 51 hidden") << Which::Healing << 51 << "49" << false << 49;
        // 100 ticks are two full rounds of 50, so zero is reached a second time while the window
        // is hidden, and it stays hidden.
        QTest::newRow("healing tick 100 hidden") << Which::Healing << 100 << "0" << false << 50;
        QTest::newRow("past before tick 1") << Which::PastHealing << 0 << "" << true << 3;
        QTest::newRow("past tick 1") << Which::PastHealing << 1 << "2" << true << 2;
        QTest::newRow("past tick 2") << Which::PastHealing << 2 << "1" << true << 1;
        QTest::newRow("past tick 3 hides") << Which::PastHealing << 3 << "0" << false << 3;
        QTest::newRow("past tick 4 hidden") << Which::PastHealing << 4 << "2" << false << 2;
        // Two rounds of 3 ticks, the short window's counterpart to healing tick 100.
        QTest::newRow("past tick 6 hidden") << Which::PastHealing << 6 << "0" << false << 3;
    }
    void ticks() {
        QFETCH(Which, which);
        QFETCH(int, ticks);
        QFETCH(QString, label);
        QFETCH(bool, visible);
        QFETCH(int, countdown);
        TCountdownForm* f = form(which);
        openAndStart(f);
        QVERIFY(fullScreenLook(f));
        // With 3 ticks this loop ends at 3000 ms and the 999 ms after it at 3999 ms, one short of
        // tick 4. With 0 ticks only the 999 ms pass, and the label must still be blank.
        for (int i = 0; i < ticks; ++i)
            clock.advance(1000);
        // Just short of the next tick nothing has moved on.
        clock.advance(999);
        QCOMPARE(QString::fromStdString(f->Label1->Caption()), label);
        QCOMPARE(fixture::window(f)->isVisible(), visible);
        QCOMPARE(f->Countdown, countdown);
        // Holds for the hidden rows too: reaching zero hides the window but leaves its timer
        // running.
        QVERIFY(f->Timer1->Enabled());
    }

    // The first tick comes one whole second after the press, not at the next whole second.
    void firstTickOneIntervalAfterPress() {
        // Puts the press 400 ms after the windows were created. A tick timed from their creation
        // would come 600 ms after the press, and the check at 999 ms would catch it.
        clock.advance(400);
        openAndStart(Form3);
        clock.advance(999);
        QCOMPARE(Form3->Label1->Caption(), std::string());
        clock.advance(1);
        QCOMPARE(Form3->Label1->Caption(), std::string("2"));
    }

    void startedLook_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::newRow("healing") << Which::Healing << "Healing in progress..." << 32;
        QTest::newRow("past") << Which::PastHealing << "Past healing in progress..." << 20;
    }
    void startedLook() {
        QFETCH(Which, which);
        QFETCH(QString, text);
        QFETCH(int, height);
        TCountdownForm* f = form(which);
        // Size and font are read before the start, since they are compared afterwards to show that
        // starting left them alone.
        const int panelWidth = f->Panel1->Width(), panelHeight = f->Panel1->Height();
        const std::string label3Font = f->Label3->Font()->Name();
        const int label3Height = f->Label3->Font()->Height();
        openAndStart(f);
        QVERIFY(fullScreenLook(f));
        QCOMPARE(f->WindowState(), wsMaximized);
        QCOMPARE(f->BorderStyle(), bsNone);
        QCOMPARE(f->Panel1->BorderStyle(), bsNone);
        QCOMPARE(f->Panel1->BevelOuter(), bvNone);
        // The panel does not grow with the window.
        QCOMPARE(f->Panel1->Width(), panelWidth);
        QCOMPARE(f->Panel1->Height(), panelHeight);
        // The control's own numbers and the size of the Qt widget are checked separately, so a
        // layout that stretched only the widget would show.
        QCOMPARE(fixture::widget(f->Panel1)->size(), QSize(panelWidth, panelHeight));
        QCOMPARE(QString::fromStdString(f->Label2->Caption()), text);
        QCOMPARE(f->Label2->Font()->Height(), height);
        QCOMPARE(f->Label2->Font()->Color(), clYellow);
        QCOMPARE(f->Label1->Font()->Height(), 32);
        QCOMPARE(f->Label1->Font()->Color(), clYellow);
        QCOMPARE(f->Label1->Caption(), std::string());
        QCOMPARE(f->Label3->Caption(), std::string());
        // Starting blanks this label's text but, unlike Label1 and Label2, its font is expected to
        // stay as it was.
        QCOMPARE(f->Label3->Font()->Name(), label3Font);
        QCOMPARE(f->Label3->Font()->Height(), label3Height);
        // The focused "OK" went away; the window holds the focus.
        QCOMPARE(fixture::window(f)->focusWidget(), fixture::window(f));
    }

    // Enter, Space and Esc do nothing in the full-screen look, also after it is shown again.
    void keysDoNothingOnceStarted() {
        openAndStart(Form3);
        for (int k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
            fixture::key(Form3, k);
        QVERIFY(fullScreenLook(Form3));
        // Three ticks bring the count to zero, so the window hides and Countdown returns to 3. The
        // click that follows shows it again without a new press on "OK".
        clock.advance(3000);
        fixture::click(Form1->Button2);
        for (int k : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Escape})
            fixture::key(Form3, k);
        QVERIFY(fullScreenLook(Form3));
        // No time has passed since the window came back, so any other value would mean that a key
        // had touched the count.
        QCOMPARE(Form3->Countdown, 3);
    }

    // Showing the window again neither restarts nor reloads the count. Ticks 1 to 4 give 2, 1, 0
    // with the hide, then 2; after the window is shown again, tick 5 gives 1 and tick 6 hides it
    // once more.
    void shownAgainCountsOnAndHidesAtNextZero() {
        openAndStart(Form3);
        clock.advance(4000); // hidden at 3, now at 2
        QVERIFY(!fixture::window(Form3)->isVisible());
        fixture::click(Form1->Button2);
        QVERIFY(fullScreenLook(Form3));
        QCOMPARE(Form3->Label1->Caption(), std::string("2"));
        clock.advance(1000);
        QCOMPARE(Form3->Label1->Caption(), std::string("1"));
        QVERIFY(fixture::window(Form3)->isVisible());
        clock.advance(1000);
        QVERIFY(!fixture::window(Form3)->isVisible());
        QCOMPARE(Form3->Countdown, 3);
    }

    // The program held up during a countdown (stopped, swapping, the display blocked): the ticks
    // that fell due come when it runs again, one decrement each, and the count and the hide go
    // by the clock, tick k at k seconds after "OK".
    void stalledCountdownKeepsToTheClock_data() {
        // The label follows from the ticks due by the end of the stall. For past healing, 500 +
        // 10000 ms holds 10 ticks, three rounds of 3 and one more, so "2". For healing, 500 +
        // 60000 ms holds 60 ticks, one round of 50 and ten more, so "40" and hidden.
        QTest::addColumn<Which>("which");
        QTest::addColumn<int>("stall");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("nextLabel");
        QTest::addColumn<bool>("nextVisible");
        // Held up from half a second after "OK" on.
        QTest::newRow("past, 2.2 s: hides at 3 s")
            << Which::PastHealing << 2200 << "1" << true << "0" << false;
        QTest::newRow("past, 10 s: hidden, counting on")
            << Which::PastHealing << 10000 << "2" << false << "1" << false;
        QTest::newRow("healing, 10 s") << Which::Healing << 10000 << "40" << true << "39" << true;
        QTest::newRow("healing, 60 s: hidden at its 50th tick")
            << Which::Healing << 60000 << "40" << false << "39" << false;
    }
    void stalledCountdownKeepsToTheClock() {
        QFETCH(Which, which);
        QFETCH(int, stall);
        QFETCH(QString, label);
        QFETCH(bool, visible);
        QFETCH(QString, nextLabel);
        QFETCH(bool, nextVisible);
        TCountdownForm* f = form(which);
        // Taken before the clicks, which add no virtual time, so it is also the moment of the
        // press.
        const long long pressed = clock.now();
        openAndStart(f);
        clock.advance(500);
        clock.stall(stall);
        // Adds no time of its own; it gives the ticks that fell due during the stall their chance
        // to run.
        clock.advance(0);
        QCOMPARE(QString::fromStdString(f->Label1->Caption()), label);
        QCOMPARE(fixture::window(f)->isVisible(), visible);
        // The first whole second after the press that still lies ahead. With 2700 ms gone, 2700 /
        // 1000 + 1 is 3, so the next tick is due at 3000 ms: the test advances 299 ms, finds
        // nothing changed, then advances the last one.
        const long long next = pressed + ((clock.now() - pressed) / 1000 + 1) * 1000;
        clock.advance(next - clock.now() - 1);
        QCOMPARE(QString::fromStdString(f->Label1->Caption()), label);
        clock.advance(1);
        QCOMPARE(QString::fromStdString(f->Label1->Caption()), nextLabel);
        QCOMPARE(fixture::window(f)->isVisible(), nextVisible);
    }

    void pressingAgainWhileCountingDoesNotRestart() {
        openAndStart(Form2);
        clock.advance(5000);
        fixture::click(Form1->Healing);
        QVERIFY(fullScreenLook(Form2));
        QCOMPARE(Form2->Countdown, 45);
        // A single running timer shows that the second click on the main window did not start
        // another beside the first.
        QCOMPARE(clock.running(), 1);
        clock.advance(1000);
        // The sixth tick comes 6000 ms after the press, so the click in between has not shifted
        // the rhythm either.
        QCOMPARE(Form2->Label1->Caption(), std::string("44"));
    }

    void bothCountdownsKeepTheirOwnCounts() {
        openAndStart(Form2);
        // The half second keeps the two windows' ticks apart, so a count driven by the other
        // window's timer would be noticed.
        clock.advance(1500);
        openAndStart(Form3);
        clock.advance(1000); // healing at 2 ticks, past at 1
        QCOMPARE(Form2->Label1->Caption(), std::string("48"));
        QCOMPARE(Form3->Label1->Caption(), std::string("2"));
        // This is 4500 ms after the first press and 3000 ms after the second: healing has had 4
        // ticks, 50 - 4 = 46, and past healing its 3.
        clock.advance(2000); // past hides at its 3rd tick, healing goes on
        QVERIFY(!fixture::window(Form3)->isVisible());
        QVERIFY(fixture::window(Form2)->isVisible());
        QCOMPARE(Form2->Countdown, 46);
        // Both timers still run, the one of the hidden window included.
        QCOMPARE(clock.running(), 2);
    }

    // Each window is left in two ways, by its own button and by closing the window, and both must
    // have the same result.
    void cancelKeepsIdleLayout_data() {
        QTest::addColumn<Which>("which");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("healing Cancle") << Which::Healing << false;
        QTest::newRow("healing close box") << Which::Healing << true;
        QTest::newRow("past Cancle") << Which::PastHealing << false;
        QTest::newRow("past close box") << Which::PastHealing << true;
    }
    void cancelKeepsIdleLayout() {
        QFETCH(Which, which);
        QFETCH(bool, closeBox);
        TCountdownForm* f = form(which);
        fixture::click(f == Form2 ? Form1->Healing : Form1->Button2);
        // Read after the window is shown, so that it can be compared with the geometry at the
        // second showing.
        const QRect idleGeometry = fixture::window(f)->geometry();
        if (closeBox)
            fixture::window(f)->close();
        else
            fixture::click(f->Button2);
        QVERIFY(!fixture::window(f)->isVisible());
        QVERIFY(!f->Timer1->Enabled());
        QCOMPARE(clock.running(), 0);
        // Ten seconds would be enough to take the short count through zero several times if a
        // timer were still running.
        clock.advance(10000);
        QCOMPARE(f->Countdown, f->Length());
        fixture::click(f == Form2 ? Form1->Healing : Form1->Button2);
        QWidget* w = fixture::window(f);
        QVERIFY(w->isVisible());
        QCOMPARE(w->geometry(), idleGeometry);
        QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(fixture::widget(f->Button1)->isVisible());
        QVERIFY(fixture::widget(f->Button2)->isVisible());
        QCOMPARE(f->Panel1->Color(), clBtnFace);
        QCOMPARE(f->Label1->Caption(), std::string("Press OK to start the healing."));
        // A cancelled window must still be able to start in the normal way.
        fixture::click(f->Button1);
        QVERIFY(fullScreenLook(f));
    }

    // The real error box: once it is dismissed the window has the keyboard again, and Space
    // presses "OK" a second time.
    void theKeyboardComesBackAfterTheErrorBox() {
        // createWindows installed a hook that only collects the texts. Without it the real modal
        // box opens; the next case's createWindows puts the hook back.
        platform::setErrorBoxHook(nullptr);
        fixture::click(Form1->Button2);
        clock.failNextStarts(1);
        bool opened = false;
        // The watch has to be set before the click, because the box runs its own event loop and
        // something must be there to dismiss it. The flag proves that a box did open.
        fixture::whenModalOpens([&](QWidget* box) {
            opened = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
        fixture::click(Form3->Button1);
        QCoreApplication::processEvents();
        QVERIFY(opened);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::focusWindow(), fixture::window(Form3)->windowHandle());
        // The key goes to whichever window has the focus, not to a chosen button, so it works only
        // if the focus really came back to "OK". The one failed start is used up by now, so this
        // press succeeds.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        QVERIFY(fullScreenLook(Form3));
    }

    // When no timer can be had, the user is told and keeps a working idle window.
    void noTimerLeavesWindowUsable() {
        fixture::click(Form1->Button2);
        QWidget* w = fixture::window(Form3);
        const QRect idleGeometry = w->geometry();
        // Set after the window is open, so that the failure falls on the timer started by "OK". It
        // covers one start only, which lets the second press below succeed.
        clock.failNextStarts(1);
        fixture::click(Form3->Button1);
        // The hook from createWindows records the text instead of showing a box, so the click
        // returns without anyone having to dismiss it.
        QCOMPARE(fixture::takeErrorBoxes(),
                 std::vector<std::string>{"Not enough timers available."});
        QVERIFY(w->isVisible());
        QVERIFY(!(w->windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(w->geometry(), idleGeometry);
        QCOMPARE(Form3->WindowState(), wsNormal);
        QVERIFY(fixture::widget(Form3->Button1)->isVisible());
        QVERIFY(fixture::widget(Form3->Button2)->isVisible());
        QCOMPARE(Form3->Panel1->Color(), clBtnFace);
        QVERIFY(!Form3->Timer1->Enabled());
        // Five seconds without a timer must leave the count at its full 3, ready for the second
        // try.
        clock.advance(5000);
        QCOMPARE(Form3->Countdown, 3);
        // Trying again works once a timer is to be had.
        fixture::click(Form3->Button1);
        QVERIFY(fullScreenLook(Form3));
        clock.advance(1000);
        QCOMPARE(Form3->Label1->Caption(), std::string("2"));
    }
};

// Supplies a main with a QApplication, which these widget tests need before any window is created.
QTEST_MAIN(CountdownTest)
#include "tst_countdown.moc"

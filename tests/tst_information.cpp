// SPDX-License-Identifier: MIT
// The coding window and its message, the about window and the help window.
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
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {
using ControlOf = TControl* (*)();
} // namespace
// Qt needs this to carry the function pointer in a table column, and it has to stand at global
// scope. The rows hold functions instead of controls because a _data slot runs before init() has
// created the windows; the test calls the function once they exist.
Q_DECLARE_METATYPE(ControlOf)

class InformationTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

    // Triggers the action directly, without opening the menu, and the connected handlers have run
    // when this returns.
    static void pick(TMenuItem* item) { platform::actionOf(item)->trigger(); }

private slots:
    void init() {
        fixture::createWindows(clock);
        Form1->Show();
    }
    void cleanup() { fixture::destroyWindows(); }

    void codingConfirms() {
        // The second round shows that the coding window can be opened again after it was hidden,
        // and gives the same message.
        for (int round = 0; round < 2; ++round) {
            fixture::click(Form1->Button3);
            QVERIFY(fixture::window(Form6)->isVisible());
            bool codingHiddenFirst = false;
            QString title, text;
            QStringList buttons;
            // The handler has to be set before the click on OK, because that click does not return
            // until the box is closed. What the handler sees is stored in the captured locals and
            // checked afterwards; the flag starts false, so a box that never opens fails the test
            // too.
            fixture::whenModalOpens([&](QWidget* box) {
                codingHiddenFirst = !fixture::window(Form6)->isVisible();
                title = box->windowTitle();
                text = box->findChild<QLabel*>("MessageText")->text();
                for (auto* b : box->findChildren<QPushButton*>())
                    buttons << b->text();
                // Dismisses the box from inside its own loop; without this the click below would
                // not come back.
                QTest::keyClick(box, Qt::Key_Return);
            });
            fixture::click(Form6->Button1);
            QVERIFY(codingHiddenFirst);
            QCOMPARE(title, QString("Mendora"));
            QCOMPARE(text, QString("Your item/items has been coded."));
            QCOMPARE(buttons, QStringList{"OK"});
            QVERIFY(!QApplication::activeModalWidget());
            // Lets pending events run first, so that the coding window is seen to stay hidden and
            // not just to be hidden for a moment.
            QCoreApplication::processEvents();
            QVERIFY(!fixture::window(Form6)->isVisible());
            QVERIFY(fixture::window(Form1)->isVisible());
        }
    }

    void codingCancelGivesNoMessage_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void codingCancelGivesNoMessage() {
        QFETCH(bool, closeBox);
        bool boxOpened = false;
        // No box is expected. If one opens all the same, the handler records it and closes it, so
        // the test fails at the last check instead of waiting for input.
        fixture::whenModalOpens([&](QWidget* box) {
            boxOpened = true;
            box->close();
        });
        fixture::click(Form1->Button3);
        if (closeBox)
            fixture::window(Form6)->close();
        else
            fixture::click(Form6->Button2);
        QCoreApplication::processEvents();
        QVERIFY(!fixture::window(Form6)->isVisible());
        QVERIFY(!boxOpened);
    }

    // Once the box is dismissed the keyboard is back with the program's windows, without a
    // window manager to hand it back: Space presses the main window's focused "Coding" again.
    void theKeyboardComesBackAfterTheBox() {
        fixture::click(Form1->Button3);
        fixture::whenModalOpens([](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        fixture::click(Form6->Button1);
        QCoreApplication::processEvents();
        QCOMPARE(QGuiApplication::focusWindow(), fixture::window(Form1)->windowHandle());
        // The key goes to whichever window has the focus, not to a named one. Button3 still holds
        // the focus in the main window from the first click, so Space opens the coding window
        // again.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        QVERIFY(fixture::window(Form6)->isVisible());
    }

    // While the box is up the countdown goes on, and a tick that reaches 0 hides its window from
    // inside the box's loop; the program's windows take no input meanwhile.
    void countdownGoesOnWhileTheBoxIsOpen() {
        fixture::click(Form1->Button2);
        fixture::click(Form3->Button1);
        fixture::click(Form1->Button3);
        bool hiddenInsideTheBox = false;
        // Starts at the failing value, so the test cannot pass unless the handler has really tried
        // the clicks.
        bool mainTookInput = true;
        QString countBeforeZero;
        fixture::whenModalOpens([&](QWidget* box) {
            // The countdown starts at 3 and ticks once per 1000 ms: 2000 ms bring it to 1, which
            // the label shows, and the next 1000 ms bring it to 0, which hides the window.
            clock.advance(2000);
            countBeforeZero = QString::fromStdString(Form3->Label1->Caption());
            clock.advance(1000);
            hiddenInsideTheBox = !fixture::window(Form3)->isVisible();
            // Through the window system, as a user's click comes, which is where blocking happens.
            QWidget* main = fixture::window(Form1);
            for (TControl* button :
                 {static_cast<TControl*>(Form1->Button3), static_cast<TControl*>(Form1->Healing)})
                QTest::mouseClick(main->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  fixture::widget(button)->mapTo(main, QPoint(10, 10)));
            // Button3 would show Form6, hidden since its OK was clicked, and Healing would show
            // Form2. Either one visible means that a click got through the box.
            mainTookInput =
                fixture::window(Form6)->isVisible() || fixture::window(Form2)->isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        fixture::click(Form6->Button1);
        QCOMPARE(countBeforeZero, QString("1"));
        QVERIFY(hiddenInsideTheBox);
        QVERIFY(!mainTookInput);
        // Reaching 0 also sets the count back to 3, ready for another start.
        QCOMPARE(Form3->Countdown, 3);
        // After the box the windows take input again.
        fixture::click(Form1->Healing);
        QVERIFY(fixture::window(Form2)->isVisible());
    }

    // A left click on the panel's own surface closes the about window; a click on a label does
    // not, nor does another button, nor a press that the pointer takes off the panel before the
    // release.
    void aboutClicks_data() {
        QTest::addColumn<ControlOf>("target");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releasedAt"); // in the target's coordinates too
        QTest::addColumn<bool>("closes");
        // The declared type matters: the lambda has to become a plain ControlOf pointer, since the
        // column would not accept the lambda's own type. The label helper below does the same
        // conversion.
        const ControlOf panel = [] { return static_cast<TControl*>(Form4->Panel1); };
        const auto label = [](TControl* (*of)()) { return ControlOf(of); };
        const Qt::MouseButton left = Qt::LeftButton;
        // The labels start at x = 71 or further right, so x = 20 meets bare panel at this height.
        QTest::newRow("panel between the labels")
            << panel << QPoint(20, 60) << left << QPoint(20, 60) << true;
        QTest::newRow("panel right of the title")
            << panel << QPoint(250, 20) << left << QPoint(250, 20) << true;
        QTest::newRow("title label") << label([]() -> TControl* { return Form4->Label1; })
                                     << QPoint(10, 10) << left << QPoint(10, 10) << false;
        QTest::newRow("by label") << label([]() -> TControl* { return Form4->Label2; })
                                  << QPoint(5, 5) << left << QPoint(5, 5) << false;
        QTest::newRow("author label") << label([]() -> TControl* { return Form4->Label3; })
                                      << QPoint(10, 10) << left << QPoint(10, 10) << false;
        QTest::newRow("programmer label") << label([]() -> TControl* { return Form4->Label4; })
                                          << QPoint(20, 5) << left << QPoint(20, 5) << false;
        QTest::newRow("right button on the panel")
            << panel << QPoint(20, 60) << Qt::RightButton << QPoint(20, 60) << false;
        // The panel is 105 pixels high, so y = 110 is just below it, yet still inside the window,
        // which reaches to 112 in these coordinates.
        QTest::newRow("released below the panel")
            << panel << QPoint(20, 60) << left << QPoint(20, 110) << false;
    }
    void aboutClicks() {
        QFETCH(ControlOf, target);
        QFETCH(QPoint, at);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releasedAt);
        QFETCH(bool, closes);
        pick(Form1->About1);
        QWidget* w = fixture::window(Form4);
        QVERIFY(w->isVisible());
        // Through the window, so the press reaches whatever is on top at that point.
        QWidget* t = fixture::widget(target());
        QTest::mousePress(w->windowHandle(), button, Qt::NoModifier, t->mapTo(w, at));
        // Moves the pointer before the release, so that the window system sees it leave the panel.
        // In the other rows both points are the same and the move changes nothing.
        QTest::mouseMove(w->windowHandle(), t->mapTo(w, releasedAt));
        QTest::mouseRelease(w->windowHandle(), button, Qt::NoModifier, t->mapTo(w, releasedAt));
        QCOMPARE(!w->isVisible(), closes);
    }

    void helpTextsInOrder() {
        pick(Form1->Help1);
        auto readLines = [] {
            std::vector<TLabel*> labels;
            for (TControl* c : Form5->Panel1->Controls())
                if (auto* l = dynamic_cast<TLabel*>(c))
                    labels.push_back(l);
            // Sorts by position because the label numbers do not follow the reading order. The
            // stable sort leaves labels at the same height in the order the panel lists them.
            std::stable_sort(labels.begin(), labels.end(),
                             [](TLabel* a, TLabel* b) { return a->Top() < b->Top(); });
            QStringList lines;
            for (TLabel* l : labels)
                lines << QString::fromStdString(l->Caption());
            return lines;
        };
        const QStringList expected{
            "This software is based on the new Zelkora technology; collaboration between spirit, "
            "software and you.",
            "Mendora works between you and the ascended master Orvanel. When you use the "
            "\"Healing\"",
            "function, Orvanel will give you the complete healing you need right now. When you use "
            "the \"past healing\"",
            "function, Orvanel will light up you past. This will start a past healing. You are "
            "only able to use ",
            "this function ONE time.",
            "With the coding option you are able to let Orvanel infuse water, oil etc., to use as "
            "essences.",
            "Ex. you can infuse massageoils. Infuse candles. As you light these, energy will "
            "spread...",
            "Infuse water. Then use 7 drops, 3 times daily, in a glass of water. Experiment...",
            "Orvanel is very active at these times, together with many other lightbeings, bringing "
            "the earth into",
            "a new era... Orvanels energy represents love, wisdom (helping us understand what's "
            "happening",
            "when we shift to a new reality, helps us to get rid of misunderstanded feelings such "
            "as jealousy, fear",
            "self-centeredness etc. Orvanels energy is also very good if you are nervous, like "
            "before going ",
            "to an exam.",
            "If you have any questions, please contact Tolvenar at:",
            "tolvenar@example.org",
        };
        QCOMPARE(readLines(), expected);
        QCOMPARE(Form5->Label2->Top(), 24);
        QCOMPARE(Form5->Label1->Top(), 64);
        fixture::click(Form5->Button1);
        QVERIFY(!fixture::window(Form5)->isVisible());
        // Opened again after the button closed it, the window must show the same lines; after that
        // the close box has to hide it as well.
        pick(Form1->Help1);
        QVERIFY(fixture::window(Form5)->isVisible());
        QCOMPARE(readLines(), expected);
        fixture::window(Form5)->close();
        QVERIFY(!fixture::window(Form5)->isVisible());
    }

    void allWindowsOpenAtOnce() {
        fixture::click(Form1->Healing);
        fixture::click(Form1->Button2);
        fixture::click(Form1->Button3);
        pick(Form1->About1);
        pick(Form1->Help1);
        // The main window counts as one of the six. The cast is there because QCOMPARE wants both
        // sides to have the same type.
        QCOMPARE(fixture::visibleForms().size(), size_t(6));
        QVERIFY(!Application->Terminated());
    }
};

QTEST_MAIN(InformationTest)
#include "tst_information.moc"

// SPDX-License-Identifier: MIT
// The program's own start-up, run for real: the window set it creates, what is on screen when
// the loop runs, and how the program ends.
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/qt/Widgets.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include <typeinfo>

int mendora_main(); // app/Mendora.cpp, built into this test under that name

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void windowSetAndOrder() {
        QStringList created, visible, destroyed;
        QString title;
        bool mainIsForm1 = false;
        QTimer::singleShot(0, [&] {
            const TForm* globals[] = {Form1, Form2, Form3, Form4, Form5, Form6};
            int i = 0;
            for (const auto& f : Application->Forms()) {
                QWidget* w = platform::windowOf(f.get());
                QVERIFY(f.get() == globals[i++]);
                created << w->windowTitle();
                if (w->isVisible())
                    visible << w->windowTitle();
                QObject::connect(w, &QObject::destroyed,
                                 [&destroyed, t = w->windowTitle()] { destroyed << t; });
            }
            title = QString::fromStdString(Application->Title());
            mainIsForm1 = Application->MainForm() == Form1;
            Application->Terminate();
        });
        QCOMPARE(mendora_main(), 0);
        QCOMPARE(created, (QStringList{"Mendora 1.0", "Healing...", "Past healing...", "About...",
                                       "Help...", "Coding..."}));
        QCOMPARE(visible, QStringList{"Mendora 1.0"});
        QCOMPARE(title, QString("Mendora"));
        QVERIFY(mainIsForm1);
        // Destroyed from the last created back to the first.
        QCOMPARE(destroyed, (QStringList{"Coding...", "Help...", "About...", "Past healing...",
                                         "Healing...", "Mendora 1.0"}));
        QVERIFY(Application->Forms().empty());
    }

    // However the main window is closed, and whatever else is open or counting, the loop ends
    // and start-up returns 0.
    void endingTheProgram_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("counting");
        QTest::newRow("Quit") << "quit" << false;
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("Quit while counting") << "quit" << true;
        QTest::newRow("close box while counting") << "close" << true;
    }
    void endingTheProgram() {
        QFETCH(QString, how);
        QFETCH(bool, counting);
        bool ranOn = false;
        QTimer later; // owned here, so that it cannot fire into a later case
        later.setSingleShot(true);
        QObject::connect(&later, &QTimer::timeout, [&] { ranOn = true; });
        QTimer::singleShot(0, [&] {
            for (TForm* f : {static_cast<TForm*>(Form4), static_cast<TForm*>(Form5),
                             static_cast<TForm*>(Form6)})
                f->Show();
            if (counting) {
                Form1->Healing->OnClick(Form1->Healing);
                Form2->Button1->OnClick(Form2->Button1);
                QVERIFY(Form2->Timer1->Enabled());
            }
            if (how == "quit")
                platform::actionOf(Form1->Quit1)->trigger();
            else
                platform::windowOf(Form1)->close();
            // The current event finishes; nothing after it runs in this loop.
            later.start(0);
        });
        QCOMPARE(mendora_main(), 0);
        QVERIFY(!ranOn);
        QVERIFY(Application->Forms().empty());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

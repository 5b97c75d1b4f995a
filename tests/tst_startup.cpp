// SPDX-License-Identifier: MIT
// The program's own start-up, run for real: the window set it creates, what is on screen when
// the loop runs, and how the program ends.
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "platform/qt/Widgets.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <typeinfo>

int mendora_main(); // app/Mendora.cpp, built into this test under that name

namespace {

// A window whose description (startup/Broken.form) does not load.
class TBroken : public TForm {
public:
    static constexpr const char* DescriptionResource = ":/tests/Broken.form";
    static const FormBinding& Binding() {
        using Self = TBroken;
        static const FormBinding binding{"TBroken", {MENDORA_MEMBER(Panel1)}, {}};
        return binding;
    }
    TPanel* Panel1 = nullptr;
};

// Run in a child process: start-up as the program's, with a window that cannot be built.
int startWithABrokenWindow() {
    TBroken* broken = nullptr;
    Application->Initialize();
    Application->SetTitle("Mendora");
    Application->CreateForm(Form1);
    Application->CreateForm(broken);
    Application->Run();
    return 0;
}

const char* const kBrokenChild = "MENDORA_TEST_BROKEN_WINDOW";

} // namespace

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

    // A window that cannot be built ends start-up with one line naming the description, the
    // line and the word, and status 1; no crash, no window.
    void brokenDescriptionEndsStartup() {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kBrokenChild, "1");
        // Without a runtime folder Qt says so on stderr, which is not the program's line.
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()),
                 QString("mendora: Broken.form:5: number out of range for Left: "
                         "'99999999999999999999'\n"));
        QCOMPARE(child.exitCode(), 1);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(kBrokenChild))
        return startWithABrokenWindow();
    QApplication app(argc, argv);
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"

// SPDX-License-Identifier: MIT
// What a screen reader finds in each window: its title, its texts, its buttons and menu items,
// read back through Qt's accessibility interfaces as assistive technology reads them.
#include "support/Fixture.h"

#include "platform/Menus.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return "window";
    case QAccessible::Dialog:
        return "dialog";
    case QAccessible::StaticText:
        return "text";
    case QAccessible::Button:
        return "button";
    case QAccessible::MenuItem:
        return "menu item";
    case QAccessible::Grouping:
        return "group";
    default:
        return {};
    }
}

// "role: name" for every visible element a reader would stop at, in tree order. Containers
// that only arrange (client area, plain panels, menu bars) are walked through.
void collect(QAccessibleInterface* node, QStringList& out, bool includeHidden) {
    if (!node || (!includeHidden && node->state().invisible))
        return;
    const QString role = roleName(node->role());
    if (!role.isEmpty())
        out << role + ": " + node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out, includeHidden);
}

QStringList readOut(QWidget* window, bool includeHidden = false) {
    QStringList out;
    collect(QAccessible::queryAccessibleInterface(window), out, includeHidden);
    return out;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

private slots:
    void init() {
        fixture::createWindows(clock);
        Form1->Show();
    }
    void cleanup() { fixture::destroyWindows(); }

    void windowsReadOut_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("main") << "Form1"
                              << QStringList{
                                     "window: Mendora 1.0",  "group: Mendora",  "button: Healing",
                                     "button: Past healing", "button: Coding",  "menu item: File",
                                     "menu item: About",     "menu item: Help", "menu item: Quit"};
        QTest::newRow("healing") << "Form2"
                                 << QStringList{"window: Healing...",
                                                "text: Press OK to start the healing.",
                                                "text: There have to be 3 days between healings.",
                                                "text: The healing will last for 5o seconds",
                                                "button: OK",
                                                "button: Cancle"};
        QTest::newRow("past healing") << "Form3"
                                      << QStringList{"window: Past healing...",
                                                     "text: Press OK to start the healing.",
                                                     "text: This healing can only be done once!",
                                                     "text: The healing will last for 3 seconds",
                                                     "button: OK",
                                                     "button: Cancle"};
        QTest::newRow("about") << "Form4"
                               << QStringList{"window: About...", "text: Mendora 1.0", "text: By",
                                              "text: Orvanel", "text: Programmed by Tolvenar"};
        QTest::newRow("coding") << "Form6"
                                << QStringList{"window: Coding...",
                                               "text: Place the item/items that you want infused ",
                                               "text: in front of you.",
                                               "text: Press OK.",
                                               "button: Ok",
                                               "button: Cancel"};
    }
    void windowsReadOut() {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        TForm* f = fixture::formNamed(form);
        QVERIFY(f);
        // Hidden menus and windows are still there to be read; the reader is told they are
        // hidden, so compare the whole tree here.
        QCOMPARE(readOut(fixture::window(f), true), expected);
    }

    // A label's text is read as it is drawn: "&" marks the access letter, "&&" is an "&".
    void accessMarksAreNotRead_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("read");
        QTest::newRow("access letter") << "&File"
                                       << "File";
        QTest::newRow("doubled") << "Salt && Pepper"
                                 << "Salt & Pepper";
        QTest::newRow("both") << "&Salt && &Pepper"
                              << "Salt & Pepper";
    }
    void accessMarksAreNotRead() {
        QFETCH(QString, caption);
        QFETCH(QString, read);
        Form4->Show();
        Form4->Label2->SetCaption(caption.toStdString());
        QAccessibleInterface* label =
            QAccessible::queryAccessibleInterface(fixture::widget(Form4->Label2));
        QVERIFY(label);
        QCOMPARE(label->text(QAccessible::Name), read);
    }

    // The help text is long; a reader must get every line of it, in reading order, and the
    // button that closes it.
    void helpReadsInOrder() {
        const QStringList got = readOut(fixture::window(Form5), true);
        QCOMPARE(got.size(), 1 + 15 + 1);
        QCOMPARE(got.first(), "window: Help...");
        QCOMPARE(got[1], "text: Mendora works between you and the ascended master Orvanel. When "
                         "you use the \"Healing\"");
        QCOMPARE(got[15], "text: tolvenar@example.org");
        QCOMPARE(got.last(), "button: Ok.");
    }

    // During the count the window still reads as the healing window doing its work; the
    // buttons it hid are gone for the reader too, and the blank texts are not stops.
    void countdownReadsItsTitleAndProgress() {
        fixture::click(Form1->Healing);
        fixture::click(Form2->Button1);
        clock.advance(10000);
        const QStringList got = readOut(fixture::window(Form2));
        QCOMPARE(got.value(0), "window: Healing...");
        QVERIFY2(got.contains("text: Healing in progress..."), qPrintable(got.join(" | ")));
        for (const QString& line : got) {
            QVERIFY2(!line.startsWith("button:"), qPrintable(line));
            QVERIFY2(line != "text: ", "an empty text is offered to the reader");
        }
    }

    void messageBoxReadsOut() {
        QStringList got;
        fixture::whenModalOpens([&](QWidget* box) {
            got = readOut(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        fixture::click(Form1->Button3);
        fixture::click(Form6->Button1);
        QCOMPARE(got.value(0), "dialog: Mendora");
        QVERIFY2(got.contains("text: Your item/items has been coded."), qPrintable(got.join("|")));
        QVERIFY2(got.contains("button: OK"), qPrintable(got.join("|")));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"

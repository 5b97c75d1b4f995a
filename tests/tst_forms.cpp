// SPDX-License-Identifier: MIT
// Every window description loads, and every window and control comes out where its layout puts
// it, in its designed size, texts and fonts.
#include "support/Fixture.h"

#include "platform/Menus.h"
#include "platform/Timer.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

namespace {
// Gives null when the component found is not a control, because the dynamic_cast then fails.
// controls() checks for that before it uses the result.
TControl* controlOf(TForm* form, const QString& name) {
    return dynamic_cast<TControl*>(form->FindComponent(name.toStdString()));
}
} // namespace

// Qt Test runs the private slots as tests, and a slot with a matching _data slot once per row. The
// expected values live in those tables, so a changed layout means changing a row, not the checks.
// The clock is a member, so it outlives the windows that each test creates with it.
class FormsTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

private slots:
    // Qt Test calls this before each test function and before each row of a table, so a window
    // shown or changed by one row is gone for the next. The _data slots run earlier, when no
    // windows exist, so their rows hold names and not pointers.
    void init() { fixture::createWindows(clock); }
    void cleanup() { fixture::destroyWindows(); }

    void windows_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("border");
        QTest::newRow("main") << "Form1"
                              << "Mendora 1.0" << QSize(289, 241) << int(bsSingle);
        QTest::newRow("healing") << "Form2"
                                 << "Healing..." << QSize(314, 194) << int(bsDialog);
        QTest::newRow("past healing") << "Form3"
                                      << "Past healing..." << QSize(311, 177) << int(bsDialog);
        QTest::newRow("about") << "Form4"
                               << "About..." << QSize(276, 120) << int(bsDialog);
        QTest::newRow("help") << "Form5"
                              << "Help..." << QSize(580, 476) << int(bsDialog);
        QTest::newRow("coding") << "Form6"
                                << "Coding..." << QSize(361, 149) << int(bsDialog);
    }
    void windows() {
        QFETCH(QString, form);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(int, border);
        TForm* f = fixture::formNamed(form);
        // A failed QVERIFY returns from the test function, so a form that is not found ends the
        // row here instead of being dereferenced below.
        QVERIFY(f);
        auto* w = static_cast<FormWidget*>(fixture::window(f));
        QCOMPARE(w->windowTitle(), caption);
        // The size is checked twice: here as the form reports it before it is shown, and after
        // Show() on the Qt client widget. A layout that shifts when the window opens is caught
        // that way.
        QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()), client);
        QCOMPARE(int(f->BorderStyle()), border);
        QCOMPARE(f->Position(), poScreenCenter);
        QCOMPARE(f->Color(), clBtnFace);
        QCOMPARE(f->Font()->Name(), std::string("MS Sans Serif"));
        QCOMPARE(f->Font()->Height(), 11);
        f->Show();
        // The client area is exactly the designed size, below the menu bar if there is one.
        QCOMPARE(w->client()->size(), client);
        // The menu bar adds to the height of the window and takes nothing from the client area. A
        // bar 22 pixels high, for example, would make the main window 289 by 263.
        const int menu = w->menuBar() ? w->menuBar()->height() : 0;
        QCOMPARE(w->size(), client + QSize(0, menu));
        // Equal minimum and maximum sizes keep the user from resizing a shown window. A window
        // that is not visible passes without the comparison.
        QVERIFY(!w->isVisible() || w->minimumSize() == w->maximumSize());
    }

    // Panels and buttons are exactly where they are designed; labels start there and are sized
    // to their text, within a tenth of the designed width with the fonts set-up installs.
    void controls_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("designed");
        QTest::addColumn<QString>("caption");
        // The printf-style tag, such as "Form2.Label1", makes a failure name its control and lets
        // one row be run alone.
        auto row = [](const char* form, const char* name, QRect r, const char* caption) {
            QTest::addRow("%s.%s", form, name) << form << name << r << QString::fromUtf8(caption);
        };
        // Positions are relative to the parent widget, since controls() compares them with
        // QWidget::geometry(). This panel covers the whole 289 by 241 client area. An empty
        // caption also turns off the check that the text fits inside the bevels.
        row("Form1", "Panel1", {0, 0, 289, 241}, "");
        row("Form1", "Panel2", {16, 18, 257, 55}, "Mendora");
        row("Form1", "Healing", {104, 109, 75, 25}, "Healing");
        row("Form1", "Button2", {104, 149, 75, 25}, "Past healing");
        row("Form1", "Button3", {104, 189, 75, 25}, "Coding");
        row("Form2", "Panel1", {8, 8, 297, 177}, "");
        row("Form2", "Label1", {63, 86, 169, 16}, "Press OK to start the healing.");
        row("Form2", "Label2", {15, 22, 256, 16}, "There have to be 3 days between healings.");
        row("Form2", "Label3", {47, 54, 207, 16}, "The healing will last for 5o seconds");
        row("Form2", "Button1", {50, 122, 75, 25}, "OK");
        row("Form2", "Button2", {162, 122, 75, 25}, "Cancle");
        row("Form3", "Panel1", {8, 8, 297, 161}, "");
        row("Form3", "Label1", {63, 78, 169, 16}, "Press OK to start the healing.");
        row("Form3", "Label2", {39, 14, 215, 16}, "This healing can only be done once!");
        row("Form3", "Label3", {47, 46, 199, 16}, "The healing will last for 3 seconds");
        row("Form3", "Button1", {50, 114, 75, 25}, "OK");
        row("Form3", "Button2", {162, 114, 75, 25}, "Cancle");
        row("Form4", "Panel1", {2, 8, 271, 105}, "");
        row("Form4", "Label1", {72, 8, 134, 24}, "Mendora 1.0");
        row("Form4", "Label2", {127, 36, 19, 16}, "By");
        row("Form4", "Label3", {103, 52, 77, 24}, "Orvanel");
        row("Form4", "Label4", {71, 84, 145, 13}, "Programmed by Tolvenar");
        row("Form5", "Panel1", {8, 8, 561, 457}, "");
        // The help text has one label per line, and the label numbers do not follow the reading
        // order: Label2 at 24 stands above Label1 at 64. Captions are compared character by
        // character, so a blank at the end of a line, as in Label4, has to stay in the row.
        row("Form5", "Label2", {16, 24, 492, 13},
            "This software is based on the new Zelkora technology; collaboration between spirit, "
            "software and you.");
        row("Form5", "Label1", {16, 64, 451, 13},
            "Mendora works between you and the ascended master Orvanel. When you use the "
            "\"Healing\"");
        row("Form5", "Label3", {16, 88, 499, 13},
            "function, Orvanel will give you the complete healing you need right now. When you use "
            "the \"past healing\"");
        row("Form5", "Label4", {16, 112, 437, 13},
            "function, Orvanel will light up you past. This will start a past healing. You are "
            "only able to use ");
        row("Form5", "Label5", {16, 136, 108, 13}, "this function ONE time.");
        row("Form5", "Label6", {16, 176, 432, 13},
            "With the coding option you are able to let Orvanel infuse water, oil etc., to use as "
            "essences.");
        row("Form5", "Label7", {16, 200, 410, 13},
            "Ex. you can infuse massageoils. Infuse candles. As you light these, energy will "
            "spread...");
        row("Form5", "Label8", {16, 224, 368, 13},
            "Infuse water. Then use 7 drops, 3 times daily, in a glass of water. Experiment...");
        row("Form5", "Label9", {16, 256, 454, 13},
            "Orvanel is very active at these times, together with many other lightbeings, bringing "
            "the earth into");
        row("Form5", "Label10", {16, 280, 449, 13},
            "a new era... Orvanels energy represents love, wisdom (helping us understand what's "
            "happening");
        row("Form5", "Label11", {16, 304, 467, 13},
            "when we shift to a new reality, helps us to get rid of misunderstanded feelings such "
            "as jealousy, fear");
        row("Form5", "Label12", {16, 328, 441, 13},
            "self-centeredness etc. Orvanels energy is also very good if you are nervous, like "
            "before going ");
        row("Form5", "Label13", {16, 352, 55, 13}, "to an exam.");
        row("Form5", "Label14", {160, 376, 284, 13},
            "If you have any questions, please contact Tolvenar at:");
        row("Form5", "Label15", {240, 404, 116, 13}, "tolvenar@example.org");
        row("Form5", "Button1", {475, 416, 54, 25}, "Ok.");
        row("Form6", "Panel1", {8, 8, 345, 131}, "");
        row("Form6", "Label1", {24, 16, 292, 16}, "Place the item/items that you want infused ");
        row("Form6", "Label2", {24, 40, 97, 16}, "in front of you.");
        row("Form6", "Label3", {128, 40, 69, 16}, "Press OK.");
        row("Form6", "Button1", {61, 83, 75, 25}, "Ok");
        row("Form6", "Button2", {189, 83, 75, 25}, "Cancel");
    }
    void controls() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QRect, designed);
        QFETCH(QString, caption);
        TForm* f = fixture::formNamed(form);
        TControl* c = controlOf(f, name);
        QVERIFY(c);
        f->Show();
        QCOMPARE(QString::fromStdString(c->Caption()), caption);
        const QRect actual = fixture::widget(c)->geometry();
        // This runs for labels too: the rectangle Qt uses must equal the one the form code reads,
        // even where a label's size differs from its design.
        QCOMPARE(actual, QRect(c->Left(), c->Top(), c->Width(), c->Height()));
        if (!dynamic_cast<TLabel*>(c)) {
            QCOMPARE(actual, designed);
            // A panel's caption (the banner) shows whole inside its bevels.
            if (auto* p = dynamic_cast<TPanel*>(c); p && !caption.isEmpty()) {
                // Each comparison counts as 0 or 1, so the sum is the number of bevels on a side.
                // With both bevels and a width of 2, (1 + 1) * 2 = 4 pixels go on each side, and
                // the 257 by 55 banner keeps 249 by 47 for its text.
                const int bevels =
                    ((p->BevelOuter() != bvNone) + (p->BevelInner() != bvNone)) * p->BevelWidth();
                const QRect inside =
                    QRect(QPoint(), actual.size()).adjusted(bevels, bevels, -bevels, -bevels);
                const QFontMetrics metrics(fixture::widget(c)->font());
                const QSize text(metrics.horizontalAdvance(caption), metrics.height());
                QVERIFY2(text.width() <= inside.width() && text.height() <= inside.height(),
                         qPrintable(QString("text %1x%2 in %3x%4")
                                        .arg(text.width())
                                        .arg(text.height())
                                        .arg(inside.width())
                                        .arg(inside.height())));
            }
            return;
        }
        QCOMPARE(actual.topLeft(), designed.topLeft());
        // Names that were changed from the designed texts have other widths.
        static const QRegularExpression renamed("Mendora|Orvanel|Tolvenar|Zelkora|@");
        // The division is an integer one: a designed width of 169 allows 169 / 10 + 1 = 17 pixels,
        // so 152 to 186 pass. The added 1 leaves some room for very short texts. A caption
        // containing one of the names skips this check, but not those on height and on lying
        // inside the panel.
        if (!renamed.match(caption).hasMatch())
            QVERIFY2(
                qAbs(actual.width() - designed.width()) <= designed.width() / 10 + 1,
                qPrintable(
                    QString("width %1, designed %2").arg(actual.width()).arg(designed.width())));
        // The margin is fixed because the height of one line does not grow with the length of its
        // text: a designed 13 accepts 10 to 16.
        QVERIFY2(
            qAbs(actual.height() - designed.height()) <= 3,
            qPrintable(
                QString("height %1, designed %2").arg(actual.height()).arg(designed.height())));
        // The whole text shows: the label lies inside its panel.
        QVERIFY(QRect(QPoint(), fixture::widget(c->Parent())->size()).contains(actual));
    }

    // The rows are a sample that covers the different faces, sizes and weights, not a list of
    // every control. Heights are in pixels.
    void fonts_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bold");
        QTest::newRow("banner") << "Form1"
                                << "Panel2"
                                << "Arial Black" << 27 << true;
        QTest::newRow("main button") << "Form1"
                                     << "Healing"
                                     << "MS Sans Serif" << 11 << false;
        QTest::newRow("healing text") << "Form2"
                                      << "Label2"
                                      << "MS Sans Serif" << 13 << false;
        QTest::newRow("past text") << "Form3"
                                   << "Label3"
                                   << "MS Sans Serif" << 13 << false;
        QTest::newRow("about title") << "Form4"
                                     << "Label1"
                                     << "MS Sans Serif" << 19 << true;
        QTest::newRow("about by") << "Form4"
                                  << "Label2"
                                  << "MS Sans Serif" << 13 << true;
        QTest::newRow("about author") << "Form4"
                                      << "Label3"
                                      << "MS Sans Serif" << 19 << true;
        QTest::newRow("about programmer") << "Form4"
                                          << "Label4"
                                          << "MS Sans Serif" << 11 << false;
        QTest::newRow("help line") << "Form5"
                                   << "Label2"
                                   << "MS Sans Serif" << 11 << false;
        QTest::newRow("help address") << "Form5"
                                      << "Label15"
                                      << "MS Sans Serif" << 11 << true;
        QTest::newRow("coding text") << "Form6"
                                     << "Label1"
                                     << "MS Sans Serif" << 13 << true;
    }
    void fonts() {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, face);
        QFETCH(int, height);
        QFETCH(bool, bold);
        TControl* c = controlOf(fixture::formNamed(form), name);
        QCOMPARE(QString::fromStdString(c->Font()->Name()), face);
        QCOMPARE(c->Font()->Height(), height);
        // The style is used as a set: count() gives 1 when fsBold is in it and 0 when not, and the
        // comparison with 1 turns that into the bool of the column.
        QCOMPARE(c->Font()->Style().count(fsBold) == 1, bold);
        const QFont qf = fixture::widget(c)->font();
        // QFont::pixelSize() is -1 for a font that was set in points, so this also proves that the
        // height was handed to Qt in pixels.
        QCOMPARE(qf.pixelSize(), height);
        QCOMPARE(qf.bold(), bold);
        // The designed faces are not installed; the substitute keeps the designed widths: the
        // first of those installed (MENDORA_EXPECT_FACE where the test gives it another set).
        // Qt names the foundry where more than one supplies the family ("Nimbus Sans [urw]").
        const QString expected = qEnvironmentVariable("MENDORA_EXPECT_FACE", "Liberation Sans");
        // QFontInfo reports the family that was really resolved, while the QFont would only repeat
        // the requested one. section() keeps what stands before " [", so "Nimbus Sans [urw]"
        // becomes "Nimbus Sans" and a name without a bracket stays whole.
        QCOMPARE(QFontInfo(qf).family().section(QStringLiteral(" ["), 0, 0), expected);
    }

    void countdownTimersStartOff() {
        // The interval is in milliseconds. Together with the counts below, 50 ticks make 50
        // seconds for Form2 and 3 ticks make 3 seconds for Form3.
        QCOMPARE(Form2->Timer1->Interval(), 1000);
        QCOMPARE(Form3->Timer1->Interval(), 1000);
        QVERIFY(!Form2->Timer1->Enabled());
        QVERIFY(!Form3->Timer1->Enabled());
        // The timers have answered for themselves above; this asks the clock, so another timer
        // running on it would fail the test as well.
        QCOMPARE(clock.running(), 0);
        QCOMPARE(Form2->Countdown, 50);
        QCOMPARE(Form3->Countdown, 3);
    }

    void mainMenu() {
        QCOMPARE(Form1->Menu(), Form1->MainMenu1);
        QStringList items;
        // Flattens the two menu levels into one list, each top item followed by its own entries,
        // so that one comparison covers both texts and order.
        for (TMenuItem* top : Form1->MainMenu1->Items()) {
            items << QString::fromStdString(top->Caption());
            for (TMenuItem* item : top->Items())
                items << QString::fromStdString(item->Caption());
        }
        QCOMPARE(items, (QStringList{"&File", "&About", "&Help", "&Quit"}));
        auto* bar = static_cast<FormWidget*>(fixture::window(Form1))->menuBar();
        // The flat list would look the same if About, Help and Quit stood on the bar themselves. A
        // single action on the bar shows that they are inside File.
        QCOMPARE(bar->actions().size(), 1);
        QCOMPARE(bar->actions().first()->text(), QString("&File"));
    }

    // The edges as drawn, d pixels in from the panel's corners: a single border is sunken (dark
    // lines at the top and left, light ones at the bottom and right), the banner's outer bevel is
    // raised and its inner one lowered.
    void panelEdges_data() {
        QTest::addColumn<QString>("panel"); // of the main window
        // The distance counts inwards from both corners: in the 289 by 241 panel, 1 means pixel
        // (1, 1) and, at the other end, (287, 239).
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("topLeft"); // QPalette::ColorRole
        QTest::addColumn<int>("bottomRight");
        QTest::newRow("single border, outer line")
            << "Panel1" << 0 << int(QPalette::Dark) << int(QPalette::Light);
        QTest::newRow("single border, inner line")
            << "Panel1" << 1 << int(QPalette::Shadow) << int(QPalette::Midlight);
        QTest::newRow("banner, raised outside")
            << "Panel2" << 0 << int(QPalette::Light) << int(QPalette::Dark);
        // Two pixels in, the probe has passed the outer bevel and meets the inner one, whose
        // colours are swapped against the row above.
        QTest::newRow("banner, lowered inside")
            << "Panel2" << 2 << int(QPalette::Dark) << int(QPalette::Light);
    }
    void panelEdges() {
        QFETCH(QString, panel);
        QFETCH(int, d);
        QFETCH(int, topLeft);
        QFETCH(int, bottomRight);
        const QPalette pal = QApplication::palette();
        // If the palette gave both roles one colour, a raised and a sunken edge would look alike
        // and the comparisons below would prove nothing.
        QVERIFY(pal.color(QPalette::Dark) != pal.color(QPalette::Light));
        QVERIFY(pal.color(QPalette::Shadow) != pal.color(QPalette::Midlight));
        // grab() renders the widget into a pixmap even when its window has not been shown, so no
        // Show() is needed first.
        const QImage img = fixture::widget(controlOf(Form1, panel))->grab().toImage();
        const auto role = [](int r) { return static_cast<QPalette::ColorRole>(r); };
        QCOMPARE(img.pixel(d, d), pal.color(role(topLeft)).rgb());
        QCOMPARE(img.pixel(img.width() - 1 - d, img.height() - 1 - d),
                 pal.color(role(bottomRight)).rgb());
    }

    // A window in the button face (clBtnFace) is drawn in the desktop's colour for buttons.
    void windowInTheButtonFace() {
        QCOMPARE(Form4->Color(), clBtnFace);
        const QImage img = fixture::window(Form4)->grab().toImage();
        // Panel1 of this form starts at (2, 8), so pixel (1, 1) lies outside it and shows the
        // window's own background.
        QCOMPARE(img.pixel(1, 1), QApplication::palette().color(QPalette::Button).rgb());
    }

    // The menus are drawn in the face of the window they belong to, not in the desktop's
    // default, which on a system without DejaVu is a monospace one.
    void menusInTheWindowFace() {
        auto* bar = static_cast<FormWidget*>(fixture::window(Form1))->menuBar();
        QMenu* file = Form1->File1->Widget()->menu;
        // Kept with any foundry suffix, because the loop below compares it with other resolved
        // names that carry the same one. The suffix is cut just for the comparison with the plain
        // expected name.
        const QString windowFace = QFontInfo(fixture::window(Form1)->font()).family();
        const QString expected = qEnvironmentVariable("MENDORA_EXPECT_FACE", "Liberation Sans");
        QCOMPARE(windowFace.section(QStringLiteral(" ["), 0, 0), expected);
        for (const QWidget* w :
             {static_cast<const QWidget*>(bar), static_cast<const QWidget*>(file)}) {
            QCOMPARE(QFontInfo(w->font()).family(), windowFace);
            QCOMPARE(w->font().pixelSize(), Form1->Font()->Height());
            QCOMPARE(w->font().bold(), false);
        }
    }
};

// Supplies main() with an application object and runs the slots. The .moc include after it is
// needed because a class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(FormsTest)
#include "tst_forms.moc"

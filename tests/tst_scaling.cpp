// SPDX-License-Identifier: MIT
// Layouts on screens of other resolutions. ctest runs this program several times, each with the
// environment of one kind of screen (see CMakeLists.txt); the expectations follow from the
// resolution the program sees: at 96 dpi nothing moves, at another the layout follows the
// window font's text height against the designed 13 pixels.
#include "support/Fixture.h"

#include "platform/StdCtrls.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

int dpi() {
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}
int textHeight() {
    return static_cast<int>(std::lround(13.0 * dpi() / 96));
}
int scaled(int designed) {
    return static_cast<int>(std::lround(static_cast<double>(designed) * textHeight() / 13));
}

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

private slots:
    void initTestCase() {
        qInfo("logical %d dpi, device pixel ratio %.2f, text height %d", dpi(),
              QGuiApplication::primaryScreen()->devicePixelRatio(), textHeight());
        const QByteArray expected = qgetenv("MENDORA_EXPECT_DPI");
        if (!expected.isEmpty())
            QCOMPARE(dpi(), expected.toInt());
    }
    void init() { fixture::createWindows(clock); }
    void cleanup() { fixture::destroyWindows(); }

    void clientSizes_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QSize>("designed");
        QTest::newRow("main") << "Form1" << QSize(289, 241);
        QTest::newRow("healing") << "Form2" << QSize(314, 194);
        QTest::newRow("about") << "Form4" << QSize(276, 120);
        QTest::newRow("help") << "Form5" << QSize(580, 476);
    }
    void clientSizes() {
        QFETCH(QString, form);
        QFETCH(QSize, designed);
        TForm* f = fixture::formNamed(form);
        QVERIFY(f);
        QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()),
                 QSize(scaled(designed.width()), scaled(designed.height())));
    }

    void controlPlaces_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("designed");
        QTest::newRow("main banner") << "Form1"
                                     << "Panel2" << QRect(16, 18, 257, 55);
        QTest::newRow("main Coding") << "Form1"
                                     << "Button3" << QRect(104, 189, 75, 25);
        QTest::newRow("help Ok.") << "Form5"
                                  << "Button1" << QRect(475, 416, 54, 25);
    }
    void controlPlaces() {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(QRect, designed);
        auto* c =
            dynamic_cast<TControl*>(fixture::formNamed(form)->FindComponent(control.toStdString()));
        QVERIFY(c);
        QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()),
                 QRect(scaled(designed.x()), scaled(designed.y()), scaled(designed.width()),
                       scaled(designed.height())));
    }

    // The window font follows the resolution; a control's own font follows the text height;
    // sizes set at run time in points follow the resolution.
    void fonts() {
        QCOMPARE(Form1->Font()->Height(), static_cast<int>(std::lround(11.0 * dpi() / 96)));
        QCOMPARE(Form1->Healing->Font()->Height(), Form1->Font()->Height());
        QCOMPARE(Form6->Label1->Font()->Height(), scaled(13));
        QCOMPARE(Form1->Panel2->Font()->Height(), scaled(27));
        fixture::click(Form1->Healing);
        fixture::click(Form2->Button1);
        QCOMPARE(Form2->Label1->Font()->Height(), static_cast<int>(std::lround(24.0 * dpi() / 72)));
    }

    // No text is cut off: every label of every idle window lies inside its panel.
    void labelsFitTheirPanels() {
        for (const auto& f : Application->Forms())
            for (const auto& component : f->Components()) {
                const auto* label = dynamic_cast<const TLabel*>(component.get());
                if (!label || !dynamic_cast<const TPanel*>(label->Parent()))
                    continue;
                const TControl* panel = label->Parent();
                const QString what = QString("%1.%2: %3,%4 %5x%6 on a %7x%8 panel")
                                         .arg(QString::fromStdString(f->Name()),
                                              QString::fromStdString(label->Name()))
                                         .arg(label->Left())
                                         .arg(label->Top())
                                         .arg(label->Width())
                                         .arg(label->Height())
                                         .arg(panel->Width())
                                         .arg(panel->Height());
                QVERIFY2(label->Left() >= 0 && label->Top() >= 0 &&
                             label->Left() + label->Width() <= panel->Width() &&
                             label->Top() + label->Height() <= panel->Height(),
                         qPrintable(what));
            }
    }
};

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"

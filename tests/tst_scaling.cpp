// SPDX-License-Identifier: MIT
// Layouts on screens of other resolutions. ctest runs this program several times, each with the
// environment of one kind of screen (see CMakeLists.txt). At 96 dpi nothing moves; at another
// the layout follows the window font's text height against the designed 13 pixels. The numbers
// are written out for each resolution the runs use (worked out by hand from the layouts), so a
// change to the rounding or the rule shows here.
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

namespace {

using FormOf = TForm* (*)();
using ControlOf = TControl* (*)();

int dpi() {
    return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
}

// The resolutions the runs use, in the order of the values in each row below.
const QList<int> kResolutions{96, 120, 144, 192};

template <class T> T at(const QList<T>& perResolution) {
    const auto i = kResolutions.indexOf(dpi());
    if (i < 0 || i >= perResolution.size())
        qFatal("no numbers written down for %d dpi", dpi());
    return perResolution[i];
}

} // namespace
Q_DECLARE_METATYPE(FormOf)
Q_DECLARE_METATYPE(ControlOf)

class ScalingTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

private slots:
    void initTestCase() {
        qInfo("logical %d dpi, device pixel ratio %.2f", dpi(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
        const QByteArray expected = qgetenv("MENDORA_EXPECT_DPI");
        if (!expected.isEmpty())
            QCOMPARE(dpi(), expected.toInt());
    }
    void init() { fixture::createWindows(clock); }
    void cleanup() { fixture::destroyWindows(); }

    void clientSizes_data() {
        QTest::addColumn<FormOf>("form");
        QTest::addColumn<QList<QSize>>("expected"); // at 96, 120, 144 and 192 dpi
        QTest::newRow("main") << FormOf([] { return static_cast<TForm*>(Form1); })
                              << QList<QSize>{{289, 241}, {356, 297}, {445, 371}, {578, 482}};
        QTest::newRow("healing") << FormOf([] { return static_cast<TForm*>(Form2); })
                                 << QList<QSize>{{314, 194}, {386, 239}, {483, 298}, {628, 388}};
        QTest::newRow("about") << FormOf([] { return static_cast<TForm*>(Form4); })
                               << QList<QSize>{{276, 120}, {340, 148}, {425, 185}, {552, 240}};
        QTest::newRow("help") << FormOf([] { return static_cast<TForm*>(Form5); })
                              << QList<QSize>{{580, 476}, {714, 586}, {892, 732}, {1160, 952}};
    }
    void clientSizes() {
        QFETCH(FormOf, form);
        QFETCH(QList<QSize>, expected);
        TForm* f = form();
        QCOMPARE(QSize(f->ClientWidth(), f->ClientHeight()), at(expected));
    }

    void controlPlaces_data() {
        QTest::addColumn<ControlOf>("control");
        QTest::addColumn<QList<QRect>>("expected"); // at 96, 120, 144 and 192 dpi
        QTest::newRow("main banner")
            << ControlOf([]() -> TControl* { return Form1->Panel2; })
            << QList<QRect>{
                   {16, 18, 257, 55}, {20, 22, 316, 68}, {25, 28, 395, 85}, {32, 36, 514, 110}};
        QTest::newRow("main Coding") << ControlOf([]() -> TControl* { return Form1->Button3; })
                                     << QList<QRect>{{104, 189, 75, 25},
                                                     {128, 233, 92, 31},
                                                     {160, 291, 115, 38},
                                                     {208, 378, 150, 50}};
        QTest::newRow("help Ok.") << ControlOf([]() -> TControl* { return Form5->Button1; })
                                  << QList<QRect>{{475, 416, 54, 25},
                                                  {585, 512, 66, 31},
                                                  {731, 640, 83, 38},
                                                  {950, 832, 108, 50}};
    }
    void controlPlaces() {
        QFETCH(ControlOf, control);
        QFETCH(QList<QRect>, expected);
        const TControl* c = control();
        QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()), at(expected));
        QCOMPARE(fixture::widget(c)->geometry(), at(expected));
    }

    // The window font follows the resolution (11 pixels at 96 dpi); a control's own font follows
    // the text height; sizes set at run time in points follow the resolution.
    void fonts() {
        QCOMPARE(Form1->Font()->Height(), at<int>({11, 14, 17, 22}));
        QCOMPARE(Form1->Healing->Font()->Height(), at<int>({11, 14, 17, 22}));
        QCOMPARE(Form6->Label1->Font()->Height(), at<int>({13, 16, 20, 26}));
        QCOMPARE(Form1->Panel2->Font()->Height(), at<int>({27, 33, 42, 54}));
        fixture::click(Form1->Healing);
        fixture::click(Form2->Button1);
        QCOMPARE(Form2->Label1->Font()->Height(), at<int>({32, 40, 48, 64}));
        QCOMPARE(Form2->Label2->Font()->Height(), at<int>({32, 40, 48, 64}));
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

// SPDX-License-Identifier: MIT
// A day of both countdowns on the virtual clock: started once and cycling through 0 for 24
// hours, each shown again every minute it has hidden itself. At the end the counts are where the
// tick table puts them, and from one hour to the next nothing the program holds grows: timers
// on the clock, objects and widgets under each window and in the whole application, the
// activation order, and, once the first half of the day has settled it, the heap in use.
#include "support/Fixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <malloc.h>

#include <array>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MENDORA_HEAP_MEASURABLE 0 // AddressSanitizer keeps freed blocks in quarantine
#else
#define MENDORA_HEAP_MEASURABLE 1
#endif

namespace {

// What the program holds at one moment; equal at the same point of the cycle, hour after hour.
struct Holdings {
    int timers = 0;
    qsizetype allWidgets = 0;
    qsizetype topLevels = 0;
    qsizetype applicationObjects = 0;
    size_t activationOrder = 0;
    std::array<qsizetype, 6> objects{};
    std::array<qsizetype, 6> widgets{};
    long long heapInUse = 0;

    bool sameCountsAs(const Holdings& o) const {
        return timers == o.timers && allWidgets == o.allWidgets && topLevels == o.topLevels &&
               applicationObjects == o.applicationObjects && activationOrder == o.activationOrder &&
               objects == o.objects && widgets == o.widgets;
    }
    QString describe() const {
        QStringList perWindow;
        for (size_t i = 0; i < objects.size(); ++i)
            perWindow << QString("%1/%2").arg(objects[i]).arg(widgets[i]);
        return QString("timers %1, widgets %2, top-level %3, objects under the application %4, "
                       "activation order %5, objects/widgets per window %6, heap %7 bytes")
            .arg(timers)
            .arg(allWidgets)
            .arg(topLevels)
            .arg(applicationObjects)
            .arg(activationOrder)
            .arg(perWindow.join(' '))
            .arg(heapInUse);
    }
};

// The count and the text of the label `ticks` ticks after "OK", as the tick table has them.
std::pair<int, std::string> afterTicks(long long ticks, int length) {
    const int into = static_cast<int>(ticks % length);
    if (ticks == 0)
        return {length, ""};
    return {into == 0 ? length : length - into, std::to_string(into == 0 ? 0 : length - into)};
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

    VirtualClock clock;

    Holdings measure() const {
        Holdings h;
        // The windows never shown make their widgets when first looked at, so they are
        // looked at before the whole application is counted.
        const TForm* forms[] = {Form1, Form2, Form3, Form4, Form5, Form6};
        for (size_t i = 0; i < 6; ++i) {
            h.objects[i] = fixture::window(forms[i])->findChildren<QObject*>().size();
            h.widgets[i] = fixture::window(forms[i])->findChildren<QWidget*>().size();
        }
        h.timers = clock.running();
        h.allWidgets = QApplication::allWidgets().size();
        h.topLevels = QApplication::topLevelWidgets().size();
        h.applicationObjects = qApp->findChildren<QObject*>().size();
        h.activationOrder = Application->ActivationOrder().size();
#if MENDORA_HEAP_MEASURABLE
        h.heapInUse = static_cast<long long>(mallinfo2().uordblks);
#endif
        return h;
    }

    static constexpr int kHeapSettledHour = 12;

private slots:
    void init() {
        fixture::createWindows(clock);
        Form1->Show();
    }
    void cleanup() {
        fixture::destroyWindows();
    }

    void aDayOfBothCountdowns() {
        QElapsedTimer spent;
        spent.start();
        const long long start = clock.now();
        fixture::click(Form1->Healing);
        fixture::click(Form2->Button1);
        clock.advance(400);
        fixture::click(Form1->Button2);
        fixture::click(Form3->Button1);
        const long long healingFrom = start, pastFrom = start + 400;

        Holdings firstHour, settled;
        for (int hour = 1; hour <= 24; ++hour) {
            for (int minute = 0; minute < 60; ++minute) {
                clock.advance(minute == 0 && hour == 1 ? 60000 - 400 : 60000);
                for (TForm* f : {static_cast<TForm*>(Form2), static_cast<TForm*>(Form3)})
                    if (!fixture::window(f)->isVisible())
                        f->Show();
                QCoreApplication::processEvents();
            }
            // Every hour ends at the same point of both cycles (3,600 s is a whole number of
            // 50 s, 3 s and 60 s periods), so what is held must be the same each time.
            const Holdings now = measure();
            if (hour == 1) {
                firstHour = now;
                qInfo("after 1 hour: %s", qPrintable(now.describe()));
                continue;
            }
            QVERIFY2(now.sameCountsAs(firstHour),
                     qPrintable(QString("hour %1: %2\nhour 1: %3")
                                    .arg(hour)
                                    .arg(now.describe(), firstHour.describe())));
            // The caches and pools of Qt and the C library grow for hours before they settle
            // (13 to 34 KB after the first hour, measured; none after the ninth to twelfth, on
            // Debian 12 and 13). From then on a leak of a byte a cycle would pass this bound
            // within the half day left (864 healing and 14,400 past-healing cycles).
            if (hour == kHeapSettledHour)
                settled = now;
            if (hour <= kHeapSettledHour)
                continue;
            QVERIFY2(now.heapInUse - settled.heapInUse < 14 * 1024,
                     qPrintable(QString("hour %1: heap %2 bytes, hour %3: %4 bytes")
                                    .arg(hour)
                                    .arg(now.heapInUse)
                                    .arg(kHeapSettledHour)
                                    .arg(settled.heapInUse)));
        }
        qInfo("after 24 hours: %s (%lld ms)", qPrintable(measure().describe()), spent.elapsed());

        const long long end = clock.now();
        QCOMPARE(end - start, 24LL * 3600 * 1000);
        const auto healing = afterTicks((end - healingFrom) / 1000, 50);
        const auto past = afterTicks((end - pastFrom) / 1000, 3);
        QCOMPARE(Form2->Countdown, healing.first);
        QCOMPARE(Form2->Label1->Caption(), healing.second);
        QCOMPARE(Form3->Countdown, past.first);
        QCOMPARE(Form3->Label1->Caption(), past.second);
        QCOMPARE(clock.running(), 2);
    }
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"

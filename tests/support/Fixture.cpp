// SPDX-License-Identifier: MIT
#include "Fixture.h"

#include "Startup.h"

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace fixture {

namespace {
std::vector<std::string> errorBoxes;
// The top-level widgets that were there before the windows were created (Qt's own, and those of
// earlier cases that a test keeps on purpose); anything else after destroyWindows is a leak.
QList<QPointer<QWidget>> topLevelsBefore;

// The offscreen platform cannot raise windows or pass size hints and says so each time; that
// says nothing about the program.
QtMessageHandler previousHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, msg);
}
} // namespace

void createWindows(VirtualClock& clock) {
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(quietOffscreen);
    topLevelsBefore.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        topLevelsBefore << w;
    // Timers come from the virtual clock from the first window on.
    Application->SetTimerClock(&clock);
    platform::setErrorBoxHook([](const std::string& text) { errorBoxes.push_back(text); });
    CreateMendora();
}

void destroyWindows() {
    // A watch left from a case whose box never opened must not act in the next case.
    for (QTimer* watch :
         qApp->findChildren<QTimer*>(QStringLiteral("modalWatch"), Qt::FindDirectChildrenOnly))
        delete watch;
    Application->DestroyForms();
    Application->SetTimerClock(nullptr);
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    errorBoxes.clear();
    QCoreApplication::processEvents();
    // Widgets deleted later (a closed box, a menu) go now, as the event loop would take them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(topLevelsBefore.contains(w),
                 qPrintable(QString("left behind: %1 '%2' (%3)")
                                .arg(QString::fromLatin1(w->metaObject()->className()),
                                     w->windowTitle(), w->objectName())));
}

// A window makes its controls' widgets at its first show; a test that looks at them earlier
// has them made as that show would.
QWidget* widget(const TControl* control) {
    if (control) {
        const TControl* top = control;
        while (top->Parent())
            top = top->Parent();
        const_cast<TControl*>(top)->CreateWidgets();
    }
    return platform::widgetOf(control);
}
QWidget* window(const TForm* form) {
    return widget(form);
}

TForm* formNamed(const QString& name) {
    for (const auto& f : Application->Forms())
        if (QString::fromStdString(f->Name()) == name)
            return f.get();
    return nullptr;
}

void click(const TControl* control) {
    QWidget* w = widget(control);
    clickAt(control, w->rect().center());
}

void clickAt(const TControl* control, QPoint at) {
    QTest::mouseClick(widget(control), Qt::LeftButton, Qt::NoModifier, at);
}

void key(const TForm* form, int k) {
    QWidget* w = window(form);
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, static_cast<Qt::Key>(k));
}

void whenModalOpens(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("modalWatch"));
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

std::vector<TForm*> visibleForms() {
    std::vector<TForm*> out;
    for (const auto& f : Application->Forms())
        if (window(f.get())->isVisible())
            out.push_back(f.get());
    return out;
}

std::vector<std::string> takeErrorBoxes() {
    QCoreApplication::processEvents();
    auto out = std::move(errorBoxes);
    errorBoxes.clear();
    return out;
}

} // namespace fixture

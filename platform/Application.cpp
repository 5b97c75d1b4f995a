// SPDX-License-Identifier: MIT
// The application object: the desktop connection, the window set and the event loop.
#include "Forms.h"

#include "Clock.h"
#include "qt/Peer.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>

#include <cstdio>
#include <cstdlib>

std::unique_ptr<Clock> makeRealClock();

namespace {
TApplication theApplication;

QtMessageHandler previousHandler = nullptr;

// Qt aborts with a core dump when it cannot reach a display; a user deserves one clear line.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "mendora: cannot open a window on this desktop: %s\n",
                     qPrintable(msg.section(QLatin1Char('\n'), 0, 0)));
        std::_Exit(1);
    }
    if (previousHandler)
        previousHandler(type, context, msg);
}

QIcon applicationIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/mendora/icon.png"));
    QDirIterator it(QStringLiteral(":/mendora/icons"));
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}
} // namespace

TApplication* Application = &theApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    if (!qApp) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            std::fprintf(stderr,
                         "mendora: needs a graphical desktop (no X11 or Wayland display is set)\n");
            std::exit(1);
        }
        // Wayland lets no program place its own windows or keep them off the task bar, and the
        // windows here are centred and the program has one task-bar button: where the session
        // offers X11 too (XWayland), use it, and Wayland itself only if X11 cannot be had.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            !qEnvironmentVariableIsEmpty("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
        // The program reads no command line, so Qt is not handed the real one either.
        static int argc = 1;
        static char name[] = "mendora";
        static char* argv[] = {name, nullptr};
        previousHandler = qInstallMessageHandler(startupMessageHandler);
        new QApplication(argc, argv);
        qInstallMessageHandler(previousHandler);
    }
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Mendora"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::installFontSubstitutes();
    platform::installAccessibility();
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    // The program's task-bar button is the main window's; where a task bar names a button by
    // the window's icon name (iconified windows, window lists), it reads the application title.
    if (mainForm_)
        platform::windowOf(mainForm_)->setWindowIconText(platform::toQt(title_));
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    forms_.push_back(std::move(form));
}

// Every description is built into the program, so one that does not load is a broken build;
// there is no window to show an error box in yet.
void TApplication::cannotLoad(const char* message) {
    std::fprintf(stderr, "mendora: %s\n", message);
    DestroyForms();
    std::exit(1);
}

void TApplication::created(TForm* form) {
    if (!mainForm_) {
        mainForm_ = form;
        // Only the main window carries the icon; dialog-framed windows show none.
        platform::windowOf(form)->setWindowIcon(applicationIcon());
        platform::windowOf(form)->setWindowIconText(platform::toQt(title_));
    }
    platform::dispatchEvent(form->OnCreate, form);
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) {
        mainForm_->Show();
        QApplication::exec();
    }
    DestroyForms();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::DestroyForms() {
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    terminated_ = false;
}

Clock& TApplication::TimerClock() {
    if (clock_)
        return *clock_;
    if (!realClock_)
        realClock_ = makeRealClock();
    return *realClock_;
}

void TApplication::SetTimerClock(Clock* clock) {
    clock_ = clock;
}

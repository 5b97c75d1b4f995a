// SPDX-License-Identifier: MIT
// The desktop connection for one run: opening it (with one line of the program's own when that
// fails), the event loop, and its explicit end. What the run creates of Qt's is owned here and
// destroyed at the end of the run, before the application object itself, so that nothing depends
// on the order in which statics are destroyed. Qt's xcb plugin calls exit() when the X connection
// breaks; then nothing here is destroyed at all (Qt is half gone by then), the program says which
// display it lost, and the process ends with Qt's status.
#include "Native.h"

#include "../WidgetSet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace platform {

namespace {

struct Session {
    std::unique_ptr<QApplication> app; // only when this run created it
    std::unique_ptr<NativeWindowing> native;
    QtMessageHandler previousHandler = nullptr;
};

// Not a smart pointer: when a library ends the process with exit(), the session must not be
// destroyed by static destruction.
Session* session = nullptr;
bool sessionEverOpened = false;

// Qt's own diagnostics are for those who ask for them; a user sees one line of the program's.
bool qtMessagesWanted() {
    return !qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS") ||
           !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES");
}

} // namespace

void sayLostDisplay() {
    static bool said = false;
    if (said || !session || !session->native || !session->native->connectionBroken())
        return;
    said = true;
    std::fprintf(stderr, "mendora: lost the connection to the display %s\n",
                 session->native->displayName().c_str());
    std::fflush(stderr);
}

namespace {

void runMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    // A broken display connection is announced by a warning just before Qt ends the process.
    sayLostDisplay();
    if (type == QtFatalMsg || type == QtCriticalMsg || qtMessagesWanted()) {
        if (session && session->previousHandler)
            session->previousHandler(type, context, msg);
    }
}

void atProcessExit() {
    sayLostDisplay();
}

// --- Start-up --------------------------------------------------------------------------------
// While Qt opens the desktop connection, everything written to stderr (Qt's messages and those
// of the libraries beneath it) is held back: on success it is dropped, on failure the user gets
// one line saying what could not be reached and what to check; with QT_DEBUG_PLUGINS or
// QT_LOGGING_RULES set, what was held back comes first.
class HeldStderr {
public:
    HeldStderr() {
#if defined(Q_OS_UNIX)
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(STDERR_FILENO);
        if (file_ && saved_ >= 0)
            ::dup2(::fileno(file_), STDERR_FILENO);
#endif
    }
    ~HeldStderr() {
        release(false);
    }

    // Gives stderr back; with `replay`, writes out what was held back first.
    void release(bool replay) {
#if defined(Q_OS_UNIX)
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        if (file_) {
            if (replay) {
                std::rewind(file_);
                char buffer[4096];
                size_t n;
                while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
                    std::fwrite(buffer, 1, n, stderr);
            }
            std::fclose(file_);
            file_ = nullptr;
        }
#else
        (void)replay;
#endif
    }

private:
#if defined(Q_OS_UNIX)
    std::FILE* file_ = nullptr;
    int saved_ = -1;
#endif
};

HeldStderr* heldStderr = nullptr;
QtMessageHandler defaultHandler = nullptr;
QStringList missingPlugins;

// The platforms Qt will try, as QT_QPA_PLATFORM names them ("xcb;wayland", "linuxfb:fb=...").
QStringList requestedPlatforms() {
    QStringList names;
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << entry.section(QLatin1Char(':'), 0, 0);
    if (names.isEmpty())
        names << QStringLiteral("xcb");
    return names;
}

std::string whatFailed(const QString& fatal) {
    QStringList offered;
    const qsizetype at = fatal.indexOf(QLatin1String("Available platform plugins are:"));
    if (at >= 0)
        for (const QString& name : fatal.mid(at)
                                       .section(QLatin1Char(':'), 1)
                                       .section(QLatin1Char('.'), 0, 0)
                                       .split(QLatin1Char(',')))
            offered << name.trimmed();
    offered.sort();

    QStringList reasons, advice;
    const auto add = [](QStringList& list, const QString& text) {
        if (!list.contains(text))
            list << text;
    };
    for (const QString& name : requestedPlatforms()) {
        if (missingPlugins.contains(name)) {
            add(reasons, QStringLiteral("this Qt has no platform plugin \"%1\"").arg(name));
            add(advice, offered.isEmpty() ? QStringLiteral("check QT_QPA_PLATFORM")
                                          : QStringLiteral("check QT_QPA_PLATFORM; this Qt "
                                                           "offers %1")
                                                .arg(offered.join(QLatin1String(", "))));
        } else if (name == QLatin1String("xcb")) {
            const QString display = qEnvironmentVariable("DISPLAY");
            add(reasons, display.isEmpty()
                             ? QStringLiteral("no X display is set")
                             : QStringLiteral("cannot reach the X display %1").arg(display));
            add(advice, QStringLiteral("is the X server running, and may you use it? check "
                                       "DISPLAY and XAUTHORITY"));
        } else if (name.startsWith(QLatin1String("wayland"))) {
            const QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
            add(reasons, QStringLiteral("cannot reach the Wayland display %1")
                             .arg(display.isEmpty() ? QStringLiteral("wayland-0") : display));
            add(advice, QStringLiteral("is the compositor running? check WAYLAND_DISPLAY and "
                                       "XDG_RUNTIME_DIR"));
        } else {
            add(reasons, QStringLiteral("the platform \"%1\" could not start").arg(name));
            add(advice, QStringLiteral("QT_DEBUG_PLUGINS=1 shows why"));
        }
    }
    return (reasons.join(QLatin1String("; ")) + QLatin1String(" (") +
            advice.join(QLatin1String("; ")) + QLatin1Char(')'))
        .toStdString();
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    static const QRegularExpression notFound(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    if (const auto match = notFound.match(msg); match.hasMatch())
        missingPlugins << match.captured(1);
    if (type != QtFatalMsg) {
        defaultHandler(type, context, msg);
        return;
    }
    if (heldStderr)
        heldStderr->release(qtMessagesWanted());
    std::fprintf(stderr, "mendora: %s\n", whatFailed(msg).c_str());
    std::fflush(stderr);
    // Qt would abort with a core dump.
    std::_Exit(1);
}

[[noreturn]] void noScreen() {
    std::fprintf(stderr,
                 "mendora: the platform \"%s\" offers no screen to show a window on (check "
                 "QT_QPA_PLATFORM)\n",
                 qPrintable(QGuiApplication::platformName()));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

NativeWindowing* nativeWindowing() {
    return session ? session->native.get() : nullptr;
}

} // namespace platform

using namespace platform;

void ws::startSession() {
    if (session)
        return;
    session = new Session;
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
#if defined(Q_OS_UNIX)
        // A write to a display connection that the server has closed must fail, not end the
        // process by a signal: the connection is then marked broken, and the program ends as
        // for any lost display, with its one line and status 1. The program writes to no pipe
        // whose loss it would need a signal for.
        std::signal(SIGPIPE, SIG_IGN);
#endif
        // The program reads no command line, so Qt is not handed the real one either.
        static int argc = 1;
        static char name[] = "mendora";
        static char* argv[] = {name, nullptr};
        {
            HeldStderr held;
            heldStderr = &held;
            defaultHandler = qInstallMessageHandler(startupMessageHandler);
            session->app = std::make_unique<QApplication>(argc, argv);
            qInstallMessageHandler(defaultHandler);
            heldStderr = nullptr;
            held.release(qtMessagesWanted());
        }
        if (!QGuiApplication::primaryScreen())
            noScreen();
        session->previousHandler = qInstallMessageHandler(runMessageHandler);
        if (!sessionEverOpened)
            std::atexit(atProcessExit);
    }
    sessionEverOpened = true;
    session->native = makeNativeWindowing();
}

void ws::runEventLoop() {
    QApplication::exec();
}

void ws::quitEventLoop() {
    QCoreApplication::exit(0);
}

void ws::endSession() {
    if (!session)
        return;
    session->native.reset();
    if (session->app) {
        qInstallMessageHandler(session->previousHandler);
        // Qt 6.4's Wayland plugin can deadlock in its display's destructor, waiting for its
        // event thread while that thread waits in libwayland for a read that never comes
        // (seen under load: the windows gone, the process never ending). There the
        // application object is left to the end of the process, as Qt's own examples leave it
        // to the end of main; it stays reachable through qApp.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            (void)session->app.release();
        else
            session->app.reset();
    }
    delete session;
    session = nullptr;
}

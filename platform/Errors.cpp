// SPDX-License-Identifier: MIT
// The one dispatch point for handlers and the error box that reports what they raised.
#include "Errors.h"

#include "Forms.h"
#include "qt/Peer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

std::string errorBoxText(const std::string& message) {
    if (message.empty())
        return message;
    // Compared as a byte: a multi-byte character ends in a byte above '.', and gets a stop too.
    const auto last = static_cast<unsigned char>(message.back());
    return last > static_cast<unsigned char>('.') ? message + "." : message;
}

namespace platform {

namespace {
std::function<void(const std::string&)>& errorBoxHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

void reportLater(const std::string& message) {
    // Queued so the box opens only after the failed handler has returned.
    QTimer::singleShot(0, qApp, [message] { showErrorBox(message); });
}
} // namespace

void setErrorBoxHook(std::function<void(const std::string&)> hook) {
    errorBoxHook() = std::move(hook);
}

void showErrorBox(const std::string& message) {
    const std::string text = errorBoxText(message);
    if (errorBoxHook()) {
        errorBoxHook()(text);
        return;
    }
    runAfterHandlers();
    QMessageBox box(QMessageBox::Critical, toQt(Application ? Application->Title() : ""),
                    toQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    keepOffTaskbar(&box);
    box.setWindowIcon(blankIcon());
    box.exec();
    // The window manager, where there is one, gives the keyboard back; where there is none the
    // program's windows would be left without it.
    activateMostRecentWindow();
}

namespace {
struct Deferred {
    QPointer<QObject> context;
    std::function<void()> update;
};
std::vector<Deferred>& deferred() {
    static std::vector<Deferred> pending;
    return pending;
}
int handlersRunning = 0;
} // namespace

void afterHandler(QObject* context, std::function<void()> update) {
    auto& pending = deferred();
    for (const Deferred& d : pending)
        if (d.context == context)
            return;
    pending.push_back({context, std::move(update)});
    // Not inside a handler (a test setting a property, say): as soon as the loop runs.
    if (handlersRunning == 0 && pending.size() == 1)
        QTimer::singleShot(0, qApp, [] { runAfterHandlers(); });
}

void runAfterHandlers() {
    std::vector<Deferred> now;
    now.swap(deferred());
    for (Deferred& d : now)
        if (d.context)
            dispatch(d.update);
}

void dispatch(const std::function<void()>& handler) {
    ++handlersRunning;
    try {
        handler();
    } catch (const std::exception& e) {
        reportLater(e.what());
    } catch (...) {
        reportLater("Unknown error");
    }
    --handlersRunning;
    // A failed handler's earlier steps stay done, on the screen too.
    if (!deferred().empty())
        runAfterHandlers();
}

void dispatchEvent(const TNotifyEvent& event, TObject* sender) {
    if (event)
        dispatch([&] { event(sender); });
}

} // namespace platform

// SPDX-License-Identifier: MIT
// The one dispatch point for handlers and the error box that reports what they raised.
#include "Errors.h"

#include "Forms.h"
#include "qt/Peer.h"

#include <QApplication>
#include <QMessageBox>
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

void dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        reportLater(e.what());
    } catch (...) {
        reportLater("Unknown error");
    }
}

void dispatchEvent(const TNotifyEvent& event, TObject* sender) {
    if (event)
        dispatch([&] { event(sender); });
}

} // namespace platform

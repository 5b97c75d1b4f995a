// SPDX-License-Identifier: MIT
// The one dispatch point for handlers, the changes that wait for a handler's end, and the
// error box that reports what a handler raised.
#include "Errors.h"

#include "Forms.h"
#include "WidgetSet.h"

#include <algorithm>
#include <vector>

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
    ws::post([message] { showErrorBox(message); });
}

struct Deferred {
    const void* key;
    std::function<void()> update;
};
std::vector<Deferred>& deferred() {
    static std::vector<Deferred> pending;
    return pending;
}
int handlersRunning = 0;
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
    ws::errorBox(Application ? Application->Title() : "", text);
    if (Application)
        Application->ActivateMostRecent();
}

void afterHandler(const void* key, std::function<void()> update) {
    auto& pending = deferred();
    if (std::any_of(pending.begin(), pending.end(),
                    [key](const Deferred& d) { return d.key == key; }))
        return;
    pending.push_back({key, std::move(update)});
    // Not inside a handler (a test setting a property, say): as soon as the loop runs.
    if (handlersRunning == 0 && pending.size() == 1)
        ws::post([] { runAfterHandlers(); });
}

void cancelAfterHandler(const void* key) {
    std::erase_if(deferred(), [key](const Deferred& d) { return d.key == key; });
}

void runAfterHandlers() {
    std::vector<Deferred> now;
    now.swap(deferred());
    for (Deferred& d : now)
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

void dispatchEvent(const std::function<void(TObject*)>& event, TObject* sender) {
    if (!event)
        return;
    // A handler acts on what the window system has told the program so far: a window another
    // program destroyed, in a notice read with the click or tick that runs this handler, is
    // reported first, so that a Show here finds it off the screen. Not from the backend's own
    // reports (activation, minimising, a close request), which Qt may deliver while it is still
    // changing the windows.
    ws::deliverNotices();
    dispatch([&] { event(sender); });
}

} // namespace platform

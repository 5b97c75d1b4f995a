// SPDX-License-Identifier: MIT
// Errors the layer raises, and the text rule of the error box that reports them.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

class EPlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised when the system cannot hand out one more timer.
class EOutOfResources : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};
inline constexpr const char* kNoTimerAvailable = "Not enough timers available";

// The error box's text: the message, with a full stop added when it is not empty and its last
// character sorts above '.', so "available" gets one and "done." or "(x)" do not.
std::string errorBoxText(const std::string& message);

class TObject;

namespace platform {

// Every handler runs through here. Whatever it throws ends it there; the error box is shown
// once the handler has returned, and nothing reaches the toolkit.
void dispatch(const std::function<void()>& handler);
void dispatchEvent(const std::function<void(TObject*)>& event, TObject* sender);

// Runs `update` once the handler now running has returned (soon, from the event loop, when
// none is), once per `key` however often it is asked for. A component that goes away first
// cancels what it asked for.
void afterHandler(const void* key, std::function<void()> update);
void cancelAfterHandler(const void* key);
// Runs what afterHandler holds: before a modal loop opens, so that the screen is up to date.
void runAfterHandlers();

// Shows the error box now, modal to the program.
void showErrorBox(const std::string& message);
// A test can watch the error box instead of having it open.
void setErrorBoxHook(std::function<void(const std::string& text)> hook);

} // namespace platform

// SPDX-License-Identifier: MIT
// The application object: the window set, the event loop and the program's end. The end is
// explicit: Run destroys the windows, the last created first, and then ends the desktop
// connection; the object itself is never destroyed, so no static destructor can reach a window
// after the toolkit has gone (a library may end the process with exit() at any moment).
#include "Forms.h"

#include "Clock.h"
#include "Errors.h"
#include "WidgetSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TApplication* Application = new TApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    ws::startSession();
    ws::prepareApplication();
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (mainForm_)
        ws::setTaskbarName(*mainForm_, title_);
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    forms_.push_back(std::move(form));
}

// Every description is built into the program, so one that does not load is a broken build;
// there is no window to show an error box in yet.
void TApplication::cannotLoad(const char* message) {
    std::fprintf(stderr, "mendora: %s\n", message);
    DestroyForms();
    ws::endSession();
    std::exit(1);
}

void TApplication::created(TForm* form) {
    if (!mainForm_) {
        mainForm_ = form;
        ws::makeMainWindow(*form, title_);
    }
    platform::dispatchEvent(form->OnCreate, form);
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) {
        mainForm_->Show();
        ws::runEventLoop();
    }
    DestroyForms();
    ws::endSession();
}

void TApplication::Terminate() {
    terminated_ = true;
    ws::quitEventLoop();
}

void TApplication::DestroyForms() {
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    terminated_ = false;
    activationOrder_.clear();
}

void TApplication::activated(TForm* form) {
    std::erase(activationOrder_, form);
    activationOrder_.insert(activationOrder_.begin(), form);
}

void TApplication::forget(TForm* form) {
    std::erase(activationOrder_, form);
}

void TApplication::ActivateMostRecent() {
    for (TForm* f : activationOrder_)
        if (f->Visible() && ws::formOnScreen(*f)) {
            ws::activate(*f);
            return;
        }
}

void TApplication::PrepareUnshownForms() {
    if (preparing_)
        return;
    preparing_ = true;
    // The global, not this object: a test may have ended this run's windows by then.
    ws::post([] {
        if (Application)
            Application->prepareNextForm();
    });
}

void TApplication::prepareNextForm() {
    preparing_ = false;
    for (const auto& f : forms_)
        if (f->PrepareStep()) {
            PrepareUnshownForms();
            return;
        }
}

Clock& TApplication::TimerClock() {
    if (clock_)
        return *clock_;
    if (!realClock_)
        realClock_ = ws::makeRealClock();
    return *realClock_;
}

void TApplication::SetTimerClock(Clock* clock) {
    clock_ = clock;
}

// A box has no task-bar button of its own, and while it is open the program's windows take no
// input: a box minimised on its own (openbox offers that on every window) would leave nothing to
// bring it back by. The program goes down with it instead, and comes back with it from the main
// window's task-bar button.
void TApplication::BoxMinimised() {
    if (mainForm_ && ws::formOnScreen(*mainForm_) && !ws::formMinimised(*mainForm_))
        ws::minimiseForm(*mainForm_);
}

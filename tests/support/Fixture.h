// SPDX-License-Identifier: MIT
// What every behaviour test needs: the six windows created as start-up creates them, on a
// virtual clock, and ways to act on them as a user would through Qt's own events.
#pragma once

#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/qt/Widgets.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace fixture {

// Creates the application and the six windows in start-up order, timers on `clock`.
void createWindows(VirtualClock& clock);
// Destroys them again and checks that no top-level widget made since createWindows is left.
void destroyWindows();

// The widgets behind a control and a window, made now if the window has not been shown yet.
QWidget* widget(const TControl* control);
QWidget* window(const TForm* form);
// The window whose description names it so ("Form5").
TForm* formNamed(const QString& name);

// A real mouse click at the centre of the control, or at `at` in its coordinates.
void click(const TControl* control);
void clickAt(const TControl* control, QPoint at);
void key(const TForm* form, int key);

// Runs `act` from inside the next modal loop that opens, as a user would while the box is up.
void whenModalOpens(std::function<void(QWidget* modal)> act);

// The program's windows that are on screen, in creation order.
std::vector<TForm*> visibleForms();

// Error boxes raised since the last call, with their texts.
std::vector<std::string> takeErrorBoxes();

} // namespace fixture

// SPDX-License-Identifier: MIT
// The component layer's side of its backend: what the components ask of the desktop toolkit,
// without naming it. A component keeps its properties and calls these after changing one; the
// backend (platform/qt/) reads what it needs from the component. Internal to the layer: window
// units never include it.
#pragma once

#include "Controls.h"
#include "Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Clock;
class TButton;
class TControl;
class TForm;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;

namespace ws {

// The backend's widget behind one component. Owned by its component, and destroyed with it,
// children before their parents (a window destroys its controls, the last created first).
struct Widget;
struct WidgetDeleter;
using WidgetPtr = std::unique_ptr<Widget, WidgetDeleter>;

// --- The run -------------------------------------------------------------------------------
// Opens the desktop connection; without one, prints one line and exits 1.
void startSession();
void prepareApplication();
void runEventLoop();
void quitEventLoop();
// Ends what startSession opened.
void endSession();
// Calls `call` from the event loop, after what is queued now.
void post(std::function<void()> call);
// Passes on now what the window system told the program and the backend has yet to report
// from the event loop: a window destroyed by another program, in a notice that reached the
// program with the input now being handled.
void deliverNotices();
// Delivers what is queued now, nested loops included (the virtual clock's ticks).
void processEvents();
std::unique_ptr<Clock> makeRealClock();
// The screen's pixels per inch, as font sizes in points are converted with it.
int screenDpi();
// A resource built into the program (the window descriptions); false when there is none.
bool readResource(const std::string& name, std::string& text);

// --- Controls ------------------------------------------------------------------------------
WidgetPtr createPanel(TPanel& panel);
WidgetPtr createLabel(TLabel& label);
WidgetPtr createButton(TButton& button);
// Puts the control's widget into its parent's.
void parentChanged(TControl& control);
void boundsChanged(TControl& control);
void visibilityChanged(TControl& control);
// Colour, caption, bevels: the control is drawn anew.
void appearanceChanged(TControl& control);
void fontChanged(TControl& control);
void captionChanged(TControl& control);
// The size a label's text takes in its font, one line, an empty text measured as a blank.
struct Size {
    int width = 0;
    int height = 0;
};
Size measureText(const TLabel& label);

// --- Windows -------------------------------------------------------------------------------
WidgetPtr createForm(TForm& form);
// The height of the window's menu bar over its client area, 0 without one.
int menuBarHeight(const TForm& form);
// Size hints from the client size, the border style and the window state.
void formSizeChanged(TForm& form);
// The frame from the border style; on a window on the screen (`shown`), with its window state
// too, in one change where the window manager allows.
void formFrameChanged(TForm& form, bool shown);
// Forgets the window's native window, which another program destroyed: the next show makes one.
void forgetLostWindow(TForm& form);
// Draws the window's controls once off the screen, so that its first show finds the glyphs
// of its texts drawn already.
void prepareDrawing(TForm& form);
// Maps the window in its border style and window state; `takesFocus`: raiseAndActivate follows.
void showForm(TForm& form, bool takesFocus = false);
bool formOnScreen(const TForm& form);
bool formMinimised(const TForm& form);
bool formActive(const TForm& form);
void hideForm(TForm& form);
// Minimised; a window other than the main one that the window manager will not minimise leaves
// the screen instead, and counts as minimised until it is shown or hidden again.
void minimiseForm(TForm& form);
void raiseAndActivate(TForm& form);
void activate(TForm& form);
// Centres the window, frame included, on its screen (left and top edges not off it).
void centreForm(TForm& form);
// Calls `then` once every window in `forms` is back on the screen (or a second has passed).
void whenOnScreen(const std::vector<TForm*>& forms, TForm& context, std::function<void()> then);
// The window carries the program's icon and, for task bars that name buttons by it, `title`.
void makeMainWindow(TForm& form, const std::string& title);
void setTaskbarName(TForm& form, const std::string& title);
// The focus chain follows each container's tab order, depth first; the first button takes the
// focus when the window is first activated.
void setTabOrder(TForm& form, const std::vector<TControl*>& chain);
// Moves the keyboard focus to the window itself (its focused control is being hidden).
void focusWindowItself(TControl& control);

// --- Menus ---------------------------------------------------------------------------------
// An item's command is made when its window is given its menu (menuChanged).
WidgetPtr createMenuItem(TMenuItem& item);
void menuChanged(TForm& form);
void menuItemCaptionChanged(TMenuItem& item);

// --- Boxes ---------------------------------------------------------------------------------
// Modal to the program, titled `title`, no icon, one "OK"; returns when dismissed.
void messageBox(const std::string& title, const std::string& text);
// Modal, titled `title`, a stop icon and the system's OK button.
void errorBox(const std::string& title, const std::string& text);

} // namespace ws

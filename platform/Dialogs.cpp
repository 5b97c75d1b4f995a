// SPDX-License-Identifier: MIT
// The message box.
#include "Dialogs.h"

#include "Errors.h"
#include "Forms.h"
#include "WidgetSet.h"

void ShowMessage(const std::string& text) {
    // What the handler changed before asking is on the screen before the box is.
    platform::runAfterHandlers();
    ws::messageBox(Application->Title(), text);
    // The window manager, where there is one, gives the keyboard back; where there is none the
    // program's windows would be left without it.
    Application->ActivateMostRecent();
}

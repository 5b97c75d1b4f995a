// SPDX-License-Identifier: MIT
// The program's windows as it makes them, with one handler that fails: the main window's
// "Coding" raises the error that a countdown without a timer raises, so that a desktop test can
// look at the real error box on a real display.
#include "Startup.h"

#include "Unit1.h"
#include "platform/Errors.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

int main() {
    CreateMendora();
    Form1->Button3->OnClick = [](TObject*) { throw EOutOfResources(kNoTimerAvailable); };
    Application->Run();
    return 0;
}

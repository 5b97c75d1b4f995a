// SPDX-License-Identifier: MIT
// The program: start up, then run until the main window closes.
#include "Startup.h"

#include "platform/Forms.h"

int main() {
    CreateMendora();
    Application->Run();
    return 0;
}

// SPDX-License-Identifier: MIT
// The program's message box.
#pragma once

#include <string>

// Modal to the whole program, titled with the application title, no icon, one "OK". Returns
// when the user dismisses it; timers and painting go on meanwhile.
void ShowMessage(const std::string& text);

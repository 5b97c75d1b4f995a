// SPDX-License-Identifier: MIT
// Start-up up to the event loop, shared by the program and the tests that build its windows.
#pragma once

// Initialises the application, names it, and creates the six windows in their order, the
// main window first; all are hidden until the loop runs.
void CreateMendora();

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the main window through the window manager (Alt+F4) ends the program with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
key_to "$MAIN" alt+F4
wait_exit
expect_eq "the exit status after closing the main window" 0 "$EXIT_STATUS"

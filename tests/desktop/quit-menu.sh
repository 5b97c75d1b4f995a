#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Quit from the keyboard: Alt+F opens the File menu, Q picks "Quit", the program ends with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
menu_command q
wait_exit
expect_eq "the exit status after File > Quit" 0 "$EXIT_STATUS"

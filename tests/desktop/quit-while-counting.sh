#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Closing the main window while the healing countdown is running on the screen still ends the
# program at once with status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$OK_X" "$OK_Y" 75 25
full=$(wait_fullscreen)
wait_black_screen healing-running

# The full-screen window covers the main window; reach it the way a task bar does.
activate "$MAIN"
is_mapped "$full" || fail "the healing countdown to be still on the screen" "$SEEN"
key alt+F4
wait_exit
expect_eq "the exit status after closing the main window during a countdown" 0 "$EXIT_STATUS"

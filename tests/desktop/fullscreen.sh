#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The running countdown: a frameless window over the whole screen, off the task bar, deaf to
# Return, Space and Esc; the window manager's close request hides it and hands the activation back
# to the main window, and "Healing" shows it again while it counts on. With a panel's worth of
# margin taken off the work area it still covers the whole screen, and when it hides at the end of
# its count the main window is active again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

_still_fullscreen() { # ID: that window alone over the screen, beside the main window, nothing new
    local windows
    windows=$(program_windows | sort | tr '\n' ' ')
    SEEN="visible windows: $(describe_windows)"
    _fullscreen_window && [ "$FOUND" = "$1" ] && [ "$windows" = "$(printf '%s\n' "$MAIN" "$1" | sort | tr '\n' ' ')" ]
}

main_window
click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$OK_X" "$OK_Y" 75 25
full=$(wait_fullscreen)
wait_black_screen healing-running
check 2000 "the full-screen countdown to carry _NET_WM_STATE_SKIP_TASKBAR" skips_taskbar "$full"

wait_active "$full"
for k in Return space Escape; do
    key_to "$full" "$k"
    hold 700 "the countdown to stay alone over the whole screen after $k" _still_fullscreen "$full"
done

key_to "$full" alt+F4
wait_unmapped "$full"
wait_active "$MAIN"

click_main_button Healing
again=$(wait_fullscreen)
expect_eq "'Healing' to show the running countdown window again" "$full" "$again"
wait_black_screen healing-again
check 2000 "the countdown shown again to carry _NET_WM_STATE_SKIP_TASKBAR" skips_taskbar "$full"
key_to "$full" alt+F4
wait_unmapped "$full"
wait_active "$MAIN"

# A top panel's worth of margin: the countdown covers the screen, not the work area.
OPENBOX_MARGIN_TOP=40
reconfigure_openbox
click_main_button "Past healing"
past=$(wait_window "$PAST_TITLE")
countdown_buttons "$PAST_TITLE"
click_rect "$past" "$OK_X" "$OK_Y" 75 25
full=$(wait_fullscreen 2000)
wait_black_screen past-healing-margins
check 2000 "the past healing countdown to carry _NET_WM_STATE_SKIP_TASKBAR" skips_taskbar "$full"
wait_unmapped "$full" 8000
wait_active "$MAIN"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Past healing: "OK" turns the window into a black frameless full-screen display with yellow text,
# which hides itself about three seconds later; the main window stays.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
click_main_button "Past healing"
past=$(wait_window "$PAST_TITLE")
wait_frame "$past"
check_centred "$past"
check_client_size "$past" 311 177

countdown_buttons "$PAST_TITLE"
click_rect "$past" "$OK_X" "$OK_Y" 75 25
_now_us
pressed=$NOW_US

full=$(wait_fullscreen 1000)
wait_black_screen past-healing-running

wait_unmapped "$full" 6000
hidden_after=$(elapsed_ms "$pressed")
((hidden_after >= 2500 && hidden_after <= 4500)) ||
    fail "the full-screen window to hide 2.5 to 4.5 s after 'OK'" "it hid after $hidden_after ms"
note "full-screen window hid $hidden_after ms after 'OK'"

is_mapped "$MAIN" || fail "the main window to stay on the screen" "$SEEN"
_fullscreen_window && fail "no window of the program left covering the screen" "$(describe_windows)"
_mendora_gone && fail "the program to keep running" "it exited"
exit 0

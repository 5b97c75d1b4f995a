#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Coding: "Ok" hides the coding window, then the message box titled "Mendora" opens; Enter
# dismisses it and the coding window stays hidden.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
click_main_button Coding
coding=$(wait_window "Coding...")
wait_frame "$coding"
check_centred "$coding"
check_client_size "$coding" 361 149

click_rect "$coding" $((8 + 61)) $((8 + 83)) 75 25
box=$(wait_window "Mendora")
is_unmapped "$coding" || fail "the coding window to be gone once the message box is open" "$SEEN"
check_centred "$box"

key_to "$box" Return
wait_unmapped "$box"

_coding_hidden() {
    SEEN="visible windows: $(describe_windows)"
    [ -z "$(find_window "Coding...")" ]
}
hold 700 "the coding window to stay hidden after the message box is dismissed" _coding_hidden
is_mapped "$MAIN" || fail "the main window to stay" "$SEEN"
_mendora_gone && fail "the program to keep running" "it exited"
exit 0

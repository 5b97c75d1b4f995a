#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The keyboard alone: Return, Space and keypad Enter press the focused button; Tab and Shift+Tab
# walk the buttons both ways; the arrow keys walk them too, the banner panel included; a window
# remembers its focused control; Esc does not close an idle countdown window; Alt+F4 hands the
# activation back to the main window. Each step opens a window, or must not, to show where the
# focus was.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

# opens TITLE WHAT KEY...: the keys, pressed on the active main window, open the window TITLE;
# its id into OPENED.
opens() {
    local title=$1 what=$2
    shift 2
    key_to "$MAIN" "$@"
    poll "$APPEAR_MS" "'$title' to open after $what" _find_window "$title"
    OPENED=$FOUND
    wait_active "$OPENED"
}

# hides ID WHAT KEY...: the keys, pressed on the active window ID, hide it without starting a
# countdown; then the main window is active again.
hides() {
    local w=$1 what=$2
    shift 2
    key_to "$w" "$@"
    poll "$APPEAR_MS" "'$(window_title "$w")' to hide after $what" is_unmapped "$w"
    _fullscreen_window && fail "no full-screen countdown after $what" "$(describe_windows)"
    wait_active "$MAIN"
}

main_window
wait_active "$MAIN"

opens "$HEALING_TITLE" "Return on the main window at start (focus on 'Healing')" Return
healing=$OPENED
hides "$healing" "Tab to 'Cancle' and Space" Tab space

opens "$HEALING_TITLE" "Return on the main window again" Return
# Its focus was left on "Cancle": Return presses that, not "OK".
hides "$healing" "Return in the healing window shown again (focus back on 'Cancle')" Return

opens "$HEALING_TITLE" "keypad Enter on 'Healing'" KP_Enter
key_to "$healing" Escape
hold 700 "the idle healing window to stay open after Esc" is_mapped "$healing"
hides "$healing" "Return on its 'Cancle'" Return

opens "$PAST_TITLE" "Down from 'Healing' to 'Past healing', then Return" Down Return
hides "$OPENED" "Alt+F4 on the past healing window" alt+F4

opens "$HEALING_TITLE" "Up from 'Past healing' to 'Healing', then Return" Up Return
hides "$healing" "Alt+F4 on the healing window" alt+F4

# Up from "Healing" reaches the banner panel, which has nothing to press.
key_to "$MAIN" Up Return space
hold 700 "no window to open after Up to the banner panel, then Return and Space" only_main_visible
opens "Coding..." "Up from the banner panel, round to 'Coding', then Space" Up space
hides "$OPENED" "Alt+F4 on the coding window" alt+F4

# Backwards from "Coding"; forwards would reach "Healing" instead.
opens "$PAST_TITLE" "Shift+Tab from 'Coding' to 'Past healing', then Return" shift+Tab Return
hides "$OPENED" "Alt+F4 on the past healing window" alt+F4
opens "Coding..." "Shift+Tab twice from 'Past healing', round to 'Coding', then Return" shift+Tab shift+Tab Return

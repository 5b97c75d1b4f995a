#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program minimises as one: the other windows have no task-bar entry, so minimising the main
# window takes every visible one down with it, and restoring the main window from the task bar
# brings them back where they were. A window hidden before stays hidden. Twice, so that the second
# round does not depend on what the first left behind.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

_wm_state_is() { # ID STATE
    SEEN="WM_STATE of '$(window_title "$1")': $(wm_state "$1")"
    [ "$(wm_state "$1")" = "$2" ]
}

main_window
wait_frame "$MAIN"

# Shown and hidden again before anything is minimised.
click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$CANCLE_X" "$CANCLE_Y" 75 25
wait_unmapped "$healing"

activate "$MAIN"
menu_command a
about=$(wait_window "About...")
activate "$MAIN"
menu_command h
help=$(wait_window "Help...")
activate "$MAIN"
click_main_button "Past healing"
past=$(wait_window "$PAST_TITLE")

all=("$MAIN" "$about" "$help" "$past")
declare -A place
for w in "${all[@]}"; do
    wait_frame "$w"
    frame_rect "$w"
    place[$w]="${FW}x${FH}+${FX}+${FY}"
done

_healing_hidden() {
    SEEN="visible windows: $(describe_windows)"
    [ -z "$(find_window "$HEALING_TITLE")" ]
}

for round in 1 2; do
    x xdotool windowminimize "$MAIN"
    for w in "${all[@]}"; do
        poll "$APPEAR_MS" "'$(window_title "$w")' to be minimised with the main window (round $round)" \
            _wm_state_is "$w" Iconic
        wait_unmapped "$w"
    done

    activate "$MAIN"
    for w in "${all[@]}"; do
        poll "$APPEAR_MS" "'$(window_title "$w")' to come back with the main window (round $round)" \
            _wm_state_is "$w" Normal
        wait_mapped "$w"
        frame_rect "$w"
        expect_eq "'$(window_title "$w")' back where it was (round $round)" "${place[$w]}" "${FW}x${FH}+${FX}+${FY}"
    done
    wait_active "$MAIN"
    hold 500 "the healing window, hidden before minimising, to stay hidden (round $round)" _healing_hidden
done

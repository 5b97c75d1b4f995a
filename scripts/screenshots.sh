#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes a picture of every window of Mendora, each with its window-manager frame, on a private Xvfb
# with openbox, into docs/screenshots/. Usage: scripts/screenshots.sh [path/to/mendora]
# (default: build/app/mendora, as scripts/setup.sh builds it).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$root/build/app/mendora}")
out=$root/docs/screenshots

# shellcheck source-path=SCRIPTDIR/.. source=tests/desktop/lib.sh
source "$root/tests/desktop/lib.sh"
desktop_start "$program"
mkdir -p "$out"

# The pointer out of the way, so that no control is drawn hovered.
park_pointer() { x xdotool mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1)); }

# shot ID NAME: the window with its frame, drawn as the active window.
shot() {
    wait_frame "$1"
    wait_active "$1"
    park_pointer
    settled screenshot_frame "$1" "$out/$2.png"
    note "$2.png: $(identify -format '%wx%h' "$out/$2.png")"
}

main_window
shot "$MAIN" main

countdown_idle() { # BUTTON TITLE NAME
    click_main_button "$1"
    local w
    w=$(wait_window "$2")
    shot "$w" "$3"
    countdown_buttons "$2"
    click_rect "$w" "$CANCLE_X" "$CANCLE_Y" 75 25
    wait_unmapped "$w"
}
countdown_idle Healing "$HEALING_TITLE" healing
countdown_idle "Past healing" "$PAST_TITLE" past-healing

click_main_button Coding
coding=$(wait_window "Coding...")
shot "$coding" coding
click_rect "$coding" $((8 + 61)) $((8 + 83)) 75 25
box=$(wait_window "Mendora")
shot "$box" coding-message
key_to "$box" Return
wait_unmapped "$box"

menu_command a
about=$(wait_window "About...")
shot "$about" about
click_client "$about" $((2 + 20)) $((8 + 60))
wait_unmapped "$about"

menu_command h
help=$(wait_window "Help...")
shot "$help" help
click_rect "$help" $((8 + 475)) $((8 + 416)) 54 25
wait_unmapped "$help"

# The full-screen look once the first count is on the screen (the first tick comes a second after
# "OK").
click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$OK_X" "$OK_Y" 75 25
_now_us
pressed=$NOW_US
full=$(wait_fullscreen)
park_pointer
_first_tick_due() {
    SEEN="$(elapsed_ms "$pressed") ms after OK"
    (($(elapsed_ms "$pressed") >= 1300))
}
poll 5000 "the first tick" _first_tick_due
settled screenshot_client "$full" "$out/healing-fullscreen.png"
note "healing-fullscreen.png: $(identify -format '%wx%h' "$out/healing-fullscreen.png")"

activate "$MAIN"
key alt+F4
wait_exit
note "pictures in $out"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Centred on the first show only: a window the user drags elsewhere by its title bar and closes
# comes back where the user left it, not in the centre again.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

_frame_at() { # ID X Y
    frame_rect "$1"
    SEEN="frame at +${FX}+${FY}"
    [ "$FX,$FY" = "$2,$3" ]
}
_frame_moved_from() { # ID X Y
    frame_rect "$1"
    SEEN="frame at +${FX}+${FY}"
    [ "$FX,$FY" != "$2,$3" ]
}

main_window
for title in "About..." "Help..."; do
    activate "$MAIN"
    menu_command "$(tr '[:upper:]' '[:lower:]' <<<"${title:0:1}")"
    w=$(wait_window "$title")
    wait_frame "$w"
    check_centred "$w"
    frame_rect "$w"
    start_x=$FX start_y=$FY

    # Press on the title bar, away from its buttons, and drag up and to the left.
    grab_x=$((FX + 40)) grab_y=$((FY + FT / 2))
    x xdotool mousemove "$grab_x" "$grab_y" mousedown 1
    x xdotool mousemove $((grab_x - 20)) $((grab_y - 10))
    x xdotool mousemove $((grab_x - 60)) $((grab_y - 40))
    x xdotool mouseup 1
    poll 3000 "'$title' to move with the drag" _frame_moved_from "$w" "$start_x" "$start_y"
    frame_rect "$w"
    moved_x=$FX moved_y=$FY

    key_to "$w" alt+F4
    wait_unmapped "$w"
    activate "$MAIN"
    menu_command "$(tr '[:upper:]' '[:lower:]' <<<"${title:0:1}")"
    wait_mapped "$w"
    wait_frame "$w"
    check 2000 "'$title' to come back where it was dragged to (+$moved_x+$moved_y)" \
        _frame_at "$w" "$moved_x" "$moved_y"
done

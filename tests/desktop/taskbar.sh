#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One task-bar entry for the whole program: every window but the main one asks the task bar to skip
# it, on each show (openbox drops the state when a window is hidden) and as the full-screen
# countdown, and only the main window carries the program's icon.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

_in_taskbar() { ! skips_taskbar "$1"; }
check_skips() { # ID WHEN
    check 2000 "'$(window_title "$1")' to carry _NET_WM_STATE_SKIP_TASKBAR $2" skips_taskbar "$1"
}

# icon_pixels ID SIZE: the ARGB words of the SIZExSIZE picture in the window's _NET_WM_ICON, one
# line; nothing when it has none of that size.
icon_pixels() {
    local out
    out=$(x xprop -id "$1" -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null) || return 0
    [[ $out == *=* ]] || return 0
    awk -v want="$2" -v RS=', *' '
        NR == 1 { sub(/.*= */, "") }
        { v[NR] = $0 + 0; n = NR }
        END {
            i = 1
            while (i + 1 <= n) {
                w = v[i]; h = v[i + 1]; i += 2
                if (w == want && h == want) {
                    line = ""
                    for (j = 0; j < w * h; j++) line = line v[i + j] " "
                    print line
                    exit
                }
                i += w * h
            }
        }' <<<"$out"
}

main_window
wait_frame "$MAIN"

click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
activate "$MAIN"
click_main_button "Past healing"
past=$(wait_window "$PAST_TITLE")
activate "$MAIN"
click_main_button Coding
coding=$(wait_window "Coding...")
activate "$MAIN"
menu_command a
about=$(wait_window "About...")
activate "$MAIN"
menu_command h
help=$(wait_window "Help...")

others=("$healing" "$past" "$coding" "$about" "$help")
for w in "${others[@]}"; do
    wait_frame "$w"
    check_skips "$w" "once shown"
done
_in_taskbar "$MAIN" || fail "the main window to keep its task-bar entry" "$SEEN"
# The entry is the program's: where a task bar names it by the icon name, it reads the title.
icon_name=$(x xprop -id "$MAIN" _NET_WM_ICON_NAME 2>/dev/null || true)
[ "$icon_name" = '_NET_WM_ICON_NAME(UTF8_STRING) = "Mendora"' ] ||
    fail "the main window's icon name to be the application title \"Mendora\"" "$icon_name"

activate "$about"
key alt+F4
wait_unmapped "$about"
activate "$MAIN"
menu_command a
about=$(wait_window "About...")
wait_frame "$about"
check_skips "$about" "when shown again after Alt+F4"

activate "$coding"
click_rect "$coding" $((8 + 61)) $((8 + 83)) 75 25
box=$(wait_window "Mendora")
wait_frame "$box"
check_skips "$box" "(the message box)"

main_icon=$(icon_pixels "$MAIN" 32)
[ -n "$main_icon" ] || fail "the main window's _NET_WM_ICON to hold a 32x32 picture" \
    "$(x xprop -id "$MAIN" _NET_WM_ICON | grep -F 'Icon (' | tr -d '\t\n' || true)"
# A picture with no opaque pixel would be no icon at all.
awk '{ for (i = 1; i <= NF; i++) if ($i >= 16777216) found = 1 } END { exit !found }' <<<"$main_icon" ||
    fail "the main window's 32x32 icon to have visible pixels" "all of them transparent"
for w in "${others[@]}" "$box"; do
    [ "$(icon_pixels "$w" 32)" != "$main_icon" ] ||
        fail "'$(window_title "$w")' not to carry the program's icon (one task-bar entry)" "the main window's 32x32 icon"
done

# "OK" turns the healing window into the full-screen countdown: still no entry of its own.
key_to "$box" Return
wait_unmapped "$box"
activate "$healing"
countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$OK_X" "$OK_Y" 75 25
full=$(wait_fullscreen)
check_skips "$full" "as the full-screen countdown"
_in_taskbar "$MAIN" || fail "the main window to keep its task-bar entry to the end" "$SEEN"

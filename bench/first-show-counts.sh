#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, under valgrind's callgrind, the instructions Mendora runs to show one of its hidden
# windows for the first time: from the click on its button (or the key press, with the File menu
# already open) until the program idles again. A count does not vary with the machine's load, as
# the timed first shows of bench/run.sh do (bench/counted-session.sh: a private Xvfb, no window
# manager). `menu` counts the File menu's first opening instead, with all it starts once drawn.
# Usage: bash bench/first-show-counts.sh PROGRAM healing|past|coding|about|help|menu
#   e.g. bash bench/first-show-counts.sh build-release/app/mendora help
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM healing|past|coding|about|help|menu" >&2; exit 2; }
program=$(realpath "$1")
# The main window's buttons as they are laid out at 96 DPI: centre x, and centre y in the client
# area (below the menu bar).
case $2 in
healing) button="141 121" ;;
past) button="141 161" ;;
coding) button="141 201" ;;
about) key=a ;;
help) key=h ;;
menu) ;;
*) echo "$0: no window '$2'" >&2; exit 2 ;;
esac
client_height=241
. "$(dirname "$0")/counted-session.sh"
# Counting starts switched off: only the first show is counted.
counted_start "$program" --instr-atstart=no
main=$(timeout 120 xdotool search --sync --onlyvisible --name '^Mendora 1\.0$' | head -n 1)

counted_idle
if [ "$2" = menu ]; then
    callgrind_control --instr=on "$pid" >/dev/null 2>&1
    xdotool key alt+f
elif [ -n "${key:-}" ]; then
    xdotool key alt+f
    counted_idle
    callgrind_control --instr=on "$pid" >/dev/null 2>&1
    xdotool key "$key"
else
    eval "$(xdotool getwindowgeometry --shell "$main")"
    read -r bx by <<<"$button"
    xdotool mousemove $((X + bx)) $((Y + HEIGHT - client_height + by))
    counted_idle
    callgrind_control --instr=on "$pid" >/dev/null 2>&1
    xdotool click 1
fi
[ "$2" = menu ] || timeout 60 xdotool search --sync --onlyvisible --name '\.\.\.$' >/dev/null
counted_idle
callgrind_control --instr=off "$pid" >/dev/null 2>&1
counted_end

total=$(awk '/^totals:/ { print $2 }' "$work/callgrind.out")
if [ "$2" = menu ]; then
    ready=$(callgrind_annotate --inclusive=yes "$work/callgrind.out" 2>/dev/null |
        awk '/TForm::PrepareStep\(\)/ && !n++ { gsub(",", "", $1); print $1 }')
    awk -v n="$total" -v r="${ready:-0}" 'BEGIN { printf "first opening of the File menu: %.1f M instructions, %.1f M of them readying the windows not shown yet, after the menu is drawn\n", n / 1e6, r / 1e6 }'
else
    awk -v n="$total" -v w="$2" 'BEGIN { printf "first show of the %s window: %.1f M instructions\n", w, n / 1e6 }'
fi

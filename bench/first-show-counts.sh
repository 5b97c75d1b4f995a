#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, under valgrind's callgrind, the instructions Mendora runs to show one of its hidden
# windows for the first time: from the click on its button (or the key press, with the File menu
# already open) until the program idles again. A count does not vary with the machine's load, as
# the timed first shows of bench/run.sh do. Same set-up as bench/start-counts.sh: a private Xvfb
# without a window manager, a session bus of its own.
# Usage: bash bench/first-show-counts.sh PROGRAM healing|past|coding|about|help
#   e.g. bash bench/first-show-counts.sh build-release/app/mendora help
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM healing|past|coding|about|help" >&2; exit 2; }
program=$(realpath "$1")
# The main window's buttons as they are laid out at 96 DPI: centre x, and centre y in the client
# area (below the menu bar).
case $2 in
healing) button="141 121" ;;
past) button="141 161" ;;
coding) button="141 201" ;;
about) key=a ;;
help) key=h ;;
*) echo "$0: no window '$2'" >&2; exit 2 ;;
esac
client_height=241
work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -nocursor 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
# Counting starts switched off: only the first show is counted.
env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH="$PATH" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    dbus-run-session -- \
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/callgrind.out" \
    "$program" >"$work/program.log" 2>&1 &
session=$!
pid=""
for _ in $(seq 200); do
    pid=$(pgrep -P "$session" -f callgrind || true)
    [ -n "$pid" ] && break
    sleep 0.05
done
[ -n "$pid" ] || { echo "$0: the program did not start" >&2; cat "$work/program.log" >&2; exit 1; }
main=$(timeout 120 xdotool search --sync --onlyvisible --name '^Mendora 1\.0$' | head -n 1)

# Idle: no CPU time used for a second.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
idle() {
    local last still=0 now
    last=$(cpu)
    while [ "$still" -lt 10 ]; do
        sleep 0.1
        now=$(cpu)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
    done
}
idle
if [ -n "${key:-}" ]; then
    xdotool key alt+f
    idle
    callgrind_control --instr=on "$pid" >/dev/null 2>&1
    xdotool key "$key"
else
    eval "$(xdotool getwindowgeometry --shell "$main")"
    read -r bx by <<<"$button"
    xdotool mousemove $((X + bx)) $((Y + HEIGHT - client_height + by))
    idle
    callgrind_control --instr=on "$pid" >/dev/null 2>&1
    xdotool click 1
fi
timeout 60 xdotool search --sync --onlyvisible --name '\.\.\.$' >/dev/null
idle
callgrind_control --instr=off "$pid" >/dev/null 2>&1
kill -TERM "$pid"
wait "$session" 2>/dev/null || true

total=$(awk '/^totals:/ { print $2 }' "$work/callgrind.out")
awk -v n="$total" -v w="$2" 'BEGIN { printf "first show of the %s window: %.1f M instructions\n", w, n / 1e6 }'

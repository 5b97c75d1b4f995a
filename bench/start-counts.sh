#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, under valgrind's callgrind, the instructions a program runs from exec until it idles
# with its window up, and what it asks of fontconfig meanwhile: counts that do not vary with the
# machine's load, unlike times. Runs on a private Xvfb (no window manager: the counts are the
# program's own), with a session bus of its own (without one, libdbus would start dbus-launch).
# Usage: bash bench/start-counts.sh PROGRAM "WINDOW TITLE"
#   e.g. bash bench/start-counts.sh build/app/mendora "Mendora 1.0"
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM 'WINDOW TITLE'" >&2; exit 2; }
program=$(realpath "$1")
title=$2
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
display=":$(head -n 1 "$work/display")"

mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
env -i DISPLAY="$display" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH="$PATH" \
    LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    dbus-run-session -- \
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$program" \
    >"$work/program.log" 2>&1 &
session=$!
# The measured program is valgrind's process, a child of the session's.
pid=""
for _ in $(seq 200); do
    pid=$(pgrep -P "$session" -f callgrind || true)
    [ -n "$pid" ] && break
    sleep 0.05
done
[ -n "$pid" ] || { echo "$0: the program did not start" >&2; cat "$work/program.log" >&2; exit 1; }
DISPLAY=$display timeout 120 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" \
    >/dev/null
# Idle: no CPU time used for a second. Callgrind writes its counts when the program is ended by
# a signal.
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
last=$(cpu) still=0
while [ "$still" -lt 10 ]; do
    sleep 0.1
    now=$(cpu)
    if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
done
kill -TERM "$pid"
wait "$session" 2>/dev/null || true

# The call records name each function once by number; a call from outside libfontconfig into it
# is an entry, and the cost on the line after it is everything that call did inside.
awk -v want="FcFontSort FcFontMatch FcConfigSubstitute FcFontList" '
    function named(s, table,    id) {
        if (match(s, /^\([0-9]+\)/)) {
            id = substr(s, RSTART, RLENGTH)
            if (length(s) > RLENGTH) table[id] = substr(s, RLENGTH + 2)
            return table[id]
        }
        return s
    }
    /^ob=/  { ob = named(substr($0, 4), objects); cob = ob; next }
    /^cob=/ { cob = named(substr($0, 5), objects); next }
    /^fn=/  { named(substr($0, 4), functions); cob = ob; next }
    /^cfn=/ { callee = named(substr($0, 5), functions); next }
    /^calls=/ { split(substr($0, 7), c, " "); calls[callee] += c[1]; pending = 1; next }
    pending { pending = 0
              if (cob ~ /libfontconfig/ && ob !~ /libfontconfig/) inside += $2
              cob = ob; next }
    /^summary:/ { total = $2 }
    END {
        n = split(want, names, " ")
        for (i = 1; i <= n; i++) printf "%s %d, ", names[i], calls[names[i]]
        printf "instructions in fontconfig %.1f M of %.1f M\n", inside / 1e6, total / 1e6
    }' "$work/callgrind.out"

# SPDX-License-Identifier: MIT
# Sourced by the scripts that count instructions under valgrind's callgrind: one program on a
# private Xvfb (no window manager: the counts are the program's own), with a session bus of its
# own (without one, libdbus would start dbus-launch, which would be counted with it).
# After counted_start PROGRAM [CALLGRIND OPTION...]: $work (removed at exit), $DISPLAY, $pid
# (the counted process) and $work/callgrind.out once counted_end has run.

work=$(mktemp -d)
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

counted_start() {
    local program=$1
    shift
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
    env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" PATH="$PATH" \
        LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
        dbus-run-session -- \
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" "$program" \
        >"$work/program.log" 2>&1 &
    session=$!
    # The counted program is valgrind's process, a child of the session's.
    pid=""
    for _ in $(seq 200); do
        pid=$(pgrep -P "$session" -f callgrind || true)
        [ -n "$pid" ] && break
        sleep 0.05
    done
    [ -n "$pid" ] || { echo "$0: the program did not start" >&2; cat "$work/program.log" >&2; exit 1; }
}

# Idle: no CPU time used for a second.
counted_idle() {
    local last now still=0
    last=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    while [ "$still" -lt 10 ]; do
        sleep 0.1
        now=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0 last=$now; fi
    done
}

# Callgrind writes its counts when the program is ended by a signal.
counted_end() {
    kill -TERM "$pid"
    wait "$session" 2>/dev/null || true
}

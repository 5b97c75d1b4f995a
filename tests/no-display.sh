#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Started where there is no desktop to open a window on, the program says so in one line and
# exits with status 1, instead of aborting with a core dump.
#   no-display.sh MENDORA
set -uo pipefail
mendora=$1
status=0

run() { # WHAT ENV...: runs the program with the given environment; sets OUT and RC
    local what=$1
    shift
    OUT=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$mendora" 2>&1 >/dev/null)
    RC=$?
    echo "$what: exit $RC, said: $OUT"
}

run "no display at all"
if [ "$RC" != 1 ] || [ "$(wc -l <<<"$OUT")" != 1 ] || [[ $OUT != "mendora: "*"graphical desktop"* ]]; then
    echo "FAIL: expected exit 1 and one line saying a graphical desktop is needed" >&2
    status=1
fi

# A display that is named but cannot be reached: one line of the program's, naming it.
run "an unreachable display" DISPLAY=:65000 XDG_RUNTIME_DIR="${TMPDIR:-/tmp}"
if [ "$RC" != 1 ] || [ "$(wc -l <<<"$OUT")" != 1 ] || [[ $OUT != "mendora: "*":65000"* ]]; then
    echo "FAIL: expected exit 1 and one line naming the display that cannot be reached" >&2
    status=1
fi
exit "$status"

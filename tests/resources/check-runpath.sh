#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program finds its libraries where the system keeps them, whatever directory it is started
# from: an empty entry in its search path is the current directory, so a library of the same
# name lying there would be loaded in place of Qt's.
#   check-runpath.sh PROGRAM
set -uo pipefail
program="$(realpath "$1")"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

paths="$(readelf -d -W "$program" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p')"
case ":$paths:" in
*::*) [ -z "$paths" ] || fail "$program searches the current directory for libraries: [$paths]" ;;
esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'not a library\n' >"$work/libQt6Core.so.6"
# Without a display the program says so in one line of its own and ends with status 1; a loader
# that took the file above would end it before that.
out="$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1)"
status=$?
[ "$status" -eq 1 ] || fail "started from a directory holding a libQt6Core.so.6, it ended with $status: $out"
! grep -q "libQt6Core" <<<"$out" || fail "it looked at the libQt6Core.so.6 beside it: $out"
echo "PASS: no empty entry in the search path [$paths]; the program ignores libraries in its start directory"

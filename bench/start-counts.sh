#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts, under valgrind's callgrind, the instructions a program runs from exec until it idles
# with its window up, and what it asks of fontconfig meanwhile: counts that do not vary with the
# machine's load, unlike times (bench/counted-session.sh: a private Xvfb, no window manager).
# Usage: bash bench/start-counts.sh PROGRAM "WINDOW TITLE"
#   e.g. bash bench/start-counts.sh build/app/mendora "Mendora 1.0"
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM 'WINDOW TITLE'" >&2; exit 2; }
program=$(realpath "$1")
title=$2
. "$(dirname "$0")/counted-session.sh"
counted_start "$program"
timeout 120 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" >/dev/null
counted_idle
counted_end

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

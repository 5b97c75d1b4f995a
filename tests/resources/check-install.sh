#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install.sh and scripts/uninstall.sh in a prefix that already holds other things: after
# an install, a second install, and installs through the same build tree into other prefixes
# (which rewrite build/install_manifest.txt, as the tests and CPack do), the uninstall leaves the
# prefix exactly as it was before: nothing of Mendora's left, nothing else gone. A prefix the
# install made goes with the uninstall.
#   check-install.sh SOURCE_DIR BUILD_DIR CMAKE
set -euo pipefail
src="$(cd "$1" && pwd)"
build="$(cd "$2" && pwd)"
cmake="$3"
export MENDORA_BUILD_DIR="$build"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/the prefix"

# What was there before: another program's files, and folders Mendora installs into, one of them
# empty.
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/icons/hicolor/48x48/apps"
echo "#!/bin/sh" >"$prefix/bin/other"
echo "[Desktop Entry]" >"$prefix/share/applications/other.desktop"
snapshot() { (cd "$prefix" && find . -printf '%y %p\n' | sort && find . -type f -exec md5sum {} + | sort); }
before="$(snapshot)"

bash "$src/scripts/install.sh" "$prefix"
[ -x "$prefix/bin/mendora" ] || fail "install.sh placed no bin/mendora"
# Installed stripped: no symbol table, no debug information, no compiler stamps.
sections="$(readelf -S -W "$prefix/bin/mendora")"
for section in .symtab .debug_info .comment; do
    ! grep -qF " $section " <<<"$sections" || fail "the installed binary keeps its $section section"
done

# Its libraries are the system's: no search path of its own.
! readelf -d -W "$prefix/bin/mendora" | grep -qE '\((RPATH|RUNPATH)\)' ||
    fail "the installed binary carries a library search path: $(readelf -d -W "$prefix/bin/mendora" | grep -E 'R(UN)?PATH')"

bash "$src/scripts/install.sh" "$prefix" >/dev/null
"$cmake" --install "$build" --prefix "$work/elsewhere" >/dev/null
grep -q "^$work/elsewhere/bin/mendora$" "$build/install_manifest.txt" ||
    fail "the other install did not rewrite build/install_manifest.txt; this test no longer shows what it should"

bash "$src/scripts/uninstall.sh" "$prefix"
after="$(snapshot)"
[ "$before" = "$after" ] || fail "the prefix differs from before the install:
$(diff <(echo "$before") <(echo "$after"))"

fresh="$work/new prefix"
bash "$src/scripts/install.sh" "$fresh" >/dev/null
bash "$src/scripts/uninstall.sh" "$fresh" >/dev/null
[ ! -e "$fresh" ] || fail "the uninstall left the prefix the install made: $(find "$fresh")"
echo "PASS: the uninstall removed what the install placed, and nothing else"

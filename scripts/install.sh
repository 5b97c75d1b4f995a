#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a built tree, stripped, into a prefix and records there what it placed, so that
# scripts/uninstall.sh removes exactly that, whatever installs went through the build tree since.
#   install.sh [PREFIX]          PREFIX defaults to ~/.local; the build tree is ./build, or
#                                MENDORA_BUILD_DIR
# The record is PREFIX/share/mendora/install-manifest: the files placed, and the folders that did
# not exist before. Installing again into the same prefix adds to it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${MENDORA_BUILD_DIR:-$root/build}"
prefix="$(realpath -m "${1:-$HOME/.local}")"
manifest="$prefix/share/mendora/install-manifest"

[ -f "$build/cmake_install.cmake" ] && [ -x "$build/app/mendora" ] || {
    echo "install.sh: no built tree in $build; build it first (bash scripts/run.sh)" >&2
    exit 1
}

# Install into a scratch copy of the prefix first: what lands there is exactly what this install
# places, and the folders the prefix lacks are known before any is made. build/install_manifest.txt
# is no use: every install through the tree (the tests', CPack's) rewrites it.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" --strip >"$stage/log" 2>&1 || {
    cat "$stage/log" >&2
    exit 1
}
staged="$stage$prefix"

record="$stage/record"
[ -f "$manifest" ] && grep -E '^(file|dir) ' "$manifest" >"$record" || true
[ -d "$prefix" ] || echo "dir $prefix" >>"$record"
while IFS= read -r -d '' dir; do
    [ -d "$prefix/$dir" ] || echo "dir $prefix/$dir" >>"$record"
done < <(cd "$staged" && find . -mindepth 1 -type d -printf '%P\0')
[ -d "$prefix/share/mendora" ] || echo "dir $prefix/share/mendora" >>"$record"
while IFS= read -r -d '' file; do
    echo "file $prefix/$file" >>"$record"
done < <(cd "$staged" && find . ! -type d -printf '%P\0')

mkdir -p "$prefix/share/mendora"
cp -R --preserve=mode,timestamps --no-target-directory "$staged" "$prefix"
{
    echo "# What scripts/install.sh placed under $prefix; scripts/uninstall.sh removes it."
    sort -u "$record"
} >"$manifest"
echo "install.sh: installed Mendora into $prefix ($(grep -c '^file ' "$manifest") files)"
echo "install.sh: bash scripts/uninstall.sh $prefix removes it again"

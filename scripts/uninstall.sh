#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Removes what scripts/install.sh placed in a prefix, as its record there lists it: the files, then
# the folders it made, where they are empty (a folder that has gained other files stays).
#   uninstall.sh [PREFIX]        PREFIX defaults to ~/.local
set -euo pipefail
prefix="$(realpath -m "${1:-$HOME/.local}")"
manifest="$prefix/share/mendora/install-manifest"

[ -f "$manifest" ] || {
    echo "uninstall.sh: $manifest not found: nothing of install.sh's is installed in $prefix" >&2
    exit 1
}

files=0
dirs=()
while read -r kind path; do
    case "$kind" in
    file | dir) ;;
    *) continue ;;
    esac
    # The record names paths under its own prefix only (and the prefix, if the install made it);
    # anything else is not install.sh's.
    [[ ("$path" == "$prefix/"* || ("$kind" = dir && "$path" = "$prefix")) && "$path" != *"/../"* ]] || {
        echo "uninstall.sh: skipping $path, which is not under $prefix" >&2
        continue
    }
    if [ "$kind" = file ]; then
        if [ -e "$path" ] || [ -L "$path" ]; then
            rm -f -- "$path"
            files=$((files + 1))
        fi
    else
        dirs+=("$path")
    fi
done <"$manifest"
rm -f -- "$manifest"

# Deepest first, so a folder is empty by the time its parent's turn comes.
kept=()
while IFS= read -r dir; do
    [ -d "$dir" ] || continue
    rmdir -- "$dir" 2>/dev/null || kept+=("$dir")
done < <(printf '%s\n' "${dirs[@]}" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)

echo "uninstall.sh: removed Mendora from $prefix ($files files)"
for dir in "${kept[@]}"; do
    echo "uninstall.sh: kept $dir, which holds files that are not Mendora's"
done

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The icon files are generated from resources/mendora.svg but checked in. Regenerates them into a
# scratch folder and fails if any checked-in file no longer matches the picture (someone changed
# the SVG or the script and did not run scripts/make-icons.sh).
#   check-icons-current.sh SOURCE_DIR
set -euo pipefail

src="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

command -v compare >/dev/null || {
    echo "FAIL: ImageMagick's compare is needed (Debian package imagemagick)" >&2
    exit 1
}
bash "$src/scripts/make-icons.sh" "$work/out"

status=0
generated="$(cd "$work/out" && find . -type f | sort)"
checked_in="$(cd "$src/resources" && find . -type f \( -name '*.png' -o -name '*.ico' \) | sort)"
if [ "$generated" != "$checked_in" ]; then
    echo "FAIL: generated files differ from the checked-in ones:" >&2
    diff <(echo "$checked_in") <(echo "$generated") >&2 || true
    status=1
fi

# Pixels, not bytes: a rebuilt zlib may pack the same picture differently. The full-colour
# icons come straight from the rendered picture and must match it; any change to the picture
# shows in them.
same_picture() {
    local differing
    differing="$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1)" || true
    if [ "$differing" != 0 ]; then
        echo "FAIL: $3 is stale ($differing pixels differ); run scripts/make-icons.sh" >&2
        status=1
    fi
}

# The 256-colour forms are reduced from the same picture, and each ImageMagick release picks
# its palette and dithers its own way (6 and 7 differ in up to 15 % of the pixels, by 2 % on
# average). They must keep their size and palette and show the same picture: a wrong or
# missing one differs far more than that, and a changed picture is caught by the full-colour
# icons above.
close_picture() {
    local error colours
    error="$(compare -metric RMSE "$1" "$2" null: 2>&1 | sed -n 's/^[0-9.e+-]* (\([0-9.e+-]*\))$/\1/p')" || true
    if [ -z "$error" ] || ! awk -v e="$error" 'BEGIN { exit !(e <= 0.05) }'; then
        echo "FAIL: $3 does not show the picture (error ${error:-unknown}, at most 0.05);" \
            "run scripts/make-icons.sh" >&2
        status=1
    fi
    colours="$(identify -format '%k' "$1")"
    if [ "$colours" -gt 256 ]; then
        echo "FAIL: $3 has $colours colours, more than a palette holds" >&2
        status=1
    fi
}

while read -r f; do
    f="${f#./}"
    [ -f "$src/resources/$f" ] || continue
    case "$f" in
    *.ico)
        frames="$(identify "$work/out/$f" | wc -l)"
        [ "$frames" = "$(identify "$src/resources/$f" | wc -l)" ] || {
            echo "FAIL: $f has a different number of images; run scripts/make-icons.sh" >&2
            status=1
        }
        for ((i = 0; i < frames; i++)); do
            close_picture "$src/resources/$f[$i]" "$work/out/$f[$i]" "$f[$i]"
        done
        ;;
    icon.png) close_picture "$src/resources/$f" "$work/out/$f" "$f" ;;
    *) same_picture "$src/resources/$f" "$work/out/$f" "$f" ;;
    esac
done <<<"$generated"

[ "$status" = 0 ] && echo "PASS: icons match resources/mendora.svg"
exit "$status"

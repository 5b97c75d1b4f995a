#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes every raster form of Mendora's icon from the one picture, resources/mendora.svg:
#   resources/icon.png          32x32, 256-colour palette PNG: the program's own icon
#   resources/icons/N.png       16, 32, 48, 64, 128 and 256 px, full colour, for the window and the
#                               desktop (the desktop's 32 px icon is icons/32.png, not icon.png)
#   resources/mendora.ico       16, 32 and 48 px at 256 colours, for the Windows executable
# The outputs are checked in, so a build needs no ImageMagick; run this again after changing the
# picture. With a directory argument it writes the same tree there instead (the tests use that to
# tell whether the checked-in files still match the picture).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source_svg="$root/resources/mendora.svg"
out="${1:-$root/resources}"

command -v convert >/dev/null || {
    echo "make-icons.sh: ImageMagick's convert is needed (Debian package imagemagick)" >&2
    exit 1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/icons"

# Without these the PNGs carry the time they were made and change on every run.
png_opts=(-strip -define png:exclude-chunks=date,time)

# Render once, large, and scale down: small sizes come out smoother than when rendered directly.
convert -background none -density 288 "$source_svg" "${png_opts[@]}" "PNG32:$work/master.png"

for size in 16 32 48 64 128 256; do
    convert "$work/master.png" -filter Lanczos -resize "${size}x${size}" "${png_opts[@]}" \
        "PNG32:$out/icons/$size.png"
done

# The 256-colour forms. A palette PNG and the icon file both keep only on/off transparency.
for size in 16 32 48; do
    convert "$work/master.png" -filter Lanczos -resize "${size}x${size}" -colors 256 \
        "${png_opts[@]}" "PNG8:$work/$size-8bit.png"
done
cp "$work/32-8bit.png" "$out/icon.png"

# PaletteBilevelMatte keeps ImageMagick's icon writer at 8 bits per pixel and fills the AND mask
# from the transparency; without it the writer stores 32-bit images.
convert "$work/16-8bit.png" "$work/32-8bit.png" "$work/48-8bit.png" -type PaletteBilevelMatte \
    "ICO:$out/mendora.ico"

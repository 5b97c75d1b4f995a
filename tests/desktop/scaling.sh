#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Other resolutions: under Qt's scale factors, a forced font dpi, and a font dpi with Qt's own
# scaling switched off (where the program scales its layouts itself by 20/13), the main window and
# the help window grow by that factor from what they are at 1x, and their buttons stay where the
# scaled layout puts them, inside the windows. A large screen, so that Help fits at 2x.
SCREEN_W=2048 SCREEN_H=1536
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

# NAME | factor | environment
CASES=(
    "1x|1|"
    "scale-1.25|1.25|QT_SCALE_FACTOR=1.25"
    "scale-1.5|1.5|QT_SCALE_FACTOR=1.5"
    "scale-2|2|QT_SCALE_FACTOR=2"
    "font-dpi-144|1.5|QT_FONT_DPI=144"
    "own-scaling|20/13|QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=144"
)

# Designed sizes at 1x, in client coordinates: the main window's controls sit in the 289x241 area
# below the menu bar; Help's "Ok." button on its Panel1 at 8,8.
MAIN_W=289
MAIN_BUTTONS=("104 109 75 25" "104 149 75 25" "104 189 75 25")
MAIN_BARE="10 112 80 96" # left of the buttons
HELP_OK="483 424 54 25"
HELP_BARE="20 427 180 19" # left of "Ok.", below the text

# sc VALUE: VALUE at the current scale F, rounded.
sc() { awk -v v="$1" -v f="$F" 'BEGIN { split(f, p, "/"); if (p[2]) f = p[1] / p[2]; printf "%d", v * f + 0.5 }'; }

# rect X Y W H [INSET]: a WxH+X+Y geometry, scaled, each side moved in by INSET (a fraction of the
# size) so that a layout off by a pixel or two still lands in it.
rect() {
    local x y w h i=${5:-0}
    x=$(sc "$1") y=$(sc "$2") w=$(sc "$3") h=$(sc "$4")
    local dx dy
    dx=$(awk -v w="$w" -v i="$i" 'BEGIN { printf "%d", w * i }')
    dy=$(awk -v h="$h" -v i="$i" 'BEGIN { printf "%d", h * i }')
    echo "$((w - 2 * dx))x$((h - 2 * dy))+$((x + dx))+$((y + dy + ${6:-0}))"
}

# dark FILE GEOMETRY: how many pixels of that part are dark (text, borders).
dark() {
    convert "$1" -crop "$2" +repage -colorspace Gray -threshold 40% -negate -format '%[fx:round(w*h*mean)]' info:
}

near() { # WHAT EXPECTED ACTUAL TOLERANCE
    local d=$(($3 - $2))
    ((${d#-} <= $4)) || fail "$1 to be $2 (within $4 px)" "$3"
}

# has_text FILE WHAT GEOMETRY: a control's middle shows its caption.
has_text() {
    local n
    n=$(dark "$1" "$3")
    ((n >= 10)) || fail "$2 at $3 in $(basename "$1") to show its caption" "$n dark pixels"
}
# is_bare FILE WHAT GEOMETRY
is_bare() {
    local n
    n=$(dark "$1" "$3")
    ((n == 0)) || fail "$2 at $3 in $(basename "$1") to be bare panel" "$n dark pixels"
}

first=1
for case in "${CASES[@]}"; do
    IFS='|' read -r name F envs <<<"$case"
    if ((first)); then
        first=0 # the program desktop_start began, with no extra environment
    else
        stop_mendora
        read -ra MENDORA_EXTRA_ENV <<<"$envs"
        start_mendora
    fi
    note "$name: ${envs:-no extra environment}"

    MAIN=$(wait_window "$MAIN_TITLE")
    wait_frame "$MAIN"
    win_info "$MAIN"
    near "the main window's client width at $name" "$(sc "$MAIN_W")" "$WW" 2
    # The controls' area is the bottom of the client, under a menu bar whose height follows the font.
    area_y=$((WH - $(sc 241)))
    settled screenshot_client "$MAIN" "$WORK/main-$name.png"
    for b in "${MAIN_BUTTONS[@]}"; do
        # shellcheck disable=SC2086 # the four numbers of a rectangle
        has_text "$WORK/main-$name.png" "a main window button" "$(rect $b 0.25 "$area_y")"
    done
    # shellcheck disable=SC2086
    is_bare "$WORK/main-$name.png" "the main window's panel" "$(rect $MAIN_BARE 0 "$area_y")"

    menu_command h
    help=$(wait_window "Help...")
    wait_frame "$help"
    win_info "$help"
    if [ "$name" = 1x ]; then
        HELP_W=$WW HELP_H=$WH
        note "help at 1x: ${HELP_W}x${HELP_H}"
    fi
    near "Help's client width at $name" "$(sc "$HELP_W")" "$WW" 3
    near "Help's client height at $name" "$(sc "$HELP_H")" "$WH" 3
    settled screenshot_client "$help" "$WORK/help-$name.png"
    # shellcheck disable=SC2086
    has_text "$WORK/help-$name.png" "Help's 'Ok.' button" "$(rect $HELP_OK 0.25)"
    # shellcheck disable=SC2086
    is_bare "$WORK/help-$name.png" "Help's panel" "$(rect $HELP_BARE)"
done

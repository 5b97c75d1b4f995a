#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Healing, "Cancle", and "Healing" again: the window comes back where it was with the same idle
# layout, and "OK" still starts the countdown.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

# The part of Panel1 above the buttons: the three labels, which "Cancle" must leave as they were.
TEXT_AREA=(8 8 297 110)

main_window
click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
wait_frame "$healing"
check_centred "$healing"
check_client_size "$healing" 314 194
frame_rect "$healing"
first_place="${FW}x${FH}+${FX}+${FY}"

settled screenshot_client "$healing" "$WORK/idle-first.png" "${TEXT_AREA[@]}"
colours "$WORK/idle-first.png"
((PX_BLACK * 10 < PX_TOTAL && PX_YELLOW == 0)) ||
    fail "the idle layout (not black, no yellow)" "$PX_BLACK black and $PX_YELLOW yellow of $PX_TOTAL pixels"

countdown_buttons "$HEALING_TITLE"
click_rect "$healing" "$CANCLE_X" "$CANCLE_Y" 75 25
wait_unmapped "$healing"
is_mapped "$MAIN" || fail "the main window to stay after 'Cancle'" "$SEEN"

click_main_button Healing
healing=$(wait_window "$HEALING_TITLE")
wait_frame "$healing"
check_client_size "$healing" 314 194
frame_rect "$healing"
expect_eq "the healing window to come back where it was" "$first_place" "${FW}x${FH}+${FX}+${FY}"
settled screenshot_client "$healing" "$WORK/idle-again.png" "${TEXT_AREA[@]}"
same_image "$WORK/idle-first.png" "$WORK/idle-again.png" ||
    fail "the same idle texts as at the first show" "$DIFF_PIXELS pixels differ (idle-first.png, idle-again.png)"

click_rect "$healing" "$OK_X" "$OK_Y" 75 25
wait_fullscreen 1000 >/dev/null
wait_black_screen healing-running

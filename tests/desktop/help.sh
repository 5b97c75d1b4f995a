#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Help: File > Help opens it, "Ok." closes it, and opening it again shows the same text.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

# Panel1 at 8,8 down to just above the "Ok." button: all fifteen lines of text.
TEXT_AREA=(8 8 561 405)
OK_BUTTON=($((8 + 475)) $((8 + 416)) 54 25)

main_window
menu_command h
help=$(wait_window "Help...")
wait_frame "$help"
check_centred "$help"
check_client_size "$help" 580 476
settled screenshot_client "$help" "$WORK/help-first.png" "${TEXT_AREA[@]}"

click_rect "$help" "${OK_BUTTON[@]}"
wait_unmapped "$help"
is_mapped "$MAIN" || fail "the main window to stay" "$SEEN"

menu_command h
help=$(wait_window "Help...")
settled screenshot_client "$help" "$WORK/help-again.png" "${TEXT_AREA[@]}"
same_image "$WORK/help-first.png" "$WORK/help-again.png" ||
    fail "the same help text when opened again" "$DIFF_PIXELS pixels differ (help-first.png, help-again.png)"
click_rect "$help" "${OK_BUTTON[@]}"
wait_unmapped "$help"

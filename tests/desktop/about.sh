#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# About: File > About opens it; a click on a label leaves it open, a click on the bare panel
# between the labels closes it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

PANEL_X=2 PANEL_Y=8

main_window
menu_command a
about=$(wait_window "About...")
wait_frame "$about"
check_centred "$about"
check_client_size "$about" 276 120

# Inside the text of the "Mendora 1.0" label (panel 72,8).
click_client "$about" $((PANEL_X + 72 + 40)) $((PANEL_Y + 8 + 12))
hold 700 "the about window to stay open after a click on its 'Mendora 1.0' label" is_mapped "$about"

click_client "$about" $((PANEL_X + 20)) $((PANEL_Y + 60))
wait_unmapped "$about"
is_mapped "$MAIN" || fail "the main window to stay" "$SEEN"

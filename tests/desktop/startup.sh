#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up: the main window opens alone, centred with its frame, titled "Mendora 1.0", and active.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
desktop_start "$@"

main_window
wait_frame "$MAIN"
check_client_size "$MAIN" 289 $((MAIN_CLIENT_H + MENU_H))
check_centred "$MAIN"
wait_active "$MAIN"

# Give any stray window time to show up before calling the main window the only one.
hold 1000 "the main window to be the program's only visible window" only_main_visible

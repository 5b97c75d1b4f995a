#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Takes a picture of every window of Mendora, each with its window-manager frame, on a private Xvfb
# with openbox, into docs/screenshots/. Usage: scripts/screenshots.sh [path/to/mendora]
# (default: build/app/mendora, as scripts/setup.sh builds it). The work is done by the desktop
# tests' harness (tests/desktop/screenshots.py), with Debian's python3 and its python3-xlib.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=$(realpath "${1:-$root/build/app/mendora}")
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$root/tests/desktop/screenshots.py" "$program"

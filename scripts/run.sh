#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets everything up, builds, and starts Mendora on the current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/app/mendora

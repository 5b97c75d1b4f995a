#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds Mendora into ./build and starts it on the
# current desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run build
exec ./build/app/mendora

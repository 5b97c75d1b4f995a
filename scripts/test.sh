#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing need, builds everything into ./build and runs the whole test
# suite (unit, behaviour, desktop, resource and install tests). Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test build
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"

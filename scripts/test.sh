#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing need, builds everything into ./build and runs the whole test
# suite (unit, behaviour, desktop, resource and install tests), then the unit and desktop tests
# once more in ./build-asan, built with the sanitizers. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test build
ctest --test-dir build --output-on-failure --parallel "$(nproc)" "$@"

# The unit and desktop tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer:
# a memory error, a leak or undefined behaviour fails them.
bash scripts/setup.sh test build-asan -DMENDORA_SANITIZE=ON
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -L 'unit|desktop' "$@"

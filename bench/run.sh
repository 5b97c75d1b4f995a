#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Mendora, the reference programs and the benchmark in Release (./build-release, or
# $MENDORA_BENCH_TREE) and runs the benchmark; its options pass through, e.g.
#   bash bench/run.sh                 # 25 runs of start-up and switch, 15 of the rest: ~12 min
#   bash bench/run.sh --runs 25 --jobs 8
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${MENDORA_BENCH_TREE:-build-release}
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tree" --target mendora-bench >/dev/null
exec "$tree/bench/mendora-bench" --mendora "$tree/app/mendora" --refs "$tree/bench" "$@"

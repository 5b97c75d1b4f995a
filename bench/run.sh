#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Mendora, the reference programs and the benchmark in Release (./build-release, or
# $MENDORA_BENCH_TREE) and runs the benchmark; its options pass through, e.g.
#   bash bench/run.sh                 # 25 runs of start-up and switch, 15 of the rest: ~12 min
#   bash bench/run.sh --runs 25 --jobs 8
# Then counts, under callgrind, the instructions to idle of Mendora and its two start-up
# references (bench/start-counts.sh): the figures that do not vary with the machine's load.
# MENDORA_BENCH_COUNTS=0 leaves the counts out.
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${MENDORA_BENCH_TREE:-build-release}
# A tree that exists keeps the generator it was made with: CMake cannot switch it.
generator=()
[ -f "$tree/CMakeCache.txt" ] || [ -n "${CMAKE_GENERATOR:-}" ] || generator=(-G Ninja)
cmake -S . -B "$tree" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$tree" --target mendora-bench >/dev/null
status=0
"$tree/bench/mendora-bench" --mendora "$tree/app/mendora" --refs "$tree/bench" "$@" || status=$?

[ "${MENDORA_BENCH_COUNTS:-1}" != 0 ] || exit "$status"
count() { bash bench/start-counts.sh "$1" "$2" | sed -n 's/.* of \([0-9.]*\) M$/\1/p'; }
mendora=$(count "$tree/app/mendora" "Mendora 1.0")
same=$(count "$tree/bench/ref_same_window" "Reference same window")
main=$(count "$tree/bench/ref_main_window" "Reference main window")
awk -v m="$mendora" -v s="$same" -v q="$main" 'BEGIN {
    printf "\n| exec → idle with the window up, under callgrind | instructions | Mendora over it |\n"
    printf "|---|--:|--:|\n"
    printf "| Mendora | %.1f M | |\n", m
    printf "| same window, plain Qt | %.1f M | %.3f |\n", s, m / s
    printf "| QMainWindow | %.1f M | %.3f |\n", q, m / q
    printf "\nTargets, from the counts:\n"
    printf "- instructions at most 1.03 x the same window in plain Qt: %.3f (%s)\n", m / s, m / s <= 1.03 ? "met" : "missed"
    printf "- instructions at most 1.08 x QMainWindow: %.3f (%s)\n", m / q, m / q <= 1.08 ? "met" : "missed"
}'
exit "$status"

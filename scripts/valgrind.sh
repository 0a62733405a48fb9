#!/usr/bin/env bash
# Runs valgrind memcheck over a headless match of 10,000 turns and a save-and-load cycle of the
# roster (tests/soak/headless_match). Passes with 0 errors and 0 definitely lost blocks; Qt's
# still-reachable blocks at exit are not leaks and are not counted.
#   usage: scripts/valgrind.sh [build folder]      (default build/, configured when missing)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
bash scripts/deps.sh build test
[[ -f $build/CMakeCache.txt ]] || cmake --preset default >/dev/null
cmake --build "$build" --target headless_match >/dev/null

start=$(date +%s)
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --num-callers=30 -q \
    "$build/tests/soak/headless_match" 10000
echo "valgrind: 0 errors, 0 definite leaks ($(($(date +%s) - start)) s)"

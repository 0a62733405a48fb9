#!/usr/bin/env bash
# Builds the project (build/) and runs every benchmark once, printing each one's ratios.
# Not part of the tests; takes a few minutes. Extra arguments go to each Google Benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
[[ -x build/bench/startup_bench ]] || {
    echo "bench-all.sh: the benchmarks were not built (is libbenchmark-dev installed?)" >&2
    exit 1
}

step() { printf '\n== %s\n' "$*"; }
repeat=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
step "start-up and memory (Xvfb)"
build/bench/startup_bench --runs 40
step "a move on the match screen"
build/bench/move_bench "${repeat[@]}" "$@"
step "one engine turn"
build/bench/turn_bench "${repeat[@]}" "$@"
step "roster readers on big rosters"
build/bench/roster_bench "${repeat[@]}" "$@"
step "setup screen on big rosters"
build/bench/setup_bench "${repeat[@]}" "$@"
step "a flushed save, on the starter roster and on 1,000,000 records"
build/bench/save_bench "${repeat[@]}" "$@"
step "peak memory and idle CPU on hostile and huge rosters"
build/bench/memory_bench

#!/usr/bin/env bash
# Builds the project (build/) and runs every benchmark once, printing each one's ratios.
# Not part of the tests; takes a few minutes. Extra arguments go to each Google Benchmark program.
#
#   bash scripts/bench-all.sh [--against BUILD] [--rounds N] [benchmark arguments...]
#
# With --against, every benchmark also runs from BUILD (another build of the project, for instance of
# main, configured the same way), side by side in the same run: N rounds (2 unless told), each running
# this build's and BUILD's program one after the other, the order switching every round, so that both
# see the same machine. Each run is headed "== <step> [this|against] round <r>", and the machine's load
# is printed before each step.
set -euo pipefail
cd "$(dirname "$0")/.."

against=""
rounds=2
while [[ $# -gt 0 ]]; do
    case "$1" in
    --against) against=$(cd "$2" && pwd); shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    *) break ;;
    esac
done

bash scripts/deps.sh build test
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
for dir in build ${against:+"$against"}; do
    [[ -x $dir/bench/startup_bench ]] || {
        echo "bench-all.sh: the benchmarks were not built in $dir (is libbenchmark-dev installed?)" >&2
        exit 1
    }
done

step() { printf '\n== %s\n' "$*"; }
load() { printf '   load average: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"; }
# run NAME PROGRAM ARGS...: the program from this build, or from both builds alternately.
run() {
    local name=$1 program=$2
    shift 2
    if [[ -z $against ]]; then
        step "$name"; load
        "build/bench/$program" "$@"
        return
    fi
    for ((round = 1; round <= rounds; round++)); do
        local order=(build "$against")
        ((round % 2 == 0)) && order=("$against" build)
        for dir in "${order[@]}"; do
            local which=this
            [[ $dir == build ]] || which=against
            step "$name [$which] round $round"; load
            "$dir/bench/$program" "$@"
        done
    done
}

repeat=(--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)
run "start-up and memory (Xvfb)" startup_bench --runs 40
run "a move on the match screen" move_bench "${repeat[@]}" "$@"
run "one engine turn" turn_bench "${repeat[@]}" "$@"
run "roster readers on big rosters" roster_bench "${repeat[@]}" "$@"
run "setup screen on big rosters" setup_bench "${repeat[@]}" "$@"
run "a flushed save, on the starter roster and on 1,000,000 records" save_bench "${repeat[@]}" "$@"
run "peak memory and idle CPU on hostile and huge rosters" memory_bench

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build in build/ (the game ends up at build/skarnox), all ctest tests there;
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/;
#   3. the libFuzzer targets for a bounded number of runs in build-fuzz/, when clang is present.
# In CI (CI=true) warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build test
jobs=$(nproc)
werror=OFF
[[ ${CI:-} == true ]] && werror=ON

step() { printf '\n== %s\n' "$*"; }

step "build and test (build/)"
cmake -S . -B build -G Ninja -DSKARNOX_WERROR=$werror >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

step "sanitizers (build-asan/)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKARNOX_SANITIZE=ON -DSKARNOX_WERROR=$werror >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 900 -LE 'e2e|soak'

if command -v clang++ >/dev/null; then
    step "fuzzing (build-fuzz/)"
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSKARNOX_FUZZ=ON -DBUILD_TESTING=ON -DSKARNOX_WERROR=$werror >/dev/null
    cmake --build build-fuzz -j "$jobs" --target fuzzers
    ctest --test-dir build-fuzz --output-on-failure -L fuzz --timeout 900
fi

step "all tests passed"

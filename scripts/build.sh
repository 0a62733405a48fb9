#!/usr/bin/env bash
# Installs what the game needs, then configures and builds it into build/ (the game: build/skarnox).
# A fresh build/ is configured without the tests, which need packages the game does not; a build/ that
# scripts/test.sh configured keeps its settings.
#   usage: scripts/build.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
if [[ ! -f build/CMakeCache.txt || $# -gt 0 ]]; then
    testing=()
    [[ -f build/CMakeCache.txt ]] || testing=(-DBUILD_TESTING=OFF)
    cmake -S . -B build -G Ninja "${testing[@]}" "$@" >/dev/null
fi
cmake --build build --target skarnox

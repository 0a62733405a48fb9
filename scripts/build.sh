#!/usr/bin/env bash
# Installs what the build needs, then configures and builds into build/ (the game: build/skarnox).
#   usage: scripts/build.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build

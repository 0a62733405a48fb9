#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Without a display the game itself says so
# in one line and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh
exec build/skarnox

#!/usr/bin/env bash
# Starts the game of an unpacked archive or install tree in a private Xvfb, from an unrelated working
# folder and with an empty HOME, and passes once its main menu is shown: the folder must hold all the
# game needs besides the runtime packages. The roster beside the game must be left as it was.
#   usage: packaging/start-in-xvfb.sh <game folder>
# Exit code 77 (skipped) when xvfb-run or xdotool is missing.
set -euo pipefail

game=$(cd "$1" && pwd)
for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || {
        echo "start-in-xvfb: $tool not installed, skipped (bash scripts/deps.sh test)"
        exit 77
    }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/cwd" -m 700 "$scratch/runtime"
roster_before=$(sha256sum "$game/wrs.dat")

cd "$scratch/cwd"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
        "$1" & pid=$!
        for _ in $(seq 100); do
            if xdotool search --onlyvisible --name "WinSkarnox" >/dev/null 2>&1; then
                kill "$pid"; wait "$pid" 2>/dev/null || true
                echo "start-in-xvfb: the main menu is shown"; exit 0
            fi
            kill -0 "$pid" 2>/dev/null || { echo "start-in-xvfb: the game ended before showing its menu" >&2; exit 1; }
            sleep 0.2
        done
        kill "$pid"; echo "start-in-xvfb: no main menu within 20 s" >&2; exit 1' _ "$game/skarnox"

[[ $(sha256sum "$game/wrs.dat") == "$roster_before" ]] || {
    echo "start-in-xvfb: the roster changed" >&2
    exit 1
}

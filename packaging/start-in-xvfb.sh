#!/usr/bin/env bash
# Starts the game of an unpacked archive or install tree in a private Xvfb, from an unrelated working
# folder and with an empty HOME, and passes once its main menu is shown: the folder must hold all the
# game needs besides the runtime packages. A roster beside the game must be left as it was; without one,
# the game makes it from the starter roster beside it, wrs-starter.dat, which stays as it was.
#   usage: packaging/start-in-xvfb.sh <game folder>
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail

game=$(cd "$1" && pwd)
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "start-in-xvfb: $tool not installed, skipped (bash scripts/deps.sh test)"
        exit 77
    }
done

scratch=$(mktemp -d)
xvfb=
pid=
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p -m 700 "$scratch/home" "$scratch/cwd" "$scratch/runtime"
if [[ -e $game/wrs.dat ]]; then
    roster_before=$(sha256sum <"$game/wrs.dat")
else
    roster_before=$(sha256sum <"$game/wrs-starter.dat")
fi
starter_before=$(sha256sum <"$game/wrs-starter.dat")

# -displayfd: the server picks a free display and names it once it accepts connections, so tests
# running side by side never share one.
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [[ -s $scratch/display ]] && break
    sleep 0.1
done
[[ -s $scratch/display ]] || {
    echo "start-in-xvfb: Xvfb did not start: $(cat "$scratch/xvfb.log")" >&2
    exit 1
}
export DISPLAY=":$(head -n 1 "$scratch/display")"

(cd "$scratch/cwd" && HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb \
    exec "$game/skarnox") >"$scratch/game.log" 2>&1 &
pid=$!
shown=false
for _ in $(seq 100); do
    if xdotool search --onlyvisible --name "WinSkarnox" >/dev/null 2>&1; then
        shown=true
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
if ! $shown; then
    echo "start-in-xvfb: no main menu within 20 s, or the game ended; its output:" >&2
    cat "$scratch/game.log" >&2
    exit 1
fi
echo "start-in-xvfb: the main menu is shown"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=

[[ -f $game/wrs.dat && $(sha256sum <"$game/wrs.dat") == "$roster_before" ]] || {
    echo "start-in-xvfb: the roster changed, or was not made from the starter roster" >&2
    exit 1
}
[[ $(sha256sum <"$game/wrs-starter.dat") == "$starter_before" ]] || {
    echo "start-in-xvfb: the starter roster changed" >&2
    exit 1
}

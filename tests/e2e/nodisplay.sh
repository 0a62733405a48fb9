#!/usr/bin/env bash
# The real game started where no display can be opened: no display named at all, an X display that no
# server answers, a Wayland display without a compositor, and both. Each time the game must say so in
# one clear line (at most three lines in all), without Qt's abort and core dump, and exit with status 1,
# and leave the player's data folder as it was: the game runs from a folder it cannot write, so it would
# keep its roster in the player's folder, had it got as far as a window.
#   usage: nodisplay.sh <game binary>
set -euo pipefail
DIR=$(mktemp -d "${TMPDIR:-/tmp}/skarnox-nodisplay.XXXXXX")
trap 'chmod -R u+w "$DIR"; rm -rf "$DIR"' EXIT
mkdir -m 700 "$DIR/runtime"
mkdir "$DIR/home" "$DIR/data" "$DIR/readonly"
cp "$1" "$DIR/readonly/skarnox"
chmod 555 "$DIR/readonly"
GAME=$DIR/readonly/skarnox
# Root's override dropped, so that the folder is as unwritable to the game as to a player.
unprivileged=()
[[ $(id -u) -eq 0 ]] && unprivileged=(setpriv --inh-caps=-all --bounding-set=-all)

# An X display number that no server uses: neither its socket nor its lock file exists.
x=99
while [[ -e /tmp/.X11-unix/X$x || -e /tmp/.X$x-lock ]]; do x=$((x + 1)); done
wayland=skarnox-no-compositor # no such socket in the private runtime folder

failed=0
check() { # <case> <expected text in the output> <environment for the game>... [-- <arguments>...]
    local name=$1 expected=$2
    shift 2
    local environment=() arguments=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        environment+=("$1")
        shift
    done
    [[ $# -gt 0 ]] && shift && arguments=("$@")
    local status=0
    (
        cd "$DIR"
        ulimit -c 0
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$DIR/runtime" \
            HOME="$DIR/home" XDG_DATA_HOME="$DIR/data" "${environment[@]}" "${unprivileged[@]}" "$GAME" \
            "${arguments[@]}"
    ) </dev/null >"$DIR/out" 2>&1 || status=$?
    local lines made
    lines=$(wc -l <"$DIR/out")
    made=$(find "$DIR/home" "$DIR/data" -mindepth 1)
    find "$DIR/home" "$DIR/data" -mindepth 1 -delete
    if [[ $status -ne 1 ]] || ((lines > 3)) || ! grep -qF -- "$expected" "$DIR/out" || grep -q Reinstalling "$DIR/out"; then
        echo "FAILED $name: exit status $status, $lines lines, expected status 1 and \"$expected\":" >&2
        sed 's/^/    /' "$DIR/out" >&2
        failed=1
    elif [[ -n $made ]]; then
        echo "FAILED $name: a start that opened no window made in the player's folders:" >&2
        echo "$made" | sed 's/^/    /' >&2
        failed=1
    else
        echo "ok $name: $(head -n 1 "$DIR/out")"
    fi
}

check "nothing set" "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"
check "X display :$x without a server" "cannot open the display :$x (DISPLAY)" DISPLAY=":$x"
# Without Qt's Wayland plugin (qt6-wayland), a Wayland display is never tried: that is said instead.
wayland_plugin=false
for plugins in "$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null)" /usr/lib/*/qt6/plugins; do
    [[ -f $plugins/platforms/libqwayland-generic.so ]] && wayland_plugin=true
done
if $wayland_plugin; then
    check "Wayland display without a compositor" "cannot open the display $wayland (WAYLAND_DISPLAY)" \
        WAYLAND_DISPLAY="$wayland"
    check "both" "cannot open the display :$x (DISPLAY) or $wayland (WAYLAND_DISPLAY)" \
        DISPLAY=":$x" WAYLAND_DISPLAY="$wayland"
else
    check "Wayland display, no Wayland plugin" "Qt's platform plugin \"wayland\" is not installed; install Qt's Wayland support" \
        WAYLAND_DISPLAY="$wayland"
fi
check "X named by QT_QPA_PLATFORM" "cannot open the display :$x (DISPLAY)" QT_QPA_PLATFORM=xcb DISPLAY=":$x"
check "a platform plugin Qt does not have" "Qt's platform plugin \"skarnox-none\" is not installed; set QT_QPA_PLATFORM to one that is (" \
    QT_QPA_PLATFORM=skarnox-none DISPLAY=":$x"
exit "$failed"

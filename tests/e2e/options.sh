#!/usr/bin/env bash
# The real game asked for its help or version, or given an argument it does not take, where no display
# can be opened and from a folder it cannot write: it answers at once (help and version on the output
# with status 0, anything else one line on the error output with status 2) and makes nothing in the
# player's folders.
#   usage: options.sh <game binary> <version>
set -euo pipefail
DIR=$(mktemp -d "${TMPDIR:-/tmp}/skarnox-options.XXXXXX")
trap 'chmod -R u+w "$DIR"; rm -rf "$DIR"' EXIT
mkdir "$DIR/home" "$DIR/data" "$DIR/readonly"
cp "$1" "$DIR/readonly/skarnox"
chmod 555 "$DIR/readonly"
version=$2
unprivileged=()
command -v setpriv >/dev/null && unprivileged=(setpriv --inh-caps=-all --bounding-set=-all)

failed=0
check() { # <expected status> <expected first line of the output> <expected error output> <arguments>...
    local status=$1 out=$2 err=$3
    shift 3
    local got=0
    (
        cd "$DIR"
        ulimit -c 0
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$DIR/home" XDG_DATA_HOME="$DIR/data" \
            "${unprivileged[@]}" "$DIR/readonly/skarnox" "$@"
    ) </dev/null >"$DIR/out" 2>"$DIR/err" || got=$?
    local made
    made=$(find "$DIR/home" "$DIR/data" -mindepth 1)
    find "$DIR/home" "$DIR/data" -mindepth 1 -delete
    if [[ $got -ne $status || $(head -n 1 "$DIR/out") != "$out" || $(cat "$DIR/err") != "$err" ]]; then
        echo "FAILED skarnox $*: status $got (expected $status), output and error output:" >&2
        sed 's/^/    /' "$DIR/out" "$DIR/err" >&2
        failed=1
    elif [[ -n $made ]]; then
        echo "FAILED skarnox $*: made in the player's folders:" >&2
        echo "$made" | sed 's/^/    /' >&2
        failed=1
    else
        echo "ok skarnox $*: status $got"
    fi
}

check 0 "Usage: skarnox [--help | --version]" "" --help
check 0 "skarnox $version" "" --version
check 2 "" 'skarnox: unknown argument "--bogus"; try skarnox --help' --bogus
check 2 "" 'skarnox: unknown argument "extra"; try skarnox --help' --help extra
check 2 "" 'skarnox: unknown argument "-platform"; try skarnox --help' -platform offscreen
exit "$failed"

#!/usr/bin/env bash
# Starts or stops the Wine session of a private Wine prefix, for the Windows tests.
#   usage: scripts/wine-session.sh start|stop <prefix>
# start creates the prefix when it is missing, then keeps its wineserver running and its services
# up, all detached (setsid, no inherited output): a Wine service holding a test runner's pipe would
# keep that runner waiting for ever. stop ends that prefix's wineserver and its services.
set -euo pipefail

action=${1:-}
prefix=${2:-}
[[ ($action == start || $action == stop) && -n $prefix ]] || {
    echo "usage: scripts/wine-session.sh start|stop <prefix>" >&2
    exit 2
}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's services draw nothing, but want a display; none is given, so none is touched.
unset DISPLAY

if [[ $action == stop ]]; then
    [[ -d $prefix ]] && timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true
    exit 0
fi

mkdir -p "$(dirname "$prefix")"
if [[ ! -f $prefix/system.reg ]]; then
    echo "wine-session.sh: creating the Wine prefix $prefix"
    timeout 300 setsid wine wineboot -i </dev/null >/dev/null 2>&1
fi
setsid wineserver -p </dev/null >/dev/null 2>&1
timeout 300 setsid wine wineboot </dev/null >/dev/null 2>&1

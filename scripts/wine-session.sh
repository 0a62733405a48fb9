#!/usr/bin/env bash
# Starts or stops the Wine session of a private Wine prefix, for the Windows tests.
#   usage: scripts/wine-session.sh start|settle|stop <prefix>
# start creates the prefix when it is missing, then keeps its wineserver running and its services
# up, all detached (setsid, no inherited output): a Wine service holding a test runner's pipe would
# keep that runner waiting for ever. stop ends that prefix's wineserver and its services.
# settle waits until no Wine desktop process (explorer.exe) of the prefix runs: a program started
# while one runs puts its windows on that desktop, which may belong to no display (wineboot's) or to
# a test's display that is going away. With none running, each test's game opens the desktop on its
# own display.
set -euo pipefail

action=${1:-}
prefix=${2:-}
[[ ($action == start || $action == settle || $action == stop) && -n $prefix ]] || {
    echo "usage: scripts/wine-session.sh start|settle|stop <prefix>" >&2
    exit 2
}
prefix=$(realpath -m "$prefix")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

desktop_running() {
    local process
    for process in /proc/[0-9]*; do
        grep -qa 'explorer\.exe' "$process/cmdline" 2>/dev/null || continue
        tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix" && return 0
    done
    return 1
}

settle() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        desktop_running || return 0
        sleep 0.1
    done
    echo "wine-session.sh: Wine's desktop process of $prefix is still running after 30 s" >&2
    return 1
}

case $action in
stop)
    [[ -d $prefix ]] && timeout 60 wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
settle)
    settle
    ;;
start)
    # Wine's services need no display: none is given, so none is held.
    unset DISPLAY
    mkdir -p "$(dirname "$prefix")"
    if [[ ! -f $prefix/system.reg ]]; then
        echo "wine-session.sh: creating the Wine prefix $prefix"
        timeout 300 setsid wine wineboot -i </dev/null >/dev/null 2>&1
    fi
    # A server still running (it lingers a few seconds after its last program) cannot be made
    # persistent: wait for it to end, then start the persistent one.
    if ! setsid wineserver -p </dev/null >/dev/null 2>&1; then
        timeout 60 wineserver -w </dev/null >/dev/null 2>&1 || true
        setsid wineserver -p </dev/null >/dev/null 2>&1
    fi
    timeout 300 setsid wine wineboot </dev/null >/dev/null 2>&1
    # Xvfb has no window manager. Wine's X11 driver lets one manage each window with a caption (a
    # message box), and after mapping such a window and before unmapping it waits up to 2 s for the
    # window manager to have taken it: with none, every message box costs 2 s in which the screen below
    # neither repaints nor takes a click. Managed=N is Wine's setting for that (winecfg: "Allow the
    # window manager to control the windows" off): Wine places every window itself, as with no window
    # manager it does anyway. Windows itself, and Wine under a desktop's window manager, never wait.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    settle
    ;;
esac

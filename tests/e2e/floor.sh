#!/usr/bin/env bash
# The Linux archive on a system below its glibc floor: a fresh Debian 11 (debootstrap --variant=minbase
# bullseye, glibc 2.31, tests/e2e/chroot.sh). The game, started by a player, says in one line which glibc
# it needs and which the system has, and exits with status 1; the loader's own lines, which the game
# without its launcher would print, are counted for comparison.
#   usage: floor.sh <archive>
# Needs root and debootstrap (exit status 77 without them, but in CI), and the network to the mirror.
set -euo pipefail
archive=$(realpath "$1")
if [[ $(id -u) -ne 0 ]] || ! command -v debootstrap >/dev/null; then
    echo "floor.sh: needs root and debootstrap (bash scripts/deps.sh deb installs it)" >&2
    [[ ${CI:-} == true ]] && exit 1
    exit 77
fi
CHROOT_SUITE=bullseye
source "$(dirname "$0")/chroot.sh"
trap chroot_remove EXIT
fail() {
    echo "floor.sh: FAILED: $*" >&2
    exit 1
}

chroot_make || fail "no fresh Debian 11"
system=$(chroot_run getconf GNU_LIBC_VERSION)
tar -xzf "$archive" -C "$CHROOT_ROOT/opt"
folder=$(cd "$CHROOT_ROOT/opt" && echo skarnox-*)
floor=$(sed -n 's/^floor=//p' "$CHROOT_ROOT/opt/$folder/skarnox")
as_player() {
    chroot --userspec=65534:65534 "$CHROOT_ROOT" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 \
        DISPLAY=:0 "$@"
}
status=0
as_player "/opt/$folder/skarnox" >"$CHROOT_ROOT/tmp/out" 2>&1 || status=$?
expected="skarnox: needs glibc $floor or later; this system has ${system#glibc }"
[[ $(cat "$CHROOT_ROOT/tmp/out") == "$expected" && $status -eq 1 ]] || {
    sed 's/^/    /' "$CHROOT_ROOT/tmp/out" >&2
    fail "status $status, expected 1 and the one line \"$expected\""
}
echo "floor.sh: on $system the game says \"$(cat "$CHROOT_ROOT/tmp/out")\" and exits with status 1"
status=0
as_player "/opt/$folder/skarnox.bin" >"$CHROOT_ROOT/tmp/out" 2>&1 || status=$?
echo "floor.sh: without its launcher the loader stops it with status $status and $(wc -l <"$CHROOT_ROOT/tmp/out") lines, the first:"
head -n 1 "$CHROOT_ROOT/tmp/out"

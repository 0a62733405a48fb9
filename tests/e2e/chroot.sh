# shellcheck shell=bash
# A fresh Debian in a folder, for the tests that try the game as a new machine gets it: a
# `debootstrap --variant=minbase $CHROOT_SUITE` system (bookworm, Debian 12, unless a test names
# another), nothing more, from the Debian mirror this machine's apt already uses. Sourced by
# tests/e2e/installed.sh and floor.sh. Needs root.
#
# The debootstrapped system is made once and kept as a tarball in the cache folder
# (${SKARNOX_CACHE:-${XDG_CACHE_HOME:-~/.cache}/skarnox}/debootstrap/, 60 MB); each test unpacks a copy
# of it, so every test starts from the same untouched minbase system.
#
# Inside, /proc is a new proc mount and /dev/shm a new tmpfs; nothing of this machine's file system is
# bound into it. The X server of the test is reached through its abstract socket, which Linux shares
# with every process of the machine's network namespace, chroot or not.

CHROOT_ROOT=
# The release it is made of: Debian 12 unless a test asks for another (the floor test takes Debian 11).
CHROOT_SUITE=${CHROOT_SUITE:-bookworm}

chroot_log() { printf '[chroot] %s\n' "$*"; }

# This machine's Debian release, as debootstrap names it (sid for unstable, whose os-release names the
# next release).
chroot_host_suite() {
    local VERSION_CODENAME=
    grep -q '/sid' /etc/debian_version 2>/dev/null && echo sid && return
    # shellcheck disable=SC1091
    [[ -f /etc/os-release ]] && . /etc/os-release
    echo "$VERSION_CODENAME"
}

# The URI of the Debian mirror in this machine's apt sources.
chroot_mirror() {
    local mirror
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [[ -n $mirror ]] ||
        mirror=$(awk '$1 == "deb" && $2 ~ /debian/ && $0 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
    [[ -n $mirror ]] || return 1
    echo "$mirror"
}

# Removes a folder tree only when nothing is mounted inside it any more.
chroot_remove_tree() {
    local tree=$1
    if findmnt -rn -o TARGET | grep -q "^$tree/"; then
        echo "chroot: left $tree, something is still mounted in it" >&2
        return 1
    fi
    rm -rf --one-file-system "$tree"
}

# The cached minbase system, made when missing: prints the tarball's path.
chroot_base() {
    local cache=${SKARNOX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/skarnox}/debootstrap
    local base=$cache/$CHROOT_SUITE-minbase.tar
    if [[ ! -f $base ]]; then
        local mirror tree start=$SECONDS
        mirror=$(chroot_mirror) || { echo "chroot: no Debian mirror in this machine's apt sources" >&2; return 1; }
        mkdir -p "$cache"
        tree=$(mktemp -d /var/tmp/skarnox-debootstrap.XXXXXX)
        chroot_log "debootstrap --variant=minbase $CHROOT_SUITE from $mirror (once; kept in $cache)" >&2
        if ! debootstrap --variant=minbase "$CHROOT_SUITE" "$tree" "$mirror" >"$cache/debootstrap-$CHROOT_SUITE.log" 2>&1; then
            tail -n 20 "$cache/debootstrap-$CHROOT_SUITE.log" >&2
            chroot_remove_tree "$tree"
            return 1
        fi
        tar -C "$tree" -cf "$base.part" . && mv "$base.part" "$base"
        chroot_remove_tree "$tree"
        chroot_log "base made in $((SECONDS - start)) s" >&2
    fi
    echo "$base"
}

# Unpacks a fresh copy of the base into a new folder, CHROOT_ROOT, and makes it ready for apt-get.
chroot_make() {
    local base start=$SECONDS
    base=$(chroot_base) || return 1
    CHROOT_ROOT=$(mktemp -d /var/tmp/skarnox-chroot.XXXXXX)
    tar -C "$CHROOT_ROOT" -xf "$base"
    chmod 755 "$CHROOT_ROOT" # its / (the folders mktemp makes are their owner's alone)
    cp /etc/resolv.conf "$CHROOT_ROOT/etc/resolv.conf" 2>/dev/null || true
    # This machine's own release takes this machine's Debian sources (its updates and security ones
    # too), nothing else of it; another release keeps the sources debootstrap gave it (its main alone).
    if [[ $CHROOT_SUITE == "$(chroot_host_suite)" && -f /etc/apt/sources.list.d/debian.sources ]]; then
        cp /etc/apt/sources.list.d/debian.sources "$CHROOT_ROOT/etc/apt/sources.list.d/"
        rm -f "$CHROOT_ROOT/etc/apt/sources.list"
    fi
    # No package may start a service here.
    printf '#!/bin/sh\nexit 101\n' >"$CHROOT_ROOT/usr/sbin/policy-rc.d"
    chmod 755 "$CHROOT_ROOT/usr/sbin/policy-rc.d"
    mount -t proc proc "$CHROOT_ROOT/proc"
    mkdir -p "$CHROOT_ROOT/dev/shm"
    mount -t tmpfs -o mode=1777,size=256m tmpfs "$CHROOT_ROOT/dev/shm"
    chroot_log "fresh minbase $CHROOT_SUITE in $CHROOT_ROOT ($((SECONDS - start)) s)"
}

# Runs a command inside, as root, with a clean environment.
chroot_run() {
    chroot "$CHROOT_ROOT" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# apt-get install inside, without the recommended packages, quietly; prints what it installed.
chroot_install() {
    local start=$SECONDS log=$CHROOT_ROOT/root/apt.log
    chroot_run apt-get update -qq >"$log" 2>&1 &&
        chroot_run apt-get install -y -q --no-install-recommends "$@" >>"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        return 1
    }
    chroot_log "installed $* and $(grep -c '^Setting up' "$log") packages with them ($((SECONDS - start)) s)"
}

# Ends the mounts and removes the folder.
chroot_remove() {
    [[ -n $CHROOT_ROOT && -d $CHROOT_ROOT ]] || return 0
    local mount
    for mount in dev/shm proc; do
        mountpoint -q "$CHROOT_ROOT/$mount" && { umount "$CHROOT_ROOT/$mount" || umount -l "$CHROOT_ROOT/$mount"; }
    done
    chroot_remove_tree "$CHROOT_ROOT"
    CHROOT_ROOT=
}

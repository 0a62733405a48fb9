#!/usr/bin/env bash
# Builds the portable archive build-release/skarnox-<version>-linux-<arch>.tar.gz and checks it:
#   1. a Release build in build-release/, packed by CPack (TGZ);
#   2. the archive unpacked into an empty folder holds every file (icons at their sizes), the
#      launcher and the AppStream data pass desktop-file-validate and appstreamcli;
#   3. the binary finds all its libraries: those it carries in the folder (Qt and the rest; not libstdc++),
#      the desktop's base in the system; the highest GLIBC_ and GLIBCXX_ versions needed are printed;
#   4. its glibc floor is the release's, 2.35, when built on Debian 12; a build on a later Debian,
#      whose glibc sets a higher floor, is said to be no release;
#   5. the binary has the hardening the Debian package's has (hardening-check);
#   6. the unpacked game starts and shows its menu in Xvfb;
#   7. the archive unpacked over the folder of an older version keeps the player's roster.
# tests/e2e/chroot.sh then plays it in a fresh Debian that has only the desktop's base.
#   usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build release
step() { printf '\n== %s\n' "$*"; }

# Every time the archive holds (its files', gzip's, the resources rcc embeds) is the commit's, unless
# SOURCE_DATE_EPOCH says otherwise: one commit gives the same bytes wherever and whenever it is built.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

step "build (build-release/)"
cmake --preset release >/dev/null
# rcc writes that time into the resources, and a build tree runs it again only when a resource changes:
# for another time, its output goes, so it is made again.
if [[ $(cat build-release/source-date-epoch 2>/dev/null) != "${SOURCE_DATE_EPOCH:-}" ]]; then
    find build-release -path '*/.rcc/*' -name 'qrc_*.cpp' -delete
    echo "${SOURCE_DATE_EPOCH:-}" >build-release/source-date-epoch
fi
cmake --build --preset release -j "$(nproc)"

step "pack"
rm -f build-release/skarnox-*.tar.gz
cpack --preset release >/dev/null
archive=$(ls build-release/skarnox-*.tar.gz)
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

step "check the unpacked archive"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -xzf "$archive" -C "$scratch"
game=$(echo "$scratch"/skarnox-*)
tar -tzf "$archive" | grep -v '/$' | sort
cmake -DPREFIX="$game" -DVERSION="$version" -P packaging/check-install-tree.cmake
cmake -DPREFIX="$game" -P packaging/run-validators.cmake
if ldd "$game/skarnox.bin" | grep 'not found'; then
    echo "release.sh: the binary misses libraries" >&2
    exit 1
fi
step "the libraries it carries"
bash packaging/check-libraries.sh "$game"

step "the glibc floor"
# The released archive is built on Debian 12: its floor is glibc 2.35 (Qt 6.4's hypot), so it runs on
# Ubuntu 22.04 too. A later release's libraries need its newer glibc, which raises the floor: such a
# build is checked all the same, and said to be no release.
release_floor=2.35
floor=$(bash packaging/glibc-floor.sh "$game")
system=$( (. /etc/os-release && echo "${PRETTY_NAME:-an unnamed system}") 2>/dev/null || echo "an unnamed system")
if [[ $(printf '%s\n' "$floor" "$release_floor" | sort -V | tail -n 1) == "$release_floor" ]]; then
    echo "release.sh: glibc $floor or later, as the release needs (built on $system)"
elif [[ $( (. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}") 2>/dev/null) == debian:12 ]]; then
    echo "release.sh: the archive needs glibc $floor; built on Debian 12, it must need $release_floor at most" >&2
    exit 1
else
    echo "release.sh: NOT A RELEASE: built on $system, this archive needs glibc $floor, not the" \
        "release's $release_floor; the release is built on Debian 12"
fi

step "hardening"
# What dpkg-buildflags gives Debian 12's packages (PIE, stack protector, _FORTIFY_SOURCE, RELRO,
# BIND_NOW), as the Debian package's binary has; control-flow protection is not among them.
# Debian 13's hardening-check also asks for branch protection (-fcf-protection on x86-64), which Debian
# 12's flags do not give.
hardening=(--nocfprotection)
[[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]] && hardening+=(--nobranchprotection)
hardening-check "${hardening[@]}" "$game/skarnox.bin"

step "start the unpacked game in Xvfb"
status=0
bash packaging/start-in-xvfb.sh "$game" || status=$?
if [[ $status -eq 77 ]]; then
    echo "release.sh: the start was not tried"
elif [[ $status -ne 0 ]]; then
    exit "$status"
fi

step "an update unpacked over an older folder"
bash packaging/check-update.sh "$archive" assets/wrs.dat

# Which commit this was built from (with "+changes" when the tree had some), for scripts/reproducible.sh.
if git rev-parse --git-dir >/dev/null 2>&1; then
    echo "$(git rev-parse HEAD)$([[ -n $(git status --porcelain --untracked-files=no) ]] && echo +changes)" >build-release/built-from
fi

step "done: $archive ($(du -h "$archive" | cut -f1))"

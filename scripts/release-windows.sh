#!/usr/bin/env bash
# Builds the portable Windows zip build-windows/skarnox-<version>-windows-x86_64.zip and checks it:
#   1. the Windows build (scripts/build-windows.sh), packed by CPack (ZIP);
#   2. the zip unpacked into an empty folder holds exactly the expected files, the exe is a windowed
#      program with its icon and version information, every binary is stripped and finds its DLLs;
#   3. unpacked over the folder of an older version with replace (unzip -o), it keeps the player's
#      roster (packaging/check-update.sh): the zip carries the starter roster as wrs-starter.dat;
#   4. under Wine, in Xvfb, the unpacked game started from its folder makes wrs.dat from the starter
#      roster and reaches its menu, and a wrestler saved in the editor is appended to it;
#   5. the unpacked game in a folder it cannot write (as root, without root's privileges) plays with
#      the player's own roster, %LOCALAPPDATA%\Skarnox\wrs.dat, started as a copy of the starter.
#   usage: scripts/release-windows.sh [--built]      --built: the build is done (scripts/test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n== %s\n' "$*"; }
if [[ ${1:-} != --built ]]; then
    step "Windows build (build-windows/)"
    bash scripts/build-windows.sh
fi
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

step "pack"
rm -f build-windows/skarnox-*.zip
(cd build-windows && cpack -G ZIP >/dev/null)
archive=build-windows/skarnox-$version-windows-x86_64.zip
[[ -f $archive ]] || {
    echo "release-windows.sh: CPack made no $archive" >&2
    exit 1
}

step "check the unpacked zip"
scratch=$(mktemp -d)
prefix=$PWD/build-windows/wine
stop_wine() { bash scripts/wine-session.sh stop "$prefix"; }
trap 'stop_wine; rm -rf "$scratch"' EXIT
unzip -q "$archive" -d "$scratch"
game=$scratch/skarnox-$version-windows-x86_64
unzip -Z1 "$archive" | grep -v '/$' | sort
bash scripts/wine-session.sh start "$prefix"
bash packaging/check-windows-folder.sh "$game" "$version" assets/wrs.dat "$prefix"

step "an update unpacked over an older folder"
bash packaging/check-update.sh "$archive" assets/wrs.dat

step "start the unpacked game under Wine: it makes its roster from the starter"
e2e=(bash tests/e2e/windows.sh wine "$PWD/build-windows/tests/winstyle.exe" "$game" "$PWD/assets/wrs.dat"
    "$PWD/build/tests/e2e/skarnox_grab" "$PWD/build-windows/screens")
WINEPREFIX=$prefix WINEDEBUG=-all "${e2e[@]}"

step "the unpacked game in a folder it cannot write: the player's own roster"
WINEPREFIX=$prefix WINEDEBUG=-all "${e2e[@]}" readonly

step "done: $archive ($(du -h "$archive" | cut -f1))"

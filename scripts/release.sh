#!/usr/bin/env bash
# Builds the portable archive build-release/skarnox-<version>-linux-<arch>.tar.gz and checks it:
#   1. a Release build in build-release/, packed by CPack (TGZ);
#   2. the archive unpacked into an empty folder holds every file (icons at their sizes), the
#      launcher and the AppStream data pass desktop-file-validate and appstreamcli;
#   3. the binary finds all its libraries, and the unpacked game starts and shows its menu in Xvfb.
#   usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build release
step() { printf '\n== %s\n' "$*"; }

step "build (build-release/)"
cmake --preset release >/dev/null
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
tar -tzf "$archive" | sort
cmake -DPREFIX="$game" -DVERSION="$version" -P packaging/check-install-tree.cmake
cmake -DPREFIX="$game" -P packaging/run-validators.cmake
if ldd "$game/skarnox" | grep 'not found'; then
    echo "release.sh: the binary misses libraries" >&2
    exit 1
fi

if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    step "start the unpacked game in Xvfb"
    # From an unrelated working folder and with an empty HOME: the game must find its roster
    # beside itself and need nothing else.
    mkdir "$scratch/home" "$scratch/cwd"
    (cd "$scratch/cwd" && HOME="$scratch/home" QT_QPA_PLATFORM=xcb \
        xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
            "$1" & pid=$!
            for _ in $(seq 50); do
                if xdotool search --onlyvisible --name "WinSkarnox" >/dev/null 2>&1; then
                    kill "$pid"; wait "$pid" 2>/dev/null || true
                    echo "the main menu is shown"; exit 0
                fi
                kill -0 "$pid" 2>/dev/null || { echo "the game ended before showing its menu" >&2; exit 1; }
                sleep 0.2
            done
            kill "$pid"; echo "no menu within 10 s" >&2; exit 1' _ "$game/skarnox")
else
    echo "release.sh: xvfb-run or xdotool missing, the start was not tried (bash scripts/deps.sh test)"
fi

step "done: $archive ($(du -h "$archive" | cut -f1))"

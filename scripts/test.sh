#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build in build/ (the game ends up at build/skarnox), all ctest tests there;
#   2. the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
#      then valgrind memcheck over a headless match and a save-and-load cycle (scripts/valgrind.sh);
#   3. the libFuzzer targets for a bounded number of runs in build-fuzz/, when clang is present;
#   4. the Linux archive (scripts/release.sh) and the Debian package (scripts/release-deb.sh), each
#      then played in a fresh Debian (tests/e2e/installed.sh; needs root, or sudo; the archive in Debian 12,
#      the package in this machine's release), the archive in a
#      Wayland session without X (tests/e2e/wayland.sh, weston's headless backend), and started in a
#      fresh Debian 11, below its glibc floor (tests/e2e/floor.sh); the package is built from its
#      source package in a fresh Debian 12, its tests run in the build (scripts/release-deb.sh);
#   5. the Windows game cross-built in build-windows/ (scripts/build-windows.sh; the first run builds
#      Qt for MinGW-w64 into the cache folder), its tests and the game itself run under Wine, and
#      its portable zip checked (scripts/release-windows.sh).
# In CI (CI=true) warnings are errors. The builds and their tests are the workflow presets of
# CMakePresets.json (cmake --workflow --preset default, ci, asan, fuzz); this script adds the packages, the
# valgrind run, the release legs and Wine.
#   usage: scripts/test.sh [--native]   (--native leaves out step 5, for a quick local run; CI runs all)
set -euo pipefail
cd "$(dirname "$0")/.."

native_only=false
case "${1:-}" in
--native) native_only=true ;;
"") ;;
*)
    echo "usage: scripts/test.sh [--native]" >&2
    exit 2
    ;;
esac

groups=(build test release deb)
$native_only || groups+=(windows)
bash scripts/deps.sh "${groups[@]}"
# What the presets cannot say: how many cores this machine has, and which normal build CI wants.
export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)
jobs=$(nproc)
normal=default
[[ ${CI:-} == true ]] && normal=ci

step() { printf '\n== %s\n' "$*"; }

# Each workflow (CMakePresets.json) configures, builds and tests one build folder.
step "build and test (build/)"
cmake --workflow --preset "$normal"

step "sanitizers (build-asan/)"
cmake --workflow --preset asan

step "valgrind memcheck (build/)"
bash scripts/valgrind.sh build

if command -v clang++ >/dev/null; then
    step "fuzzing (build-fuzz/)"
    cmake --workflow --preset fuzz
    # The setup screen's lists against the plain sort, over every input the fuzzer kept.
    ctest --test-dir build --output-on-failure -R 'ListedNames[.]TheFuzzCorpora'
fi

step "Linux archive (build-release/)"
bash scripts/release.sh

step "the Linux archive in a Wayland session without X (weston's headless backend)"
bash tests/e2e/wayland.sh "build-release/skarnox-$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-linux-x86_64.tar.gz" \
    assets/wrs.dat build/tests/e2e/skarnox_grab build/screens || [[ $? -eq 77 ]]

step "Debian package (build-deb/)"
bash scripts/release-deb.sh

# Each in a fresh Debian (debootstrap, chroot and mount need root: through sudo when not root).
version=$(sed -n 's/^project(Skarnox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
as_root=()
[[ $(id -u) -ne 0 ]] && as_root=(sudo --preserve-env=CI,SKARNOX_CACHE)
installed() { # <archive or package> <case>
    local status=0
    "${as_root[@]}" bash tests/e2e/installed.sh "$1" assets/wrs.dat build/tests/e2e/skarnox_grab build/screens "$2" ||
        status=$?
    [[ $status -eq 77 ]] && echo "installed.sh: skipped (needs root and debootstrap)" && return 0
    return "$status"
}
step "the Linux archive in a fresh Debian 12 with only the desktop's base (built on a later Debian: in that one)"
installed "build-release/skarnox-$version-linux-x86_64.tar.gz" tarball
step "the Linux archive below its glibc floor, in a fresh Debian 11"
status=0
"${as_root[@]}" bash tests/e2e/floor.sh "build-release/skarnox-$version-linux-x86_64.tar.gz" || status=$?
[[ $status -eq 77 ]] && echo "floor.sh: skipped (needs root and debootstrap)"
[[ $status -eq 0 || $status -eq 77 ]]
step "the Debian package installed into a fresh Debian of this machine's release, played, removed"
installed "build-deb/skarnox_${version}-1_$(dpkg --print-architecture).deb" deb

if $native_only; then
    step "all native tests passed (the Windows leg was left out)"
    exit 0
fi

step "Windows build (build-windows/)"
bash scripts/build-windows.sh

step "Windows tests under Wine (build-windows/)"
# The Wine session runs detached for the whole ctest run, and is ended however the run ends.
wine_prefix=$PWD/build-windows/wine
trap 'bash scripts/wine-session.sh stop "$wine_prefix"' EXIT
bash scripts/wine-session.sh start "$wine_prefix"
ctest --test-dir build-windows --output-on-failure -j "$jobs" --timeout 600
bash scripts/wine-session.sh stop "$wine_prefix"
trap - EXIT

step "Windows zip (build-windows/)"
bash scripts/release-windows.sh --built

step "all tests passed"
